# HUEMILL_SANITIZER: empty, "address" (AddressSanitizer + UndefinedBehaviorSanitizer) or "thread".
set(HUEMILL_SANITIZER "" CACHE STRING "Sanitizer build: empty, address or thread")

if(HUEMILL_SANITIZER STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(HUEMILL_SANITIZER STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT HUEMILL_SANITIZER STREQUAL "")
  message(FATAL_ERROR "Unknown HUEMILL_SANITIZER '${HUEMILL_SANITIZER}'")
endif()

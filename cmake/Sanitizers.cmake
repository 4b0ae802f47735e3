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

# The runtime options of the sanitizer builds, handed to every test by ctest itself (see
# cmake/TestEnvironment.cmake), so a plain `ctest` runs the tests as the test script does.
#
# use_sigaltstack=0: AddressSanitizer gives every thread an alternate signal stack sized from
# the processor's signal frame. PoCL's LLVM, compiling an OpenCL program on a host thread, finds
# that stack too small on processors with a smaller frame (seen on AMD EPYC) and replaces it with
# one of its own from malloc; when the thread ends, AddressSanitizer unmaps the stack it finds
# there and aborts the test. Without its own alternate stack the runs no longer depend on the
# processor; memory errors and leaks are still caught (detect_leaks=1), only a stack overflow
# is reported as a plain crash.
#
# intercept_tls_get_addr=0: this AddressSanitizer records the dynamic thread-local blocks of
# libraries a test loads (PoCL's LLVM among them) and, now and then, one with a bogus range;
# the leak check at exit then faults reading it ("Tracer caught signal 11") in a test that
# passed. Without the records the dynamic blocks are not scanned: no code of ours keeps heap
# memory only there, and PoCL's own is suppressed below.
set(huemill_asan_options "use_sigaltstack=0:intercept_tls_get_addr=0:detect_leaks=1")
# Any test that renders may be the first to build an OpenCL program on a cold PoCL kernel cache
# (a clean clone, CI), depending on the order ctest runs them in: every test gets the
# suppressions of what PoCL's compiler keeps from such a build.
set(huemill_lsan_options "suppressions=${PROJECT_SOURCE_DIR}/tests/sanitizers/opencl-runtime.lsan.supp")
set(huemill_ubsan_options "print_stacktrace=1")
set(huemill_tsan_options "second_deadlock_stack=1")

# Makes ctest give every test of these directories (each a folder added with add_subdirectory,
# or the current one) the environment of TestEnvironment.cmake.in, whichever of them ctest is
# started from: the same run from `./huemill.sh test`, a plain `ctest` or an IDE.
function(huemill_test_environment)
  set(script ${CMAKE_BINARY_DIR}/TestEnvironment.cmake)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/TestEnvironment.cmake.in ${script} @ONLY)
  foreach(dir ${ARGN})
    set_property(DIRECTORY ${dir} APPEND PROPERTY TEST_INCLUDE_FILES ${script})
  endforeach()
endfunction()

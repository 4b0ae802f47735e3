# Third-party libraries, all from Debian packages (huemill.sh installs them).
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(OpenCL REQUIRED)
find_package(CURL REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(OpenGL REQUIRED)
find_package(Eigen3 REQUIRED NO_MODULE)
find_package(glfw3 REQUIRED)
find_package(mrpt-nanogui REQUIRED)
if(NOT APPLE)
  find_package(X11 REQUIRED)
endif()
pkg_check_modules(CRYPTOPP REQUIRED IMPORTED_TARGET libcrypto++)

find_library(LODEPNG_LIBRARY lodepng REQUIRED)
find_path(LODEPNG_INCLUDE_DIR lodepng.h REQUIRED)
add_library(huemill_lodepng INTERFACE)
target_link_libraries(huemill_lodepng INTERFACE ${LODEPNG_LIBRARY})
target_include_directories(huemill_lodepng INTERFACE ${LODEPNG_INCLUDE_DIR})

# The Khronos C++ wrappers, returning error codes rather than throwing.
add_library(huemill_opencl INTERFACE)
target_link_libraries(huemill_opencl INTERFACE OpenCL::OpenCL)
target_compile_definitions(huemill_opencl INTERFACE
  CL_HPP_TARGET_OPENCL_VERSION=120 CL_HPP_MINIMUM_OPENCL_VERSION=120 CL_TARGET_OPENCL_VERSION=120)

# Google Highway: the CPU lookups run several pixels at once, on the best instruction set the
# processor has. Compiled: SSE4, AVX2 and AVX-512 on x86-64, NEON on arm64, and Highway's portable
# form for anything older; never -march=native, the bundle runs on machines we never see. Sources
# built with it don't fuse multiply and add, so the vector and scalar lookups round alike.
find_package(hwy REQUIRED)
add_library(huemill_simd INTERFACE)
target_link_libraries(huemill_simd INTERFACE hwy::hwy)
target_compile_definitions(huemill_simd INTERFACE
  "HWY_DISABLED_TARGETS=(HWY_SSSE3|HWY_SVE|HWY_SVE2|HWY_SVE_256|HWY_SVE2_128)")
target_compile_options(huemill_simd INTERFACE -ffp-contract=off)

# CUDA is optional: the kernel is built only when nvcc is found.
include(CheckLanguage)
if(NOT DEFINED CMAKE_CUDA_COMPILER AND EXISTS /usr/local/cuda/bin/nvcc)
  set(CMAKE_CUDA_COMPILER /usr/local/cuda/bin/nvcc)
endif()
check_language(CUDA)
set(HUEMILL_HAVE_CUDA OFF)
# nvcc does not mix with the sanitizer runtimes; sanitizer builds take the no-toolkit path.
if(CMAKE_CUDA_COMPILER AND HUEMILL_SANITIZER STREQUAL "")
  enable_language(CUDA)
  set(HUEMILL_HAVE_CUDA ON)
endif()

find_package(GTest REQUIRED)
find_package(benchmark QUIET)
include(GoogleTest)

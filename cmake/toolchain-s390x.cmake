# Cross build for IBM Z (s390x, big-endian) with Debian's cross compiler,
# tests run under qemu-user:
#
#   cmake -S . -B build-s390x -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-s390x.cmake \
#       -DCAMDATA_BUILD_TESTS=ON
#   cmake --build build-s390x
#   ctest --test-dir build-s390x
#
# scripts/cross-test.sh builds and tests the three Linux targets and compares
# their answers with the native ones.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(CAMDATA_LINUX_TRIPLE s390x-linux-gnu)
set(CAMDATA_QEMU qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)

# Cross build for 64-bit ARM (arm64) with Debian's cross compiler, tests run
# under qemu-user:
#
#   cmake -S . -B build-aarch64 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-aarch64.cmake \
#       -DCAMDATA_BUILD_TESTS=ON
#   cmake --build build-aarch64
#   ctest --test-dir build-aarch64
#
# scripts/cross-test.sh builds and tests the three Linux targets and compares
# their answers with the native ones.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CAMDATA_LINUX_TRIPLE aarch64-linux-gnu)
set(CAMDATA_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)

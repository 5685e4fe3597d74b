# Cross build for 32-bit ARM (armhf: hardware floating point) with Debian's
# cross compiler, tests run under qemu-user:
#
#   cmake -S . -B build-armhf -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-armhf.cmake \
#       -DCAMDATA_BUILD_TESTS=ON
#   cmake --build build-armhf
#   ctest --test-dir build-armhf
#
# scripts/cross-test.sh builds and tests the three Linux targets and compares
# their answers with the native ones.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CAMDATA_LINUX_TRIPLE arm-linux-gnueabihf)
set(CAMDATA_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)

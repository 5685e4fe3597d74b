# Cross build for 32-bit Windows with Debian's mingw-w64 (posix-thread
# variant), tests run under Wine:
#
#   cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw32.cmake \
#       -DCAMDATA_BUILD_TESTS=ON
#   cmake --build build-win
#   scripts/wine-prefix.sh build-win      # first-run set-up of the Wine prefix
#   ctest --test-dir build-win
#
# A user's build (without the tests), its install, and a host's build
# against the installed prefix: docs/windows.md.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CAMDATA_MINGW_TRIPLE i686-w64-mingw32)
set(CAMDATA_WINEARCH win32)
set(CAMDATA_WINE_LOADER wine)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-cross.cmake)

# Cross build for 64-bit Windows with Debian's mingw-w64 (posix-thread
# variant), tests run under 64-bit Wine:
#
#   cmake -S . -B build-win64 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw64.cmake \
#       -DCAMDATA_BUILD_TESTS=ON
#   cmake --build build-win64
#   scripts/wine-prefix.sh build-win64    # first-run set-up of the Wine prefix
#   ctest --test-dir build-win64
#
# A user's build (without the tests), its install, and a host's build
# against the installed prefix: docs/windows.md.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CAMDATA_MINGW_TRIPLE x86_64-w64-mingw32)
set(CAMDATA_WINEARCH win64)
# Debian's wine64 keeps its loader out of PATH; `wine` would pick the 32-bit
# one whenever wine32 is installed too.
if(EXISTS /usr/lib/wine/wine64)
  set(CAMDATA_WINE_LOADER /usr/lib/wine/wine64)
else()
  set(CAMDATA_WINE_LOADER wine64)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/mingw-cross.cmake)

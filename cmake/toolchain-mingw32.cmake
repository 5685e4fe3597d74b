# Cross build for 32-bit Windows with Debian's mingw-w64 (posix-thread
# variant), tests run under Wine:
#
#   cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw32.cmake
#   cmake --build build-win
#   scripts/wine-prefix.sh build-win      # first-run set-up of the Wine prefix
#   ctest --test-dir build-win
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(CAMDATA_MINGW_TRIPLE i686-w64-mingw32)
set(CMAKE_C_COMPILER   ${CAMDATA_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${CAMDATA_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER  ${CAMDATA_MINGW_TRIPLE}-windres)

# Headers and libraries from the target's root only; programs from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${CAMDATA_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every program that ctest runs goes through Wine, in a prefix of the build
# tree's own so that no user's ~/.wine is touched. A 32-bit prefix suits the
# 32-bit programs; Mono and Gecko are never needed, so their installers are
# switched off. scripts/wine-prefix.sh initialises the prefix before ctest.
set(CAMDATA_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix CACHE PATH "Wine prefix for the tests")
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${CMAKE_COMMAND} -E env
    WINEPREFIX=${CAMDATA_WINEPREFIX} WINEARCH=win32 WINEDEBUG=-all
    "WINEDLLOVERRIDES=mscoree,mshtml="
    wine)

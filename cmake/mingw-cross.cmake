# The part of the mingw-w64 cross builds that does not depend on the width,
# included by toolchain-mingw32.cmake and toolchain-mingw64.cmake after they
# set:
#   CAMDATA_MINGW_TRIPLE  i686-w64-mingw32 or x86_64-w64-mingw32
#   CAMDATA_WINEARCH      the Wine prefix's architecture: win32 or win64
#   CAMDATA_WINE_LOADER   the Wine program that runs the build's programs
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER   ${CAMDATA_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${CAMDATA_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER  ${CAMDATA_MINGW_TRIPLE}-windres)

# Headers, libraries and packages from the target's roots only; programs
# from the host. A root given on the command line
# (-DCMAKE_FIND_ROOT_PATH=/opt/camdata-win64, an installed prefix) is kept
# before the compiler's own.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${CAMDATA_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every program that ctest runs goes through Wine, in a prefix of the build
# tree's own so that no user's ~/.wine is touched, made for the build's
# width. Mono and Gecko are never needed, so their installers are switched
# off. scripts/wine-prefix.sh initialises the prefix before ctest, and
# tests/install/run.sh runs its hosts the same way; both read these values
# from the build's cache.
set(CAMDATA_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix CACHE PATH "Wine prefix for the tests")
set(CAMDATA_WINEARCH ${CAMDATA_WINEARCH} CACHE STRING "Architecture of the Wine prefix")
set(CAMDATA_WINE ${CAMDATA_WINE_LOADER} CACHE FILEPATH "Wine program that runs the tests")
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${CMAKE_COMMAND} -E env
    WINEPREFIX=${CAMDATA_WINEPREFIX} WINEARCH=${CAMDATA_WINEARCH} WINEDEBUG=-all
    "WINEDLLOVERRIDES=mscoree,mshtml="
    ${CAMDATA_WINE})

# The part of the Linux cross builds (Debian's cross compilers, programs run
# under qemu-user) that does not depend on the target, included by
# toolchain-aarch64.cmake, toolchain-armhf.cmake and toolchain-s390x.cmake
# after they set:
#   CAMDATA_LINUX_TRIPLE   the GNU triple: aarch64-linux-gnu, ...
#   CAMDATA_QEMU           the qemu-user program for the target: qemu-aarch64, ...
set(CMAKE_SYSTEM_NAME Linux)

set(CMAKE_C_COMPILER   ${CAMDATA_LINUX_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${CAMDATA_LINUX_TRIPLE}-g++)

# Libraries from the cross compiler's root and from Debian's multiarch
# folders (/usr/lib/TRIPLE, where libjpeg62-turbo-dev:arm64 and the like
# install); headers from both; programs from the build machine. A root given
# on the command line (-DCMAKE_FIND_ROOT_PATH=/opt/camdata-arm64) comes
# first.
set(CMAKE_LIBRARY_ARCHITECTURE ${CAMDATA_LINUX_TRIPLE})
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${CAMDATA_LINUX_TRIPLE} /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config answers for the target's packages only: a library installed for
# the build machine alone is not found, and the test camera is then left out
# (ptpcam/CMakeLists.txt says so).
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${CAMDATA_LINUX_TRIPLE}/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# Every program that ctest runs, and every program a test starts, goes
# through qemu-user with the cross compiler's root as the target's system.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CAMDATA_QEMU} -L /usr/${CAMDATA_LINUX_TRIPLE})

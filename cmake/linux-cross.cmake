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
# through qemu-user with the cross compiler's root as the target's system;
# but where the target's C library is installed through multiarch
# (libc6:arm64, which libjpeg62-turbo-dev:arm64 and the like bring), with
# the machine's own root. The loader, the C library and the C++ runtime
# must then all come from there (libstdc++6:arm64 as well): the cross root's
# loader would find the multiarch C library, another build of it, through
# the machine's ld.so.cache, and a program hangs in its first thread.
if(EXISTS /lib/${CAMDATA_LINUX_TRIPLE}/libc.so.6)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CAMDATA_QEMU})
  if(NOT EXISTS /usr/lib/${CAMDATA_LINUX_TRIPLE}/libstdc++.so.6)
    message(WARNING "camdata: the target's C library is installed through multiarch, its C++ "
      "runtime is not: the tests cannot run (scripts/install-deps.sh installs it)")
  endif()
else()
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CAMDATA_QEMU} -L /usr/${CAMDATA_LINUX_TRIPLE})
endif()

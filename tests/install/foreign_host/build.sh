#!/usr/bin/env bash
# tests/install/foreign_host/build.sh PREFIX LIBDIR INCLUDEDIR ARCH OUT-DIR:
# builds foreign_host.cpp against the camdata installed in PREFIX, with
# Debian's clang and lld instead of the library's own mingw-w64 toolchain:
#
#   OUT-DIR/foreign_host_msvc.exe   clang for the Microsoft C++ ABI, linked by
#                                   lld-link with its default options (/SAFESEH
#                                   on x86) against the installed camdata.lib
#   OUT-DIR/foreign_host_mingw.exe  clang for mingw-w64, linked by lld against
#                                   the installed libcamdata.dll.a
#
# ARCH is the DLL's architecture as objdump names it; everything that
# depends on it is set in the one `case` below. No C runtime or SDK is
# used: the import libraries of kernel32.dll and msvcrt.dll are made from
# the .def files beside this script. tests/install/run.sh runs the hosts.
set -euo pipefail

prefix=${1:?usage: build.sh PREFIX LIBDIR INCLUDEDIR ARCH OUT-DIR}
libdir=${2:?} includedir=${3:?} arch=${4:?} out=${5:?}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

case "$arch" in
    i386)
        cpu=i686            # the target triples' first part
        dlltool_machine=i386
        ;;
    *)
        # The host's measured call (CallMeasured) is written for x86 only.
        echo "foreign hosts: none for $arch yet" >&2
        exit 3
        ;;
esac

mkdir -p "$out"
cd "$out"
for dll in kernel32 msvcrt; do
    llvm-dlltool -m "$dlltool_machine" -k -d "$here/$dll.def" -l "$dll.lib"
done
flags=(-std=c++17 -O2 -ffreestanding -fno-rtti -Wall -Wextra -Wpedantic -Werror
       -I "$prefix/$includedir")

# The Microsoft ABI: its exceptions need the C runtime's frame handlers
# (msvcrt.dll); __try is the compiler's extension.
clang++ --target="$cpu-pc-windows-msvc" "${flags[@]}" -fexceptions -fcxx-exceptions \
    -Wno-language-extension-token -c "$here/foreign_host.cpp" -o foreign_host_msvc.obj
lld-link /entry:HostEntry /subsystem:console /nodefaultlib /out:foreign_host_msvc.exe \
    foreign_host_msvc.obj "$prefix/$libdir/camdata.lib" kernel32.lib msvcrt.lib

# mingw-w64: a host whose operations never throw (see the header).
clang++ --target="$cpu-w64-mingw32" "${flags[@]}" -fno-exceptions \
    -c "$here/foreign_host.cpp" -o foreign_host_mingw.o
clang++ --target="$cpu-w64-mingw32" -fuse-ld=lld -nostdlib -Wl,--entry=HostEntry \
    -o foreign_host_mingw.exe foreign_host_mingw.o "$prefix/$libdir/libcamdata.dll.a" kernel32.lib

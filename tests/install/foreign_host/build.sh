#!/usr/bin/env bash
# tests/install/foreign_host/build.sh PREFIX LIBDIR INCLUDEDIR ARCH OUT-DIR:
# builds foreign_host.cpp against the camdata installed in PREFIX, with
# Debian's clang and lld instead of the library's own mingw-w64 toolchain:
#
#   OUT-DIR/foreign_host_msvc.exe   clang for the Microsoft C++ ABI, linked by
#                                   lld-link with its default options (/SAFESEH
#                                   on x86) against the installed camdata.lib,
#                                   its exceptions thrown and caught by
#                                   msvcrt.dll
#   OUT-DIR/foreign_host_vcruntime140.exe, foreign_host_ucrtbase.exe
#                                   the same, with the exception functions of
#                                   vcruntime140.dll or ucrtbase.dll
#   OUT-DIR/foreign_host_mingw.exe  clang for mingw-w64, linked by lld against
#                                   the installed libcamdata.dll.a
#
# and two Microsoft-ABI hosts that get the interface wrong, whose checks must
# fail: foreign_host_extra_argument.exe pushes one argument more than the
# header states to every call, foreign_host_extra_virtual.exe is built
# against a copy of the header whose DeviceConnection has one more virtual
# function in front of the others.
#
# ARCH is the DLL's architecture as objdump names it; everything that
# depends on it is set in the one `case` below. No C runtime or SDK is
# used: the import libraries of kernel32.dll and msvcrt.dll are made from
# the .def files beside this script. OUT-DIR/target_cpu holds the first part
# of the target triples. tests/install/run.sh runs the hosts.
set -euo pipefail

prefix=${1:?usage: build.sh PREFIX LIBDIR INCLUDEDIR ARCH OUT-DIR}
libdir=${2:?} includedir=${3:?} arch=${4:?} out=${5:?}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

case "$arch" in
    i386)
        cpu=i686            # the target triples' first part
        dlltool_machine=i386
        def_edit=''         # the .def files name the x86 forms
        ;;
    i386:x86-64)
        cpu=x86_64
        dlltool_machine=i386:x86-64
        # No @N decoration, and __try's handler is __C_specific_handler
        # where x86 has _except_handler3.
        def_edit='s/@[0-9]*$//; s/^\( *\)_except_handler3$/\1__C_specific_handler/'
        ;;
    *)
        echo "foreign hosts: none for $arch" >&2
        exit 3
        ;;
esac

mkdir -p "$out"
cd "$out"
echo "$cpu" >target_cpu  # for the caller's own clang targets
for dll in kernel32 msvcrt; do
    sed "$def_edit" "$here/$dll.def" >"$dll.def"
    llvm-dlltool -m "$dlltool_machine" -k -d "$dll.def" -l "$dll.lib"
done
cxx_runtimes=(vcruntime140 ucrtbase)
for dll in "${cxx_runtimes[@]}"; do
    { echo "LIBRARY $dll.dll"; sed "$def_edit" "$here/cxx_runtime.def"; } >"$dll.def"
    llvm-dlltool -m "$dlltool_machine" -k -d "$dll.def" -l "$dll.lib"
done
flags=(-std=c++17 -O2 -ffreestanding -fno-rtti -Wall -Wextra -Wpedantic -Werror
       -I "$prefix/$includedir")

# The Microsoft ABI: its exceptions need the C runtime's frame handlers
# (msvcrt.dll, or RUNTIME.lib's DLL where it is given: the first library
# that defines a function gives it); __try is the compiler's extension.
# msvc_host NAME [RUNTIME.lib] [CLANG-ARGUMENTS...]
msvc_host() {
    local name=$1 runtime=()
    shift
    case "${1:-}" in *.lib) runtime=("$1"); shift ;; esac
    # The extra arguments come first, so that their -I wins.
    clang++ --target="$cpu-pc-windows-msvc" "$@" "${flags[@]}" -fexceptions -fcxx-exceptions \
        -Wno-language-extension-token -c "$here/foreign_host.cpp" -o "$name.obj"
    lld-link /entry:HostEntry /subsystem:console /nodefaultlib "/out:$name.exe" \
        "$name.obj" "$prefix/$libdir/camdata.lib" kernel32.lib "${runtime[@]}" msvcrt.lib
}
msvc_host foreign_host_msvc
for dll in "${cxx_runtimes[@]}"; do
    msvc_host "foreign_host_$dll" "$dll.lib" -DHOST_CXX_RUNTIME="\"$dll.dll\""
done
msvc_host foreign_host_extra_argument -DHOST_EXTRA_ARGUMENT
mkdir -p skewed/camdata
cp "$prefix/$includedir"/camdata/*.h skewed/camdata/
sed -i '/^class DeviceConnection {$/{n;s/$/\n    virtual uint32_t Extra(uint32_t, void *) { return 0; }/}' \
    skewed/camdata/camdata.h
grep -q 'virtual uint32_t Extra' skewed/camdata/camdata.h ||
    { echo "build.sh: no DeviceConnection class to skew in camdata.h" >&2; exit 1; }
msvc_host foreign_host_extra_virtual -I skewed

# mingw-w64: a host whose operations never throw (see the header).
clang++ --target="$cpu-w64-mingw32" "${flags[@]}" -fno-exceptions \
    -c "$here/foreign_host.cpp" -o foreign_host_mingw.o
clang++ --target="$cpu-w64-mingw32" -fuse-ld=lld -nostdlib -Wl,--entry=HostEntry \
    -o foreign_host_mingw.exe foreign_host_mingw.o "$prefix/$libdir/libcamdata.dll.a" kernel32.lib

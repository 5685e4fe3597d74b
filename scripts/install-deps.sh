#!/usr/bin/env bash
# scripts/install-deps.sh [--build-only]: installs, from Debian's packages,
# what building and testing camdata needs, and only what is missing:
#
#   native build:   cmake ninja-build g++
#                   pkg-config libjpeg62-turbo-dev libexif-dev (the test camera's images)
#                   libasio-dev (standalone Asio, the test camera's transport)
#                   nlohmann-json3-dev (the inspector's JSON, the test camera's control channel)
#                   libumockdev-dev umockdev (the test camera's emulated USB bus; without
#                   them it is built without USB)
#                   libusb-1.0-0-dev (camdata record --usb; without it the recorder
#                   is built for PTP/IP alone)
#   native tests:   clang libgtest-dev googletest libbenchmark-dev valgrind pkg-config
#                   libclang-rt-14-dev (clang's sanitizer and libFuzzer runtimes)
#                   gphoto2 (a real PTP/IP client for camdata serve)
#                   python3-gphoto2 (a Python host of the test camera on USB)
#                   python3-pytest (the Python module's tests)
#                   python3-pytest-xdist (the test camera's plugin under pytest -n)
#                   libstb-dev (an independent JPEG decoder for the image tests)
#                   groff-base (renders the manual page in its test)
#   Windows build:  g++-mingw-w64-i686-posix binutils-mingw-w64-i686 (32-bit DLL)
#                   g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 (64-bit DLL)
#                   (runtime linked in; GoogleTest built from googletest)
#                   llvm (llvm-dlltool makes camdata.lib)
#   Windows tests:  wine wine32:i386 (after dpkg --add-architecture i386) wine64
#                   lld (clang's hosts of other compilers, linked by lld-link)
#   ABI and release: abigail-tools (abidw/abidiff, the Linux library's ABI)
#                   lintian debootstrap (the Debian packages checked, installed
#                   into a clean root) devscripts (hardening-check)
#                   python3-pip python3-setuptools python3-wheel python3-venv
#                   (the wheel) unzip
#                   python3-exceptiongroup python3-tomli (Debian's pytest run by
#                   the oldest Python present, for the wheel's floor)
#   ARM and s390x:  g++-aarch64-linux-gnu g++-arm-linux-gnueabihf g++-s390x-linux-gnu
#                   qemu-user (the cross builds' tests; GoogleTest built from
#                   googletest, as for Windows)
#                   libjpeg62-turbo-dev:arm64 libexif-dev:arm64 libstb-dev:arm64
#                   libusb-1.0-0-dev:arm64 (after dpkg --add-architecture
#                   arm64: the test camera built for 64-bit ARM, its image
#                   tests and camdata record --usb; umockdev is left out, as
#                   libumockdev-dev:arm64 and the native one cannot be
#                   installed together, and that camera is built without USB)
#                   libstdc++6:arm64 libstdc++6:armhf (after dpkg
#                   --add-architecture armhf; the C and C++ runtimes that
#                   dpkg-shlibdeps reads for the arm64 and armhf packages;
#                   the programs of those cross builds then run on the
#                   multiarch root: cmake/linux-cross.cmake)
#
# --build-only installs the native build's packages alone (scripts/run.sh);
# --cross the native build's and the ARM and s390x ones (scripts/cross-test.sh);
# further arguments name packages to install as well (bench/run.sh adds
# libbenchmark-dev). Runs apt-get as root (through sudo when not root),
# non-interactively, and prints one line for what it installs: apt-get's own
# output only when it fails. When everything is there it changes nothing,
# prints nothing and takes a moment.
set -euo pipefail

build_packages=(cmake ninja-build g++ pkg-config libjpeg62-turbo-dev libexif-dev libasio-dev
                nlohmann-json3-dev libumockdev-dev libumockdev0 umockdev libusb-1.0-0-dev)
test_packages=(clang libgtest-dev googletest libbenchmark-dev valgrind pkg-config
               libclang-rt-14-dev gphoto2 python3-gphoto2 python3-pytest python3-pytest-xdist libstb-dev groff-base
               g++-mingw-w64-i686-posix binutils-mingw-w64-i686 wine wine32:i386
               g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine64 llvm lld
               abigail-tools lintian debootstrap devscripts python3-pip python3-setuptools
               python3-wheel python3-venv unzip python3-exceptiongroup python3-tomli)
cross_packages=(g++-aarch64-linux-gnu g++-arm-linux-gnueabihf g++-s390x-linux-gnu qemu-user
                googletest libjpeg62-turbo-dev:arm64 libexif-dev:arm64 libstb-dev:arm64
                libusb-1.0-0-dev:arm64 libstdc++6:arm64 libstdc++6:armhf)

packages=("${build_packages[@]}")
case "${1:-}" in
    --build-only) shift ;;
    --cross) shift; packages+=("${cross_packages[@]}") ;;
    -*) echo "usage: $0 [--build-only|--cross] [PACKAGE...]" >&2; exit 2 ;;
    *) packages+=("${test_packages[@]}" "${cross_packages[@]}") ;;
esac
packages+=("$@")

# installed PACKAGE[:ARCH]: installed for ARCH, or without one for this
# machine's architecture (or all); dpkg lists a package once per
# architecture it is installed for.
native=$(dpkg --print-architecture)
installed() {
    local name=${1%%:*} arch=
    [ "$name" = "$1" ] || arch=${1#*:}
    dpkg-query -W -f='${Architecture} ${db:Status-Status}\n' "$name" 2>/dev/null |
        grep -qx "\(${arch:-$native\|all}\) installed"
}

missing=()
for package in "${packages[@]}"; do
    installed "$package" || missing+=("$package")
done
if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

as_root=()
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "install-deps: missing ${missing[*]}; run as root" >&2; exit 1; }
    as_root=(sudo)
fi
# No questions asked; wait for another apt-get that holds the lock.
apt_get=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600)

# The other architectures the packages name (i386 for Wine's 32-bit side,
# arm64 and armhf for the cross builds), added before apt-get update.
for arch in i386 arm64 armhf; do
    if [[ " ${missing[*]} " == *:$arch\ * ]] && ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
        echo "install-deps: adding the $arch architecture"
        "${as_root[@]}" dpkg --add-architecture "$arch"
    fi
done
echo "install-deps: installing ${missing[*]}"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! { "${apt_get[@]}" update -qq && "${apt_get[@]}" install -y -qq "${missing[@]}"; } >"$log" 2>&1; then
    cat "$log" >&2
    echo "install-deps: apt-get failed (its output is above)" >&2
    exit 1
fi
echo "install-deps: done"

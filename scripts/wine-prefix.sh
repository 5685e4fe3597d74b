#!/usr/bin/env bash
# scripts/wine-prefix.sh BUILD-DIR: sets up the Wine prefix of a cross build
# (BUILD-DIR/wineprefix, see cmake/mingw-cross.cmake) before its tests run,
# for the build's width: win32 for build-win/, win64 for build-win64/, as the
# build's cache says. Wine's first start in a new prefix takes a while; doing
# it here keeps it out of the tests' time. Does nothing when the prefix is
# ready.
set -euo pipefail

build_dir=${1:?usage: wine-prefix.sh BUILD-DIR}
cache_value() {
    sed -n "s/^$1:[A-Z]*=//p" "$build_dir/CMakeCache.txt" 2>/dev/null || true
}
prefix=$(cache_value CAMDATA_WINEPREFIX)
prefix=${prefix:-$build_dir/wineprefix}
arch=$(cache_value CAMDATA_WINEARCH)
arch=${arch:-win32}
wine=$(cache_value CAMDATA_WINE)
wine=${wine:-wine}

export WINEPREFIX=$prefix WINEARCH=$arch WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ -f "$prefix/.camdata-ready" ]; then
    exit 0
fi
echo "Setting up the $arch Wine prefix $prefix"
mkdir -p "$prefix"
"$wine" wineboot.exe --init
# wineboot returns before the prefix is written out: wait for the server of
# this prefix to finish.
wineserver --wait
touch "$prefix/.camdata-ready"

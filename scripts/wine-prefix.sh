#!/usr/bin/env bash
# scripts/wine-prefix.sh BUILD-DIR: sets up the Wine prefix of a cross build
# (BUILD-DIR/wineprefix, see cmake/toolchain-mingw32.cmake) before its tests
# run. Wine's first start in a new prefix takes a while; doing it here keeps
# it out of the tests' time. Does nothing when the prefix is ready.
set -euo pipefail

build_dir=${1:?usage: wine-prefix.sh BUILD-DIR}
prefix=$(sed -n 's/^CAMDATA_WINEPREFIX:PATH=//p' "$build_dir/CMakeCache.txt" 2>/dev/null || true)
prefix=${prefix:-$build_dir/wineprefix}

export WINEPREFIX=$prefix WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ -f "$prefix/.camdata-ready" ]; then
    exit 0
fi
echo "Setting up the Wine prefix $prefix"
mkdir -p "$prefix"
wineboot --init
# wineboot returns before the prefix is written out: wait for the server of
# this prefix to finish.
wineserver --wait
touch "$prefix/.camdata-ready"

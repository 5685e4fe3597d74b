#!/usr/bin/env bash
# tests/release/run.sh DIST-DIR: the release artefacts that scripts/package.sh
# made, installed and used as a user would:
#
#   the .deb files   apt-get install ./….deb into a clean Debian root made by
#                    debootstrap (where that cannot run: dpkg on this machine,
#                    removed again); there the README's C host is built with
#                    pkg-config and with CMake against libcamdata-dev and run
#                    with no LD_LIBRARY_PATH, `import camdata` from
#                    python3-camdata and `camdata models` from camdata-tools;
#   each .zip        unpacked, and the install test (tests/install/run.sh)
#                    run on it: mingw-w64 and Microsoft-ABI hosts built from
#                    the archive alone and run under Wine of its width, in the
#                    Wine prefix of the test command's build of that width;
#   the wheel        installed into a fresh virtual environment and imported;
#   the source       unpacked: the committed files, no git history.
#
# The Windows build folders are the test command's ($CAMDATA_WIN_DIR,
# $CAMDATA_WIN64_DIR): run scripts/test.sh first.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=../../scripts/common.sh
source "$here/../../scripts/common.sh"
dist=$(cd "${1:?usage: run.sh DIST-DIR}" && pwd)
version=$(sed -n 's/^project(camdata VERSION \([0-9.]*\).*/\1/p' "$CAMDATA_ROOT/CMakeLists.txt")

work=$(mktemp -d "${TMPDIR:-/tmp}/camdata-release.XXXXXX")
cleanup() {
    if [ -n "${mounted:-}" ]; then umount "$mounted" 2>/dev/null || true; fi
    if [ "${CAMDATA_KEEP_RELEASE_TEST:-0}" = 1 ]; then echo "release test: kept $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT
fail() {
    echo "release test: FAILED: $*" >&2
    exit 1
}
one() {
    local found=("$dist"/$1)
    [ ${#found[@]} -eq 1 ] && [ -f "${found[0]}" ] || fail "$dist holds no single $1"
    echo "${found[0]}"
}

debs=()
for package in libcamdata0 libcamdata-dev camdata-tools python3-camdata; do
    debs+=("$(one "${package}_${version}-*_*.deb")")
done

# The README's C host: the first C block of README.md.
awk '/^```c$/ { on = 1; next } on && /^```/ { exit } on { print }' "$CAMDATA_ROOT/README.md" \
    >"$work/host.c"
[ -s "$work/host.c" ] || fail "README.md has no C block"
cat >"$work/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.16)
project(readme_host C)
find_package(camdata REQUIRED)
add_executable(host host.c)
target_link_libraries(host PRIVATE camdata::camdata)
EOF
# As the user runs it, in a root of their own or on this machine.
cat >"$work/as_user.sh" <<'EOF'
set -eu
cd "$1"
unset LD_LIBRARY_PATH
cc -std=c99 -Wall -Wextra -Werror host.c $(pkg-config --cflags --libs camdata) -o host-pkg-config
./host-pkg-config >pkg-config.out
cmake -S . -B cmake-build >cmake.log 2>&1 || { cat cmake.log; exit 1; }
cmake --build cmake-build >>cmake.log 2>&1 || { cat cmake.log; exit 1; }
./cmake-build/host >cmake.out
cmp pkg-config.out cmake.out
[ -s cmake.out ]
echo "README host: $(wc -l <cmake.out) lines, the same with pkg-config and with CMake"
python3 -c 'import camdata; print("python3-camdata:", len(camdata.model_ids()), "models from", camdata.loaded_library().path)'
echo "camdata-tools: $(camdata models | wc -l) lines from camdata models"
EOF

debian_root() {
    local root=$work/root mirror
    mirror=$(sed -n 's|^URIs: *\(http[^ ]*/debian\)$|\1|p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -n 1)
    mirror=${mirror:-http://deb.debian.org/debian}
    debootstrap --variant=minbase bookworm "$root" "$mirror" >"$work/debootstrap.log" 2>&1 ||
        { tail -n 20 "$work/debootstrap.log" >&2; return 1; }
    mkdir -p "$root/tmp/release" "$root/tmp/host"
    cp "${debs[@]}" "$root/tmp/release/"
    cp "$work/host.c" "$work/CMakeLists.txt" "$work/as_user.sh" "$root/tmp/host/"
    mount -t proc proc "$root/proc" && mounted=$root/proc
    local inside=() deb
    for deb in "${debs[@]}"; do inside+=("/tmp/release/$(basename "$deb")"); done
    chroot "$root" apt-get update -q >"$work/apt.log" 2>&1 &&
    chroot "$root" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
        "${inside[@]}" gcc libc6-dev cmake make pkg-config >>"$work/apt.log" 2>&1 ||
        { tail -n 30 "$work/apt.log" >&2; fail "apt-get install of the packages into a clean root"; }
    echo "release test: installed into a clean Debian root: $(cd "$root/tmp/release" && echo *.deb)"
    chroot "$root" env -i PATH=/usr/bin:/bin HOME=/root sh /tmp/host/as_user.sh /tmp/host ||
        fail "the packages do not serve the README's host in a clean root"
}

on_this_machine() {
    local installed=()
    echo "release test: no clean root (debootstrap needs root and a mirror): dpkg on this machine"
    env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${debs[@]}" \
        >"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; fail "apt-get install of the packages"; }
    installed=(libcamdata0 libcamdata-dev camdata-tools python3-camdata)
    local status=0
    mkdir -p "$work/host" && cp "$work/host.c" "$work/CMakeLists.txt" "$work/host/"
    env -i PATH=/usr/bin:/bin HOME="$work" sh "$work/as_user.sh" "$work/host" || status=$?
    apt-get remove -y -q "${installed[@]}" >/dev/null 2>&1 || true
    [ "$status" -eq 0 ] || fail "the packages do not serve the README's host"
}

if [ "$(id -u)" -eq 0 ] && command -v debootstrap >/dev/null && [ "${CAMDATA_RELEASE_NO_ROOT:-0}" != 1 ]; then
    debian_root || on_this_machine
elif [ "$(id -u)" -eq 0 ]; then
    on_this_machine
else
    echo "release test: not root: the Debian packages are not installed"
fi

# ---- The Windows archives ------------------------------------------------------
for width in 32 64; do
    zip=$(one "camdata-$version-win$width.zip")
    build=$CAMDATA_WIN_DIR
    [ "$width" = 64 ] && build=$CAMDATA_WIN64_DIR
    [ -f "$build/CMakeCache.txt" ] || fail "no Windows build in $build: run scripts/test.sh first"
    mkdir -p "$work/win$width"
    unzip -q "$zip" -d "$work/win$width"
    tree=$work/win$width/camdata-$version-win$width
    for file in bin/camdata.dll bin/camdata.exe lib/camdata.lib lib/libcamdata.dll.a lib/camdata.def \
                include/camdata/camdata.h lib/cmake/camdata/camdataConfig.cmake \
                README.md CHANGELOG.md LICENSE; do
        [ -f "$tree/$file" ] || fail "$(basename "$zip") holds no $file"
    done
    "$CAMDATA_ROOT/tests/install/run.sh" "$build" "$tree" | sed "s/^/win$width: /"
    [ "${PIPESTATUS[0]}" -eq 0 ] || fail "the install test of $(basename "$zip")"
done

# ---- The wheel -------------------------------------------------------------------
wheel=$(one "camdata-$version-py3-none-any.whl")
/usr/bin/python3 -m venv "$work/venv"
"$work/venv/bin/pip" install -q --no-index "$wheel" >"$work/pip.log" 2>&1 ||
    { cat "$work/pip.log" >&2; fail "pip install of the wheel into a fresh virtual environment"; }
library=$CAMDATA_TEST_DIR/lib/libcamdata.so.0
[ -f "$library" ] || fail "no $library: run scripts/test.sh first"
(cd "$work" && CAMDATA_LIBRARY=$library "$work/venv/bin/python" -c '
import camdata, sys
assert camdata.__file__.startswith(sys.prefix), camdata.__file__
print("wheel:", len(camdata.model_ids()), "models in a fresh virtual environment")') ||
    fail "the wheel does not import in a fresh virtual environment"

# ---- The source archive ------------------------------------------------------------
source=$(one "camdata-$version.tar.gz")
tar -xzf "$source" -C "$work"
[ -f "$work/camdata-$version/CMakeLists.txt" ] && [ -f "$work/camdata-$version/LICENSE" ] ||
    fail "$(basename "$source") does not hold the tree under camdata-$version/"
[ ! -e "$work/camdata-$version/.git" ] || fail "$(basename "$source") holds git's folder"
echo "source: $(tar -tzf "$source" | grep -cv '/$') files under camdata-$version/"
echo "release test: passed"

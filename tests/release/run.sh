#!/usr/bin/env bash
# tests/release/run.sh DIST-DIR: the release artefacts that scripts/package.sh
# made, installed and used as a user would:
#
#   the .deb files   apt-get install ./….deb into a clean Debian root made by
#                    debootstrap (where that cannot run: dpkg on this machine,
#                    removed again); there the README's C host is built with
#                    pkg-config and with CMake against libcamdata-dev and run
#                    with no LD_LIBRARY_PATH, `import camdata` from
#                    python3-camdata (by root, so that it could write
#                    bytecode) and `camdata models` from camdata-tools; then
#                    each package is removed (none may stay in state "rc")
#                    and purged, and the root must hold the files it held
#                    before they were installed, no more and no fewer;
#                    then, there, libcamdata0 and libcamdata-dev for arm64
#                    and armhf (after dpkg --add-architecture) beside the
#                    amd64 ones (Multi-Arch: same), the README's C host
#                    cross-built with pkg-config against the installed files
#                    and run under qemu-user on that root, printing what the
#                    amd64 host printed, and the packages removed and purged;
#   each .zip        unpacked, and the install test (tests/install/run.sh)
#                    run on it: mingw-w64 and Microsoft-ABI hosts built from
#                    the archive alone and run under Wine of its width, in the
#                    Wine prefix of the test command's build of that width;
#   the wheel        installed into a fresh virtual environment of the oldest
#                    and of the newest Python present that its metadata
#                    admits, imported, and the module's tests run there;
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

native=$(dpkg --print-architecture)
debs=()
for package in libcamdata0 libcamdata-dev camdata-tools; do
    debs+=("$(one "${package}_${version}-*_$native.deb")")
done
debs+=("$(one "python3-camdata_${version}-*_all.deb")")
# The other architectures' library packages: ARCH:TRIPLE:QEMU.
foreign_architectures=(arm64:aarch64-linux-gnu:qemu-aarch64 armhf:arm-linux-gnueabihf:qemu-arm)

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
    local apt=(chroot "$root" env DEBIAN_FRONTEND=noninteractive apt-get -y -q)
    # What the packages depend on, and the host's tools, first; then the
    # root's files are listed (dpkg's and apt's own records, logs, caches
    # and the test's folders aside) before and after the packages.
    chroot "$root" apt-get update -q >"$work/apt.log" 2>&1 &&
    "${apt[@]}" install --no-install-recommends gcc libc6-dev cmake make pkg-config python3 \
        libjpeg62-turbo libexif12 libumockdev0 libusb-1.0-0 >>"$work/apt.log" 2>&1 ||
        { tail -n 30 "$work/apt.log" >&2; fail "apt-get install of the host's tools into a clean root"; }
    root_files() {
        (cd "$root" && find . -xdev \( -path ./proc -o -path ./tmp -o -path ./root -o -path ./var/log \
            -o -path ./var/cache -o -path ./var/lib/dpkg -o -path ./var/lib/apt \) -prune -o -print |
            LC_ALL=C sort)
    }
    root_files >"$work/root-before.txt"
    "${apt[@]}" install --no-install-recommends "${inside[@]}" >>"$work/apt.log" 2>&1 ||
        { tail -n 30 "$work/apt.log" >&2; fail "apt-get install of the packages into a clean root"; }
    echo "release test: installed into a clean Debian root: $(cd "$root/tmp/release" && echo *.deb)"
    chroot "$root" env -i PATH=/usr/bin:/bin HOME=/root sh /tmp/host/as_user.sh /tmp/host ||
        fail "the packages do not serve the README's host in a clean root"
    local packages=(libcamdata0 libcamdata-dev camdata-tools python3-camdata) left
    "${apt[@]}" remove "${packages[@]}" >>"$work/apt.log" 2>&1 ||
        { tail -n 30 "$work/apt.log" >&2; fail "apt-get remove of the packages"; }
    left=$(chroot "$root" dpkg-query -W -f '${db:Status-Abbrev} ${Package}\n' "${packages[@]}" 2>/dev/null |
        grep -v '^un ' || true)
    [ -z "$left" ] || fail "apt-get remove leaves the packages known to dpkg:"$'\n'"$left"
    # dpkg, which purges what remove left (apt no longer knows the packages).
    chroot "$root" dpkg --purge "${packages[@]}" >>"$work/apt.log" 2>&1 ||
        { tail -n 30 "$work/apt.log" >&2; fail "dpkg --purge of the packages"; }
    root_files >"$work/root-after.txt"
    diff -u "$work/root-before.txt" "$work/root-after.txt" >"$work/root.diff" ||
        { cat "$work/root.diff" >&2; fail "install, remove and purge of the packages leave the root changed"; }
    echo "release test: removed and purged; the root holds what it held before ($(wc -l <"$work/root-before.txt") paths)"
    foreign_packages "$root"
}

# foreign_packages ROOT: the other architectures' libcamdata0 and
# libcamdata-dev installed into ROOT together with the native ones (which
# Multi-Arch: same allows only when the files they share are the same), the
# README's host built for each with its cross compiler and pkg-config
# against ROOT's files, and run under qemu-user with ROOT as its system (its
# loader, C library and C++ runtime, the library from ROOT's own
# ld.so.cache, no LD_LIBRARY_PATH): it prints what the native host printed.
foreign_packages() {
    local root=$1 entry arch triple qemu inside=() names=() compiler
    local apt=(chroot "$root" env DEBIAN_FRONTEND=noninteractive apt-get -y -q)
    for entry in "${foreign_architectures[@]}"; do
        IFS=: read -r arch triple qemu <<<"$entry"
        compiler=$triple-gcc
        if ! command -v "$compiler" >/dev/null || ! command -v "$qemu" >/dev/null; then
            echo "release test: SKIPPED $arch: no $compiler or $qemu (scripts/install-deps.sh)"
            continue
        fi
        chroot "$root" dpkg --add-architecture "$arch"
        for package in libcamdata0 libcamdata-dev; do
            cp "$(one "${package}_${version}-*_$arch.deb")" "$root/tmp/release/"
            inside+=("/tmp/release/$(basename "$(one "${package}_${version}-*_$arch.deb")")")
            names+=("$package:$arch")
        done
    done
    [ ${#inside[@]} -gt 0 ] || return 0
    for package in libcamdata0 libcamdata-dev; do
        inside+=("/tmp/release/$(basename "$(one "${package}_${version}-*_$native.deb")")")
        names+=("$package:$native")
    done
    chroot "$root" apt-get update -q >>"$work/apt.log" 2>&1 &&
    "${apt[@]}" install --no-install-recommends "${inside[@]}" >>"$work/apt.log" 2>&1 ||
        { tail -n 30 "$work/apt.log" >&2; fail "apt-get install of the packages of every architecture into one root"; }
    echo "release test: installed together: $(IFS=' '; echo "${names[*]}")"
    local host=$work/host-foreign flags
    mkdir -p "$host"
    for entry in "${foreign_architectures[@]}"; do
        IFS=: read -r arch triple qemu <<<"$entry"
        command -v "$triple-gcc" >/dev/null && command -v "$qemu" >/dev/null || continue
        flags=$(PKG_CONFIG_SYSROOT_DIR=$root PKG_CONFIG_PATH='' \
            PKG_CONFIG_LIBDIR=$root/usr/lib/$triple/pkgconfig:$root/usr/share/pkgconfig \
            pkg-config --cflags --libs camdata) || fail "pkg-config finds no camdata for $arch in the root"
        # shellcheck disable=SC2086 # the flags are words
        "$triple-gcc" -std=c99 -Wall -Wextra -Werror "$work/host.c" $flags \
            -Wl,-rpath-link,"$root/usr/lib/$triple" -o "$host/host-$arch" ||
            fail "the README's host does not build for $arch against the installed packages"
        (cd "$host" && env -u LD_LIBRARY_PATH "$qemu" -L "$root" "./host-$arch" >"$host/$arch.out") ||
            fail "the README's host for $arch does not run under $qemu on the root"
        cmp "$root/tmp/host/pkg-config.out" "$host/$arch.out" ||
            { diff "$root/tmp/host/pkg-config.out" "$host/$arch.out" | head -n 20 >&2
              fail "the README's host prints otherwise on $arch than on $native"; }
        echo "README host, $arch: $(wc -l <"$host/$arch.out") lines under $qemu, the same as on $native"
    done
    "${apt[@]}" purge "${names[@]}" >>"$work/apt.log" 2>&1 ||
        { tail -n 30 "$work/apt.log" >&2; fail "apt-get purge of the packages of every architecture"; }
    local left
    left=$(chroot "$root" dpkg-query -W -f '${db:Status-Abbrev} ${Package}:${Architecture}\n' "${names[@]}" \
        2>/dev/null | grep -v '^un ' || true)
    [ -z "$left" ] || fail "apt-get purge leaves packages known to dpkg:"$'\n'"$left"
    echo "release test: the packages of every architecture removed and purged"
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
    echo "release test: no clean root: the arm64 and armhf packages are not installed"
}

if [ "$(id -u)" -eq 0 ] && command -v debootstrap >/dev/null && [ "${CAMDATA_RELEASE_NO_ROOT:-0}" != 1 ]; then
    debian_root || on_this_machine
elif [ "$(id -u)" -eq 0 ]; then
    on_this_machine
else
    echo "release test: not root: the Debian packages are not installed"
fi

# ---- The Windows archives ------------------------------------------------------
# moved_archive WIDTH BUILD TREE: the unpacked archive moved to another
# path and used from there as docs/windows.md says: pkg-config without
# --define-prefix finds the moved headers, and the host of
# tests/install/host/ is cross-built with the archive's own toolchain file
# and the archive as its root, then run under Wine (in BUILD's prefix,
# where there is one).
moved_archive() {
    local width=$1 build=$2 tree=$3 moved includes host wine_prefix wine=wine
    moved=$work/moved-win$width/camdata-win$width
    mkdir -p "$(dirname "$moved")" && mv "$tree" "$moved"
    includes=$(PKG_CONFIG_LIBDIR=$moved/lib/pkgconfig pkg-config --cflags camdata | sed "s/ *$//")
    [ "$(cd "${includes#-I}" 2>/dev/null && pwd -P)" = "$(cd "$moved/include" && pwd -P)" ] ||
        fail "the moved win$width archive's camdata.pc says '$includes', not its own include/"
    host=$work/host-win$width
    { cmake -S "$CAMDATA_ROOT/tests/install/host" -B "$host" -G Ninja -DCMAKE_FIND_ROOT_PATH="$moved" \
          -DCMAKE_TOOLCHAIN_FILE="$moved/share/camdata/cmake/toolchain-mingw$width.cmake" &&
      cmake --build "$host"; } >"$work/host-win$width.log" 2>&1 ||
        { cat "$work/host-win$width.log" >&2; fail "the docs' host build against the moved win$width archive"; }
    wine_prefix=$build/wineprefix
    [ "$width" = 64 ] && wine=/usr/lib/wine/wine64
    if [ -f "$wine_prefix/.camdata-ready" ] && [ -x "$(command -v "$wine")" ]; then
        (cd "$host" && WINEPREFIX=$wine_prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
            "$wine" ./list_models.exe) >"$work/host-win$width.out" 2>/dev/null ||
            fail "the host built against the moved win$width archive does not run"
        echo "win$width: moved archive: pkg-config and the archive's toolchain file; the host lists" \
             "$(grep -c . "$work/host-win$width.out") lines under Wine"
    else
        echo "win$width: moved archive: pkg-config and the archive's toolchain file; host built" \
             "(no Wine prefix in $build: not run)"
    fi
}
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
    moved_archive "$width" "$build" "$tree"
done

# ---- The wheel -------------------------------------------------------------------
# Installed into a fresh virtual environment of the oldest and of the newest
# Python of this machine that the wheel's Requires-Python admits (Debian's,
# pyenv's under /root/.pyenv), and the module's tests run there against the
# installed wheel, with Debian's pytest (pure Python) lent to each.
wheel=$(one "camdata-$version-py3-none-any.whl")
floor=$(unzip -p "$wheel" "camdata-$version.dist-info/METADATA" |
    sed -n 's/^Requires-Python: *>= *\([0-9.]*\).*/\1/p')
[ -n "$floor" ] || fail "$(basename "$wheel") names no Requires-Python floor"
library=$CAMDATA_TEST_DIR/lib/libcamdata.so.0
inspector=$CAMDATA_TEST_DIR/bin/camdata
[ -f "$library" ] && [ -x "$inspector" ] || fail "no $library or $inspector: run scripts/test.sh first"
pythons=$(for python in /usr/bin/python3.[0-9]* /root/.pyenv/versions/*/bin/python3; do
              [ -x "$python" ] && [[ $python != *-config ]] || continue
              "$python" -c "import sys, venv; sys.exit(sys.version_info < tuple(map(int, '$floor'.split('.'))))" \
                  2>/dev/null || continue
              echo "$("$python" -c 'import sys; print("%d.%03d.%03d" % sys.version_info[:3])') $python"
          done | sort -u | sort -k1,1)
[ -n "$pythons" ] || fail "no Python $floor or later on this machine"
oldest=$(head -n 1 <<<"$pythons" | cut -d' ' -f2)
newest=$(tail -n 1 <<<"$pythons" | cut -d' ' -f2)
lent=$work/pytest-lent
mkdir -p "$lent"
for module in pytest _pytest pluggy iniconfig packaging py.py attr attrs exceptiongroup tomli; do
    [ -e "/usr/lib/python3/dist-packages/$module" ] && ln -s "/usr/lib/python3/dist-packages/$module" "$lent/"
done
[ -d "$lent/pytest" ] || fail "no Debian pytest (python3-pytest): run scripts/install-deps.sh"
wheel_test() {
    local python=$1 venv
    venv=$work/venv-$("$python" -c 'import sys; print("%d.%d" % sys.version_info[:2])')
    "$python" -m venv "$venv" &&
    "$venv/bin/python" -m pip install -q --no-index "$wheel" >"$work/pip.log" 2>&1 ||
        { cat "$work/pip.log" >&2; fail "pip install of the wheel into a fresh virtual environment of $python"; }
    (cd "$work" && CAMDATA_LIBRARY=$library "$venv/bin/python" -c '
import camdata, sys
assert camdata.__file__.startswith(sys.prefix), camdata.__file__
print("wheel: Python %d.%d.%d," % sys.version_info[:3], len(camdata.model_ids()), "models in a fresh virtual environment")') ||
        fail "the wheel does not import in a fresh virtual environment of $python"
    (cd "$work" && env PYTHONPATH="$lent" PYTHONDONTWRITEBYTECODE=1 CAMDATA_LIBRARY="$library" \
        CAMDATA_INSPECTOR="$inspector" CAMDATA_SERVE="$inspector" CAMDATA_PROJECT_VERSION="$version" \
        "$venv/bin/python" -m pytest -q -p no:cacheprovider -W ignore::DeprecationWarning \
        "$CAMDATA_ROOT/tests/python" >"$work/pytest.log" 2>&1) ||
        { tail -n 40 "$work/pytest.log" >&2; fail "the module's tests with the wheel on $python"; }
    echo "wheel: $(tail -n 1 "$work/pytest.log" | tr -d =) on $python"
}
wheel_test "$oldest"
[ "$newest" = "$oldest" ] || wheel_test "$newest"

# ---- The source archive ------------------------------------------------------------
source=$(one "camdata-$version.tar.gz")
tar -xzf "$source" -C "$work"
[ -f "$work/camdata-$version/CMakeLists.txt" ] && [ -f "$work/camdata-$version/LICENSE" ] ||
    fail "$(basename "$source") does not hold the tree under camdata-$version/"
[ ! -e "$work/camdata-$version/.git" ] || fail "$(basename "$source") holds git's folder"
echo "source: $(tar -tzf "$source" | grep -cv '/$') files under camdata-$version/"
echo "release test: passed"

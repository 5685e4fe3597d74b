#!/usr/bin/env bash
# scripts/package.sh OUT-DIR: makes the release artefacts of this tree in
# OUT-DIR (which must be empty or absent):
#
#   libcamdata0_V-1_amd64.deb libcamdata-dev_… camdata-tools_… python3-camdata_V-1_all.deb
#                               from a build for /usr with dpkg-buildflags' flags
#                               (build-package/), and the -dbgsym .ddeb files
#   libcamdata0_V-1_arm64.deb libcamdata-dev_V-1_arm64.deb, the same for armhf
#                               from cross builds for /usr with the target's
#                               flags (build-package-arm64/, -armhf/), and their
#                               -dbgsym .ddeb files
#   camdata-V-win32.zip camdata-V-win64.zip
#                               from Release cross builds (build-package-win32/, -win64/)
#   camdata-V-py3-none-any.whl  the Python module (python/pyproject.toml)
#   camdata-V.tar.gz            the committed tree (git archive), when this is a clone
#
# and checks the Debian packages with lintian --pedantic (an error fails, and
# every other tag must be one that docs/releases.md lists as left on purpose)
# and their binaries with hardening-check. It builds and packs only;
# scripts/release.sh runs the tests around it.
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

out=${1:?usage: package.sh OUT-DIR}
mkdir -p "$out"
out=$(cd "$out" && pwd)
[ -z "$(ls -A "$out")" ] || { echo "package.sh: $out is not empty" >&2; exit 2; }
version=$(sed -n 's/^project(camdata VERSION \([0-9.]*\).*/\1/p' "$CAMDATA_ROOT/CMakeLists.txt")

quietly() {
    local log
    log=$(mktemp)
    "$@" >"$log" 2>&1 || { cat "$log" >&2; rm -f "$log"; echo "package.sh: failed: $*" >&2; return 1; }
    rm -f "$log"
}

# packaged DIR GENERATOR CMAKE-ARGUMENTS...: a Release build in DIR without
# the tests, packed by cpack (with $packer before it, when set); the
# packages are moved to OUT-DIR.
packer=()
packaged() {
    local dir=$1 generator=$2
    shift 2
    rm -rf "$dir/packages"
    quietly configure "$dir" -DCMAKE_BUILD_TYPE=Release -DCAMDATA_BUILD_TESTS=OFF "$@"
    quietly build "$dir"
    (cd "$dir" && quietly "${packer[@]}" cpack -G "$generator")
    mv "$dir"/packages/*.* "$out/"
}

# The Debian packages are built as Debian builds its own: no build type of
# CMake's, the flags dpkg-buildflags gives (for the architecture built, as
# dpkg-architecture sets it) with every hardening feature on (stack
# protector, fortify, relro and bind-now, PIE), -g for the -dbgsym packages.
debian_flags() {
    (cd "$CAMDATA_ROOT" && DEB_BUILD_MAINT_OPTIONS=hardening=+all "${packer[@]}" dpkg-buildflags --get "$1")
}
debian_packages() {
    packaged "$1" DEB "${@:2}" \
        -DCMAKE_BUILD_TYPE=None \
        -DCMAKE_C_FLAGS="$(debian_flags CPPFLAGS) $(debian_flags CFLAGS)" \
        -DCMAKE_CXX_FLAGS="$(debian_flags CPPFLAGS) $(debian_flags CXXFLAGS)" \
        -DCMAKE_EXE_LINKER_FLAGS="$(debian_flags LDFLAGS)" \
        -DCMAKE_SHARED_LINKER_FLAGS="$(debian_flags LDFLAGS)" \
        -DCMAKE_INSTALL_PREFIX=/usr -DCAMDATA_DEBIAN_DOCS=ON \
        -DCAMDATA_INSTALL_PYTHONDIR:STRING=lib/python3/dist-packages -DCAMDATA_PYTHON_NAMES_LIBRARY=OFF
}
step "Debian packages" debian_packages "${CAMDATA_PACKAGE_DIR:-$CAMDATA_ROOT/build-package}"

# libcamdata0 and libcamdata-dev for 64-bit and 32-bit ARM, cross-built
# with the tree's toolchain files (Debian's cross compilers) into the
# target's multiarch folder (lib/TRIPLE, which CMake does not choose by
# itself in a cross build) and packed as Debian packs a cross build:
# dpkg-architecture -a ARCH sets the target's architecture for
# dpkg-buildflags and for cpack's dpkg-shlibdeps (cmake/Packaging.cmake
# says where that finds the target's C and C++ runtimes). The tools, the
# test camera and the Python module are left out (the module is
# Architecture: all, packed above). ARCH:TOOLCHAIN:TRIPLE.
debian_arm_architectures=(arm64:aarch64:aarch64-linux-gnu armhf:armhf:arm-linux-gnueabihf)
for entry in "${debian_arm_architectures[@]}"; do
    IFS=: read -r arch toolchain triple <<<"$entry"
    packer=(env CC="$triple-gcc" dpkg-architecture -a "$arch" -c)
    step "Debian packages, $arch" debian_packages "$CAMDATA_ROOT/build-package-$arch" \
        -DCMAKE_TOOLCHAIN_FILE="$CAMDATA_ROOT/cmake/toolchain-$toolchain.cmake" \
        -DCMAKE_INSTALL_LIBDIR="lib/$triple" -DCAMDATA_BUILD_TOOLS=OFF -DCAMDATA_BUILD_SERVE=OFF
done
packer=()

# What CPack cannot do, done in the packages it made, as Debian's helpers
# do it: libcamdata0 and libcamdata-dev are Multi-Arch: same (every file
# either in lib/x86_64-linux-gnu/ or the same on every architecture);
# libcamdata0 renews the loader's cache by its ldconfig trigger alone,
# without the ldconfig calls CPack writes into postinst and postrm for any
# library under /usr/lib; the binaries lose the .comment and .note sections
# that CPack's strip keeps (dh_strip's options; the build id stays, for the
# -dbgsym packages), the static library its debugging information. Each
# package is unpacked, changed and packed again with new md5sums.
debian_fields() {
    local deb tree file strip objcopy
    for deb in "$out"/*.deb; do
        tree=$(mktemp -d)
        dpkg-deb -R "$deb" "$tree/p"
        # The binutils of the package's architecture (the cross ones for ARM).
        strip=strip objcopy=objcopy
        if [ "$(dpkg-deb -f "$deb" Architecture)" != "$(dpkg --print-architecture)" ] &&
           [ "$(dpkg-deb -f "$deb" Architecture)" != all ]; then
            local triple
            triple=$(dpkg-architecture -a "$(dpkg-deb -f "$deb" Architecture)" -qDEB_HOST_GNU_TYPE 2>/dev/null)
            strip=$triple-strip objcopy=$triple-objcopy
        fi
        case $(basename "$deb") in
            libcamdata0_*|libcamdata-dev_*)
                sed -i '/^Architecture:/a Multi-Arch: same' "$tree/p/DEBIAN/control" ;;
        esac
        case $(basename "$deb") in
            libcamdata0_*) rm -f "$tree/p/DEBIAN/postinst" "$tree/p/DEBIAN/postrm" ;;
        esac
        while IFS= read -r file; do
            case $file in
                *.a) "$strip" --strip-debug --remove-section=.comment --remove-section=.note \
                         --enable-deterministic-archives "$file" ;;
                *) [ "$(od -An -c -N 4 "$file" | tr -d ' ')" = 177ELF ] || continue
                   "$objcopy" --remove-section=.comment --remove-section=.note "$file" ;;
            esac
        done < <(find "$tree/p" -path "$tree/p/DEBIAN" -prune -o -type f -print)
        (cd "$tree/p" && find . -path ./DEBIAN -prune -o -type f -printf '%P\n' | LC_ALL=C sort |
            xargs -r md5sum >DEBIAN/md5sums)
        quietly dpkg-deb --root-owner-group -Zxz --build "$tree/p" "$deb"
        rm -rf "$tree"
    done
    # The -dbgsym packages as dh_strip makes them: their md5sums anew (CPack's
    # name the files by their path in the build), the doc folder a link to
    # the package's own, the library's Multi-Arch: same as the library.
    local package
    for deb in "$out"/*-dbgsym_*.ddeb; do
        package=$(basename "$deb" | sed 's/-dbgsym_.*//')
        tree=$(mktemp -d)
        dpkg-deb -R "$deb" "$tree/p"
        [ "$package" = libcamdata0 ] && sed -i '/^Architecture:/a Multi-Arch: same' "$tree/p/DEBIAN/control"
        mkdir -p "$tree/p/usr/share/doc"
        ln -s "$package" "$tree/p/usr/share/doc/$package-dbgsym"
        (cd "$tree/p" && find . -path ./DEBIAN -prune -o -type f -printf '%P\n' | LC_ALL=C sort |
            xargs -r md5sum >DEBIAN/md5sums)
        quietly dpkg-deb --root-owner-group -Zxz --build "$tree/p" "$deb"
        rm -rf "$tree"
    done
}
step "Debian fields" debian_fields
for width in 32 64; do
    step "Windows archive, ${width}-bit" packaged \
        "$CAMDATA_ROOT/build-package-win$width" ZIP \
        -DCMAKE_TOOLCHAIN_FILE="$CAMDATA_ROOT/cmake/toolchain-mingw$width.cmake"
done

# The wheel, from a copy of python/ so that the tree stays as it is.
wheel() {
    local work
    work=$(mktemp -d)
    cp -rL "$CAMDATA_ROOT/python" "$work/python"
    rm -rf "$work/python/camdata/__pycache__"
    quietly /usr/bin/python3 -m pip wheel --no-deps --no-build-isolation --no-index \
        -w "$out" "$work/python"
    rm -rf "$work"
}
step "Python wheel" wheel

# Only from a clone's own top: a source archive unpacked inside another
# clone must not pack that one.
top=$(git -C "$CAMDATA_ROOT" rev-parse --show-toplevel 2>/dev/null) || true
if [ -n "$top" ] && [ "$(cd "$top" && pwd -P)" = "$(cd "$CAMDATA_ROOT" && pwd -P)" ]; then
    step "source archive" git -C "$CAMDATA_ROOT" archive --format=tar.gz \
        --prefix="camdata-$version/" -o "$out/camdata-$version.tar.gz" HEAD
else
    echo "package.sh: not a git clone: no source archive"
fi

# lintian --pedantic: no errors, and no other tag but those left on purpose
# (docs/releases.md: lines "- `tag`: reason" under "Tags left on purpose").
lint() {
    local allowed report unexpected
    allowed=$(sed -n '/^#* *Tags left on purpose/,/^#/s/^- `\([a-z0-9-]*\)`.*/\1/p' \
        "$CAMDATA_ROOT/docs/releases.md")
    # lintian takes a .ddeb by the name .deb.
    local ddebs ddeb
    ddebs=$(mktemp -d)
    for ddeb in "$out"/*.ddeb; do ln -s "$ddeb" "$ddebs/$(basename "${ddeb%.ddeb}").deb"; done
    report=$(lintian --pedantic --display-info --tag-display-limit 0 "$out"/*.deb "$ddebs"/*.deb 2>&1 |
        grep -v 'running with root privileges') || true
    rm -rf "$ddebs"
    echo "$report"
    if grep -q '^E: ' <<<"$report"; then
        echo "package.sh: lintian reports errors" >&2
        return 1
    fi
    unexpected=$(sed -n 's/^[WIPX]: [^:]*: \([a-z0-9-]*\).*/\1/p' <<<"$report" | sort -u |
        grep -vxF -f <(echo "$allowed") || true)
    if [ -n "$unexpected" ]; then
        echo "package.sh: lintian tags that docs/releases.md does not list: $unexpected" >&2
        return 1
    fi
}
step "lintian" lint

# hardening-check (devscripts) on every ELF file of the packages: each
# feature the flags give must be found. Two are not asked for:
# control-flow protection, which Debian 12's dpkg-buildflags does not give
# (no -fcf-protection before dpkg 1.22), and in the shared library the
# fortified calls: -D_FORTIFY_SOURCE=2 is given, but it fortifies a copy
# only where the compiler knows the size, and the library's copies all go
# through its bounded reader and writer with sizes known at run time, so no
# call has a checked form for hardening-check to find.
hardening() {
    local tree deb file status=0 options
    tree=$(mktemp -d)
    for deb in "$out"/*.deb; do dpkg-deb -x "$deb" "$tree"; done
    while IFS= read -r file; do
        options=(--nocfprotection)
        case $file in */libcamdata.so.*) options+=(--nofortify) ;; esac
        hardening-check "${options[@]}" "$file" || status=1
    done < <(find "$tree" -type f \( -name '*.so*' -o -perm -u+x \) -exec sh -c \
        'head -c 4 "$1" | grep -q ELF' sh {} \; -print | sort)
    rm -rf "$tree"
    [ "$status" -eq 0 ] || { echo "package.sh: hardening-check finds a feature missing" >&2; return 1; }
}
step "hardening-check" hardening
ls -l "$out"

#!/usr/bin/env bash
# scripts/package.sh OUT-DIR: makes the release artefacts of this tree in
# OUT-DIR (which must be empty or absent):
#
#   libcamdata0_V-1_amd64.deb libcamdata-dev_… camdata-tools_… python3-camdata_…
#                               from a Release build for /usr (build-package/)
#   camdata-V-win32.zip camdata-V-win64.zip
#                               from Release cross builds (build-package-win32/, -win64/)
#   camdata-V-py3-none-any.whl  the Python module (python/pyproject.toml)
#   camdata-V.tar.gz            the committed tree (git archive), when this is a clone
#
# and checks the Debian packages with lintian: an error fails, and every
# warning must be one that docs/releases.md lists as left on purpose. It builds and
# packs only; scripts/release.sh runs the tests around it.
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
# the tests, packed by cpack; the packages are moved to OUT-DIR.
packaged() {
    local dir=$1 generator=$2
    shift 2
    rm -rf "$dir/packages"
    quietly configure "$dir" -DCMAKE_BUILD_TYPE=Release -DCAMDATA_BUILD_TESTS=OFF "$@"
    quietly build "$dir"
    (cd "$dir" && quietly cpack -G "$generator")
    mv "$dir"/packages/*.* "$out/"
}

step "Debian packages" packaged "${CAMDATA_PACKAGE_DIR:-$CAMDATA_ROOT/build-package}" DEB \
    -DCMAKE_INSTALL_PREFIX=/usr -DCAMDATA_DEBIAN_DOCS=ON \
    -DCAMDATA_INSTALL_PYTHONDIR:STRING=lib/python3/dist-packages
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

# lintian: no errors, and no warning but those left on purpose
# (docs/releases.md: lines "- `tag`: reason" under "Warnings left on purpose").
lint() {
    local allowed report unexpected
    allowed=$(sed -n '/^#* *Warnings left on purpose/,/^#/s/^- `\([a-z0-9-]*\)`.*/\1/p' \
        "$CAMDATA_ROOT/docs/releases.md")
    report=$(lintian --tag-display-limit 0 "$out"/*.deb 2>&1 | grep -v 'running with root privileges') || true
    echo "$report"
    if grep -q '^E: ' <<<"$report"; then
        echo "package.sh: lintian reports errors" >&2
        return 1
    fi
    unexpected=$(sed -n 's/^W: [^:]*: \([a-z0-9-]*\).*/\1/p' <<<"$report" | sort -u |
        grep -vxF -f <(echo "$allowed") || true)
    if [ -n "$unexpected" ]; then
        echo "package.sh: lintian warnings that docs/releases.md does not list: $unexpected" >&2
        return 1
    fi
}
step "lintian" lint
ls -l "$out"

#!/usr/bin/env bash
# scripts/release.sh: makes the release of the project's version in dist/.
#
# From the committed tree only: the source archive is made first (git
# archive), and everything after is made from it, unpacked in
# build-release/, so that what is released is what the archive holds. There
# the whole test command runs (natively, under 32-bit and 64-bit Wine), then
# scripts/package.sh makes the four Debian packages (lintian-checked), the
# two Windows archives and the wheel, and tests/release/run.sh installs and
# uses each as a user would. Only then does anything move into dist/, and
# dist/SHA256SUMS is written anew for every file there.
#
# Refuses, before it makes anything, when the tree has changes that are not
# committed, when CHANGELOG.md has no entry "## VERSION (YYYY-MM-DD)", when
# dist/ already holds this version, and when the Windows toolchains or Wine
# are missing (scripts/install-deps.sh installs them).
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
cd "$CAMDATA_ROOT"

refuse() {
    echo "release.sh: $*" >&2
    exit 1
}

version=$(sed -n 's/^project(camdata VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || refuse "no version in CMakeLists.txt's project()"
dist=${CAMDATA_DIST_DIR:-$CAMDATA_ROOT/dist}

top=$(git rev-parse --show-toplevel 2>/dev/null) || true
[ -n "$top" ] && [ "$(cd "$top" && pwd -P)" = "$(pwd -P)" ] ||
    refuse "not a git clone: a release is made from a committed tree"
changes=$(git status --porcelain --untracked-files=normal)
[ -z "$changes" ] ||
    refuse "the tree has changes that are not committed; commit or stash them first:"$'\n'"$changes"
grep -Eq "^## ${version//./\\.} \([0-9]{4}-[0-9]{2}-[0-9]{2}\)$" CHANGELOG.md ||
    refuse "CHANGELOG.md has no entry for $version: add \"## $version (YYYY-MM-DD)\" above what it releases"
if [ -e "$dist/camdata-$version.tar.gz" ] || [ -n "$(ls "$dist"/*"$version"* 2>/dev/null)" ]; then
    refuse "$version is released already ($dist holds its files): raise the version in CMakeLists.txt"
fi
missing=()
for tool in i686-w64-mingw32-g++-posix x86_64-w64-mingw32-g++-posix wine llvm-dlltool-14 lld-link \
            lintian debootstrap abidiff; do
    command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
[ ${#missing[@]} -eq 0 ] ||
    refuse "missing ${missing[*]}: the release builds and tests every platform; run scripts/install-deps.sh"

work=$CAMDATA_ROOT/build-release
rm -rf "$work"
mkdir -p "$work/out"
step "source archive" git archive --format=tar.gz --prefix="camdata-$version/" \
    -o "$work/out/camdata-$version.tar.gz" HEAD
tar -xzf "$work/out/camdata-$version.tar.gz" -C "$work"
tree=$work/camdata-$version

# In the unpacked tree, with build folders of its own.
export CAMDATA_TEST_DIR=$tree/build-test CAMDATA_WIN_DIR=$tree/build-win CAMDATA_WIN64_DIR=$tree/build-win64
step "the test command, from the source archive" "$tree/scripts/test.sh"
step "packages, archives, wheel" "$tree/scripts/package.sh" "$work/packages"
mv "$work"/packages/* "$work/out/"
step "the release as a user installs it" "$tree/tests/release/run.sh" "$work/out"

# dist/ gains the files whole, then SHA256SUMS covers every file it holds.
mkdir -p "$dist"
mv "$work"/out/* "$dist/"
(cd "$dist" && find . -maxdepth 1 -type f ! -name 'SHA256SUMS*' -printf '%P\n' | sort |
    xargs sha256sum -- >SHA256SUMS.new && mv SHA256SUMS.new SHA256SUMS)
echo "release.sh: camdata $version in $dist:"
(cd "$dist" && grep -F -- "$version" SHA256SUMS)

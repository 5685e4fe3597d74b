#!/usr/bin/env bash
# scripts/release.sh: makes the release of the project's version in dist/.
# scripts/release.sh --cut VERSION [--date YYYY-MM-DD]: prepares one.
#
# One version names one tree. Changes gather in CHANGELOG.md under
# "## Unreleased"; --cut moves them under "## VERSION (DATE)" (today, UTC,
# unless --date says otherwise) and raises the version in CMakeLists.txt,
# the public header and the Python package, leaving the change for review
# and commit ("Release VERSION"); then release.sh without arguments makes
# it. Each release made is recorded in docs/releases.md ("Released
# versions": the version, its date, the sum of its tree and of its source
# archive), which is committed after it.
#
# From the committed tree only: the source archive is made first (git
# archive), and everything after is made from it, unpacked in
# build-release/, so that what is released is what the archive holds. There
# the whole test command runs (natively, under 32-bit and 64-bit Wine), then
# scripts/package.sh makes the Debian packages (lintian- and
# hardening-checked), the two Windows archives and the wheel, and
# tests/release/run.sh installs and uses each as a user would. Only then does
# anything move into dist/, and dist/SHA256SUMS is written anew for every
# file there. build-release/ is removed after a release (it grows to a few
# GB); after a failure it is kept for a look, and its size is said.
#
# Refuses, changing nothing and before it makes anything: a tree with
# changes that are not committed; CHANGELOG.md's "Unreleased" section with
# entries; a version in the header or the Python package other than
# CMakeLists.txt's; a newest changelog entry other than "## VERSION (DATE)";
# a version recorded as released for another tree; a version that dist/
# holds already; missing Windows toolchains, Wine or packaging tools
# (scripts/install-deps.sh installs them).
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
cd "$CAMDATA_ROOT"

refuse() {
    echo "release.sh: $*" >&2
    exit 1
}

top=$(git rev-parse --show-toplevel 2>/dev/null) || true
[ -n "$top" ] && [ "$(cd "$top" && pwd -P)" = "$(pwd -P)" ] ||
    refuse "not a git clone: a release is made from a committed tree"
changes=$(git status --porcelain --untracked-files=normal)
[ -z "$changes" ] ||
    refuse "the tree has changes that are not committed; commit or stash them first:"$'\n'"$changes"

# The places that name the version, each as X.Y.Z.
cmake_version() { sed -n 's/^project(camdata VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt; }
header_version() {
    local part
    for part in MAJOR MINOR PATCH; do
        sed -n "s/^#define CAMDATA_VERSION_$part \\([0-9]*\\)$/\\1/p" include/camdata/camdata.h
    done | paste -sd.
}
python_version() { sed -n 's/^__version__ = "\([0-9.]*\)"$/\1/p' python/camdata/_version.py; }
# The lines of CHANGELOG.md's Unreleased section that are not blank.
unreleased() { awk '/^## / { on = ($0 == "## Unreleased"); next } on && NF' CHANGELOG.md; }
# The newest released version of CHANGELOG.md, from "## X.Y.Z (YYYY-MM-DD)".
changelog_version() {
    sed -n 's/^## \([0-9]*\.[0-9]*\.[0-9]*\) ([0-9]\{4\}-[0-9]\{2\}-[0-9]\{2\})$/\1/p' CHANGELOG.md |
        head -n 1
}
# The record of releases made: lines "- `X.Y.Z` (DATE): tree `SUM`, ..." of
# docs/releases.md.
record=docs/releases.md
recorded_tree() {
    sed -n "s/^- \`${1//./\\.}\` ([0-9-]*): tree \`\\([0-9a-f]*\\)\`.*/\\1/p" "$record" | head -n 1
}
# The sum of the committed tree: every file's mode, blob and path, the
# record's own lines left out (they are written after the release).
tree_sum() {
    { git ls-tree -r HEAD | grep -v $'\t'"$record"'$'
      git show "HEAD:$record" | grep -v '^- `[0-9]*\.[0-9]*\.[0-9]*` '; } | sha256sum | cut -c1-64
}

version=$(cmake_version)
[ -n "$version" ] || refuse "no version in CMakeLists.txt's project()"
unreleased_entries=$(unreleased)

# ---- --cut VERSION: the changelog and the version moved, not committed ------
if [ "${1:-}" = --cut ]; then
    next=${2:-}
    date=$(date -u +%Y-%m-%d)
    [ "${3:-}" = --date ] && date=${4:-}
    [[ $next =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || refuse "--cut takes a version X.Y.Z, not '$next'"
    [[ $date =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}$ ]] || refuse "--date takes YYYY-MM-DD, not '$date'"
    [ "$next" != "$version" ] && [ "$(printf '%s\n%s\n' "$version" "$next" | sort -V | tail -n 1)" = "$next" ] ||
        refuse "$next is not above the tree's version, $version"
    [ -n "$unreleased_entries" ] ||
        refuse "CHANGELOG.md's Unreleased section is empty: nothing to release as $next"
    [ -z "$(recorded_tree "$next")" ] || refuse "$next is recorded as released already ($record)"
    IFS=. read -r major minor patch <<<"$next"
    sed -i "s/^## Unreleased\$/## Unreleased\\n\\n## $next ($date)/" CHANGELOG.md
    sed -i "s/^project(camdata VERSION [0-9.]*/project(camdata VERSION $next/" CMakeLists.txt
    sed -i -e "s/^#define CAMDATA_VERSION_MAJOR [0-9]*$/#define CAMDATA_VERSION_MAJOR $major/" \
           -e "s/^#define CAMDATA_VERSION_MINOR [0-9]*$/#define CAMDATA_VERSION_MINOR $minor/" \
           -e "s/^#define CAMDATA_VERSION_PATCH [0-9]*$/#define CAMDATA_VERSION_PATCH $patch/" \
        include/camdata/camdata.h
    sed -i "s/^__version__ = \"[0-9.]*\"$/__version__ = \"$next\"/" python/camdata/_version.py
    sed -i -e "s/^VERSION_MAJOR = [0-9]*$/VERSION_MAJOR = $major/" \
           -e "s/^VERSION_MINOR = [0-9]*$/VERSION_MINOR = $minor/" \
           -e "s/^VERSION_PATCH = [0-9]*$/VERSION_PATCH = $patch/" python/camdata/codes.py
    [ "$(cmake_version)" = "$next" ] && [ "$(header_version)" = "$next" ] &&
        [ "$(python_version)" = "$next" ] && [ "$(changelog_version)" = "$next" ] ||
        refuse "the version did not move everywhere; see git diff"
    echo "release.sh: cut $next ($date): CHANGELOG.md's Unreleased entries are under \"## $next ($date)\","
    echo "and CMakeLists.txt, include/camdata/camdata.h and python/camdata/ say $next."
    echo "Review git diff, commit it (\"Release $next\"), then run scripts/release.sh."
    exit 0
fi
[ $# -eq 0 ] || refuse "usage: release.sh [--cut VERSION [--date YYYY-MM-DD]]"

# ---- The refusals ---------------------------------------------------------------
[ -z "$unreleased_entries" ] ||
    refuse "CHANGELOG.md's Unreleased section holds entries, which no version names yet:" \
           "cut a release first (scripts/release.sh --cut X.Y.Z):"$'\n'"$unreleased_entries"
[ "$(header_version)" = "$version" ] ||
    refuse "include/camdata/camdata.h says version $(header_version), CMakeLists.txt $version"
[ "$(python_version)" = "$version" ] ||
    refuse "python/camdata/_version.py says version $(python_version), CMakeLists.txt $version"
[ "$(changelog_version)" = "$version" ] ||
    refuse "CHANGELOG.md's newest version is '$(changelog_version)', CMakeLists.txt's $version:" \
           "the release needs \"## $version (YYYY-MM-DD)\" as the newest entry"
sum=$(tree_sum)
kept=$(recorded_tree "$version")
[ -z "$kept" ] || [ "$kept" = "$sum" ] ||
    refuse "$version is released already, from another tree ($record: tree $kept; this tree is" \
           "$sum): raise the version (scripts/release.sh --cut)"
dist=${CAMDATA_DIST_DIR:-$CAMDATA_ROOT/dist}
if [ -e "$dist/camdata-$version.tar.gz" ] || [ -n "$(ls "$dist"/*"$version"* 2>/dev/null)" ]; then
    refuse "$version is released already ($dist holds its files): raise the version in CMakeLists.txt"
fi
missing=()
for tool in i686-w64-mingw32-g++-posix x86_64-w64-mingw32-g++-posix wine llvm-dlltool-14 lld-link \
            lintian hardening-check debootstrap abidiff; do
    command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
[ ${#missing[@]} -eq 0 ] ||
    refuse "missing ${missing[*]}: the release builds and tests every platform; run scripts/install-deps.sh"

# ---- The release ------------------------------------------------------------------
work=$CAMDATA_ROOT/build-release
rm -rf "$work"
mkdir -p "$work/out"
kept_after_failure() {
    [ -d "$work" ] && echo "release.sh: failed; $work is kept for a look ($(du -sh "$work" | cut -f1));" \
        "remove it when done" >&2
}
trap kept_after_failure EXIT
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
size=$(du -sh "$work" | cut -f1)
rm -rf "$work"
trap - EXIT
echo "release.sh: removed build-release/ ($size)"

# The record, for the next release.sh to know this version's tree.
source_sum=$(sha256sum "$dist/camdata-$version.tar.gz" | cut -c1-64)
line="- \`$version\` ($(sed -n "s/^## ${version//./\\.} (\\(.*\\))$/\\1/p" CHANGELOG.md)): tree \`$sum\`,"
line+=" \`camdata-$version.tar.gz\` \`$source_sum\`"
if [ -z "$kept" ]; then
    sed -i "/^## Released versions$/,/^## /{/^<!-- releases -->$/a $line
}" "$record"
    echo "release.sh: recorded in $record; commit it (\"Record release $version\"):"
    echo "$line"
fi
echo "release.sh: camdata $version in $dist:"
(cd "$dist" && grep -F -- "$version" SHA256SUMS)

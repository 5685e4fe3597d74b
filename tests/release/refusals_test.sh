#!/usr/bin/env bash
# tests/release/refusals_test.sh: scripts/release.sh --cut prepares a release
# (the changelog's Unreleased entries under the version, the version raised
# everywhere), and scripts/release.sh refuses, saying why and changing
# nothing (the tree and dist/ as they were, no build-release/), each tree
# that is not one version's own: uncommitted changes, Unreleased entries,
# a header or changelog with another version, a version recorded for
# another tree or held in dist/, and a machine without the Windows
# toolchains. Each case runs in a clone of this repository's committed
# tree; none gets as far as building (a few seconds in all). Exits 77 (a
# skip) outside a git clone, e.g. in an unpacked source archive.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# A clone's own top, not a tree unpacked inside another clone.
top=$(git -C "$root" rev-parse --show-toplevel 2>/dev/null) || true
if [ -z "$top" ] || [ "$(cd "$top" && pwd -P)" != "$(cd "$root" && pwd -P)" ]; then
    echo "not a git clone: skipped"
    exit 77
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/camdata-refusals.XXXXXX")
trap 'rm -rf "$work"' EXIT
version=$(sed -n 's/^project(camdata VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
IFS=. read -r major minor _ <<<"$version"
next=$major.$((minor + 1)).0
failures=0

# A PATH with every program of the system but the Windows compilers and
# Wine: release.sh run with it passes every check of the tree and stops at
# the tools, before it builds anything.
mkdir -p "$work/bin"
for program in /usr/local/bin/* /usr/bin/* /bin/*; do
    case $(basename "$program") in
        *mingw32*|wine*) ;;
        *) [ -e "$work/bin/$(basename "$program")" ] || ln -s "$program" "$work/bin/" ;;
    esac
done
no_toolchains=PATH=$work/bin

commit() { git -C "$1" -c user.name=test -c user.email=test@localhost commit -q -a -m "$2" --allow-empty; }

# cut NAME: a clone of HEAD with an Unreleased entry, cut as $next
# (2027-01-02) and committed: a tree that release.sh takes.
cut() {
    local dir=$work/$1
    git clone -q --shared "$root" "$dir"
    sed -i '0,/^## Unreleased$/s//&\n\n- An entry of the refusals test./' "$dir/CHANGELOG.md"
    commit "$dir" "an unreleased entry"
    bash "$dir/scripts/release.sh" --cut "$next" --date 2027-01-02 >"$work/$1.cut" 2>&1 ||
        { cat "$work/$1.cut"; return 1; }
    commit "$dir" "Release $next"
    echo "$dir"
}

# The cut itself: every place names $next, the entries moved under it.
dir=$(cut cut)
for place in "CMakeLists.txt:project(camdata VERSION $next LANGUAGES" \
             "include/camdata/camdata.h:#define CAMDATA_VERSION_MINOR $((minor + 1))" \
             "python/camdata/_version.py:__version__ = \"$next\"" \
             "python/camdata/codes.py:VERSION_MINOR = $((minor + 1))"; do
    grep -qF "${place#*:}" "$dir/${place%%:*}" ||
        { echo "NOT CUT: ${place%%:*} does not say ${place#*:}"; failures=$((failures + 1)); }
done
expected=$(printf '## Unreleased\n\n## %s (2027-01-02)\n\n- An entry of the refusals test.' "$next")
if [ "$(grep -m 1 -A 4 '^## Unreleased$' "$dir/CHANGELOG.md")" = "$expected" ]; then
    echo "cut: $next moved the Unreleased entries under \"## $next (2027-01-02)\" and raised the version"
else
    echo "NOT CUT AS IT SHOULD BE: CHANGELOG.md begins"
    grep -m 1 -A 6 '^## Unreleased$' "$dir/CHANGELOG.md"
    failures=$((failures + 1))
fi

# expect NAME DIR MESSAGE [ARGUMENTS...] [-- ENV...]: release.sh in DIR
# exits 1 with MESSAGE, and the tree, dist/ and build-release/ are as before.
expect() {
    local name=$1 dir=$2 message=$3 before after tree_before tree_after status=0
    shift 3
    local arguments=() environment=()
    while [ $# -gt 0 ] && [ "$1" != -- ]; do arguments+=("$1"); shift; done
    [ $# -gt 0 ] && shift && environment=("$@")
    before=$(ls -A "$dir/dist" 2>/dev/null || true)
    tree_before=$(git -C "$dir" status --porcelain --untracked-files=all; git -C "$dir" diff)
    env "${environment[@]}" bash "$dir/scripts/release.sh" "${arguments[@]}" >"$work/$name.out" 2>&1 ||
        status=$?
    after=$(ls -A "$dir/dist" 2>/dev/null || true)
    tree_after=$(git -C "$dir" status --porcelain --untracked-files=all; git -C "$dir" diff)
    if [ "$status" -eq 1 ] && grep -qF -- "$message" "$work/$name.out" && [ "$before" = "$after" ] &&
       [ "$tree_before" = "$tree_after" ] && [ ! -e "$dir/build-release" ]; then
        echo "refused, $name: $(head -n 1 "$work/$name.out")"
    else
        echo "NOT REFUSED AS IT SHOULD BE, $name (status $status):"
        cat "$work/$name.out"
        failures=$((failures + 1))
    fi
}

# change DIR SED-SCRIPT FILE: FILE of DIR changed and committed.
change() {
    sed -i "$2" "$1/$3"
    commit "$1" "$3 changed"
}

# The cut tree itself passes every check up to the tools.
expect "a cut tree, no Windows toolchains" "$dir" "missing i686-w64-mingw32-g++-posix" -- "$no_toolchains"

# name                        tree and how it is spoiled                        message
dir=$(cut dirty)              && echo change >>"$dir/README.md"
expect "uncommitted changes"  "$dir" "changes that are not committed" -- "$no_toolchains"

dir=$(cut unreleased)         && change "$dir" '0,/^## Unreleased$/s//&\n\n- Another entry./' CHANGELOG.md
expect "Unreleased entries"   "$dir" "Unreleased section holds entries" -- "$no_toolchains"

dir=$(cut header)             && change "$dir" "s/^#define CAMDATA_VERSION_PATCH 0$/#define CAMDATA_VERSION_PATCH 7/" include/camdata/camdata.h
expect "header's version"     "$dir" "include/camdata/camdata.h says version $major.$((minor + 1)).7" -- "$no_toolchains"

dir=$(cut changelog)          && change "$dir" "s/^## $next (2027-01-02)$/## $major.$((minor + 1)).9 (2027-01-02)/" CHANGELOG.md
expect "changelog's version"  "$dir" "CHANGELOG.md's newest version is '$major.$((minor + 1)).9'" -- "$no_toolchains"

dir=$(cut recorded)           && change "$dir" "/^<!-- releases -->$/a - \`$next\` (2027-01-02): tree \`$(printf '0%.0s' {1..64})\`, \`camdata-$next.tar.gz\` \`0\`" docs/releases.md
expect "released for another tree" "$dir" "$next is released already, from another tree" -- "$no_toolchains"

dir=$(cut in-dist)            && mkdir -p "$dir/dist" && echo earlier >"$dir/dist/camdata-$next.tar.gz"
expect "held in dist"         "$dir" "$next is released already" -- "$no_toolchains"

# --cut refuses too: nothing unreleased, a version not above the tree's.
dir=$(cut cut-again)
expect "cut, nothing unreleased" "$dir" "Unreleased section is empty" --cut "$major.$((minor + 2)).0"
expect "cut, version not above"  "$dir" "is not above the tree's version" --cut "$version"

[ "$failures" -eq 0 ] || exit 1
echo "release.sh cuts a release, and refuses each of the nine cases"

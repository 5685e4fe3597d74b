#!/usr/bin/env bash
# tests/release/refusals_test.sh: scripts/release.sh refuses, saying why and
# leaving dist/ as it was, on a tree with uncommitted changes, on a version
# without a CHANGELOG.md entry, on a version that dist/ already holds, and
# without the Windows toolchains. Each case runs in a clone of this
# repository's committed tree; none gets as far as building. Exits 77 (a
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
failures=0

# clone NAME CHANGELOG-ENTRY(yes|no): a clone of HEAD, its changelog with or
# without the version's entry, committed.
clone() {
    local dir=$work/$1
    git clone -q --shared "$root" "$dir"
    sed -i "/^## ${version//./\\.} (/d" "$dir/CHANGELOG.md"
    if [ "$2" = yes ]; then
        sed -i "0,/^## /s//## $version (2026-12-26)\n\n&/" "$dir/CHANGELOG.md"
    fi
    git -C "$dir" -c user.name=test -c user.email=test@localhost commit -q -a -m changelog --allow-empty
    echo "$dir"
}

# expect NAME DIR MESSAGE [ENV...]: release.sh in DIR exits 1 with MESSAGE,
# and dist/ holds what it held before.
expect() {
    local name=$1 dir=$2 message=$3 before after status=0
    shift 3
    before=$(ls -A "$dir/dist" 2>/dev/null || true)
    env "$@" bash "$dir/scripts/release.sh" >"$work/$name.out" 2>&1 || status=$?
    after=$(ls -A "$dir/dist" 2>/dev/null || true)
    if [ "$status" -eq 1 ] && grep -qF "$message" "$work/$name.out" && [ "$before" = "$after" ] &&
       [ ! -e "$dir/build-release" ]; then
        echo "refused, $name: $(head -n 1 "$work/$name.out")"
    else
        echo "NOT REFUSED AS IT SHOULD BE, $name (status $status, dist/ before: '$before', after: '$after'):"
        cat "$work/$name.out"
        failures=$((failures + 1))
    fi
}

dir=$(clone dirty yes)
echo change >>"$dir/README.md"
expect "uncommitted changes" "$dir" "changes that are not committed"

dir=$(clone unlisted no)
expect "no changelog entry" "$dir" "CHANGELOG.md has no entry for $version"

dir=$(clone released yes)
mkdir -p "$dir/dist" && echo earlier >"$dir/dist/camdata-$version.tar.gz"
expect "released already" "$dir" "$version is released already"

# Every program of the system but the Windows compilers and Wine.
dir=$(clone toolchains yes)
mkdir -p "$work/bin"
for program in /usr/local/bin/* /usr/bin/* /bin/*; do
    case $(basename "$program") in
        *mingw32*|wine*) ;;
        *) [ -e "$work/bin/$(basename "$program")" ] || ln -s "$program" "$work/bin/" ;;
    esac
done
expect "no Windows toolchains" "$dir" "missing i686-w64-mingw32-g++-posix" PATH="$work/bin"

[ "$failures" -eq 0 ] || exit 1
echo "release.sh refuses each of the four cases"

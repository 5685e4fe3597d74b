#!/usr/bin/env bash
# tests/docs/commands_test.sh BUILD-DIR: the commands that README.md and
# python/README.md give a user after a build, taken from the documents
# themselves and run as written, with two folders put in their place: the
# build folder (`build` in the documents) is BUILD-DIR, and the install
# prefix /opt/camdata is a temporary folder. A command that a document no
# longer holds fails the test, so that document and test change together.
# A few seconds: nothing is built but the README's C host.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$(cd "${1:?usage: commands_test.sh BUILD-DIR}" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/camdata-doc-commands.XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/opt/camdata
failures=0

# documented FILE START: the command of FILE (an indented block line, with
# its continuation lines) that begins with START, as the user types it.
documented() {
    awk -v start="$2" '
        function strip(line) { sub(/^    /, "", line); return line }
        !on && substr(strip($0), 1, length(start)) == start { on = 1 }
        on { line = strip($0); printf "%s\n", line; if (line !~ /\\$/) exit }' "$root/$1"
}

# run NAME FILE START [CHECK]: the documented command run in a shell after
# $setup (the folder it runs in, what an earlier line exported), the
# folders put in place; CHECK (a shell test, its output in $out) must hold.
run() {
    local name=$1 file=$2 start=$3 check=${4:-true} command status=0
    command=$(documented "$file" "$start")
    if [ -z "$command" ]; then
        echo "NOT DOCUMENTED ANY MORE, $name: $file has no command beginning \"$start\""
        failures=$((failures + 1))
        return
    fi
    command=$(sed -e "s|/opt/camdata|$prefix|g" -e "s|\\([ =]\\)build/|\\1$build/|g" \
                  -e "s|\\([ =]\\)build\\( \\)|\\1$build\\2|g" <<<"$command")
    out=$(env -u PYTHONPATH -u CAMDATA_LIBRARY -u PKG_CONFIG_PATH bash -c "$setup $command" 2>&1) ||
        status=$?
    if [ "$status" -eq 0 ] && (eval "$check"); then
        echo "ran, $name ($file): $(head -n 1 <<<"$command")"
    else
        echo "FAILED, $name ($file, status $status): $command"
        echo "$out" | tail -n 20
        failures=$((failures + 1))
    fi
}

mkdir -p "$work/host"
awk '/^```c$/ { on = 1; next } on && /^```/ { exit } on { print }' "$root/README.md" >"$work/host/host.c"

# The install, from the test's build (as the README's `build/`).
setup="cd '$root';"
run "install"        README.md        "cmake --install build --prefix /opt/camdata" \
    '[ -f "$prefix/include/camdata/camdata.h" ]'
# The README's C host against the install, with pkg-config, in the host's folder.
setup="cd '$work/host'; export PKG_CONFIG_PATH=$prefix/lib/pkgconfig;"
run "C host, pkg-config" README.md    'cc host.c $(pkg-config --cflags --libs camdata)' \
    '[ -x "$work/host/a.out" ] && env -u LD_LIBRARY_PATH "$work/host/a.out" | grep -q "Model K10"'
grep -qxF "    export PKG_CONFIG_PATH=/opt/camdata/lib/pkgconfig" "$root/README.md" ||
    { echo "NOT DOCUMENTED ANY MORE: README.md's PKG_CONFIG_PATH"; failures=$((failures + 1)); }
# Python: the installed package from the /opt prefix, and from the tree.
setup="cd '$work';"
run "Python, /opt"   python/README.md 'PYTHONPATH=$(ls -d /opt/camdata/lib/python3*/*-packages' \
    'grep -q "Model K10" <<<"$out"'
setup="cd '$root';"
run "Python, tree"   python/README.md 'PYTHONPATH=python CAMDATA_LIBRARY=build/lib/libcamdata.so.0' \
    'grep -q "257" <<<"$out"'

[ "$failures" -eq 0 ] || exit 1
echo "the documents' commands ran as written"

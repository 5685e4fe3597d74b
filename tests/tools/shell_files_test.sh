#!/usr/bin/env bash
# tests/tools/shell_files_test.sh INSPECTOR MAN-PAGE COMPLETION: the manual
# page and the bash completion against the inspector's own help. Every
# subcommand that `camdata --help` lists, and every option that its
# `--help` lists, is on the page and completes; misspelt and unknown words
# complete to nothing; the page renders without warnings.
set -euo pipefail

inspector=$1
page=$2
completion=$3
failures=0

fail() {
    echo "shell_files_test: $*" >&2
    failures=$((failures + 1))
}

# shellcheck source=/dev/null
source "$completion"

# complete WORD...: what the completion offers for the last word, sorted,
# on one line.
complete_words() {
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    COMPREPLY=()
    _camdata
    printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//'
}

expect_completion() {
    local expected=$1
    shift
    local got
    got=$(complete_words "$@")
    [ "$got" = "$expected" ] || fail "completion of '$*': got '$got', expected '$expected'"
}

# The man page as text, its dashes plain.
page_text=$(sed 's/\\-/-/g; s/\\(aq/'"'"'/g' "$page")

subcommands=$("$inspector" --help | sed -n '/^subcommands:/,/^$/s/^  \([a-z]*\) .*/\1/p')
[ -n "$subcommands" ] || fail "no subcommands in camdata --help"
for name in $subcommands; do
    grep -q "^\.SS \"$name\"$" <<<"$page_text" || fail "the page has no section for $name"
    # A build without the test camera lists serve and record to say so,
    # and does not complete them.
    if "$inspector" --help | grep -q "^  $name  *(not in this build"; then
        ! "$inspector" "$name" --help >/dev/null 2>&1 || fail "$name is said absent but runs"
        got=$(complete_words camdata "$name")
        [[ " $got " != *" $name "* ]] || fail "completion of '$name': got '$got' for an absent one"
        continue
    fi
    got=$(complete_words camdata "$name")
    [[ " $got " == *" $name "* ]] || fail "completion of '$name': got '$got'"
    # The options that the subcommand's help lists.
    options=$("$inspector" "$name" --help | grep -o -- '--[a-z][a-z-]*' | sort -u)
    for option in $options; do
        grep -q -- "$option" <<<"$page_text" || fail "the page does not name $name $option"
        # Just the option; where other options begin with its name
        # (--usb, --usb-id), those as well and nothing else.
        got=$(complete_words camdata "$name" "$option")
        if [ "$got" != "$option" ]; then
            [[ " $got " == *" $option "* ]] || fail "completion of '$name $option': got '$got'"
            for word in $got; do
                [[ $word == "$option"* ]] || fail "completion of '$name $option': got '$got'"
            done
        fi
    done
    all=$(complete_words camdata "$name" --)
    [ "$all" = "$(tr '\n' ' ' <<<"$options" | sed 's/ $//')" ] ||
        fail "completion of '$name --': got '$all', expected '$options'"
done

# Cases: expected completion, then the words.
expect_completion "models" camdata mo
expect_completion "prop props" camdata pr
expect_completion "--help --version" camdata --
expect_completion "-V" camdata -V
expect_completion "prop props" camdata help pr
expect_completion "" camdata help prop x
expect_completion "--context" camdata prop "Model K10" 0xD00A --con
expect_completion "" camdata prop "Model K10" 0xD00A --context ""
expect_completion "" camdata modles --
expect_completion "" camdata models --bogus
expect_completion "" camdata zz

# connect completes file names; serve --files folders.
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
mkdir "$folder/cards"
touch "$folder/k40.camera"
expect_completion "$folder/cards $folder/k40.camera" camdata connect "$folder/"
if grep -q "serve)" "$completion"; then
    expect_completion "$folder/cards" camdata serve --files "$folder/"
    expect_completion "--model" camdata serve --mod
    expect_completion "--event-wait" camdata record --ev
    expect_completion "" camdata record --out ""
fi

# The page renders, and groff finds nothing to warn about.
warnings=$(LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z "$page" 2>&1 || true)
[ -z "$warnings" ] || fail "groff warns: $warnings"

[ "$failures" -eq 0 ] || { echo "shell_files_test: $failures failures" >&2; exit 1; }
echo "shell_files_test: passed"

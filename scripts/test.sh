#!/usr/bin/env bash
# scripts/test.sh: the whole test suite, natively and cross-built for 32-bit
# and 64-bit Windows under Wine. Installs the toolchain packages that are
# missing first (scripts/install-deps.sh says which), then configures,
# builds and runs ctest in build-test/ (native), build-win/ (32-bit Windows,
# in a win32 Wine prefix) and build-win64/ (64-bit Windows, in a win64
# prefix), and installs each build into a temporary prefix to build and run
# a host against it (tests/install/run.sh). Each suite writes every answer
# of its library to answers.txt (module_answer_dump); the three files must
# be byte-identical. Exits non-zero when anything fails; every suite runs
# either way.
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

native() {
    step "native: configure" configure "$CAMDATA_TEST_DIR" -DCAMDATA_BUILD_TESTS=ON &&
    step "native: build" build "$CAMDATA_TEST_DIR" &&
    step "native: tests" run_ctest "$CAMDATA_TEST_DIR" &&
    step "native: install, build a host both ways" "$CAMDATA_ROOT/tests/install/run.sh" "$CAMDATA_TEST_DIR"
}

# windows NAME DIR TOOLCHAIN-FILE: a cross build's suite under Wine.
windows() {
    local name=$1 dir=$2 toolchain=$3
    step "$name: configure" configure "$dir" -DCAMDATA_BUILD_TESTS=ON \
        -DCMAKE_TOOLCHAIN_FILE="$CAMDATA_ROOT/cmake/$toolchain" &&
    step "$name: build" build "$dir" &&
    step "$name: Wine prefix" "$CAMDATA_ROOT/scripts/wine-prefix.sh" "$dir" &&
    step "$name: tests under Wine" run_ctest "$dir" &&
    step "$name: install, build a host both ways" "$CAMDATA_ROOT/tests/install/run.sh" "$dir"
}

# same_answers DIR...: the answers.txt of each build folder, byte for byte
# the same as the first one's.
same_answers() {
    local first=$1/answers.txt dir status=0
    for dir in "${@:2}"; do
        if ! cmp "$first" "$dir/answers.txt"; then
            diff "$first" "$dir/answers.txt" | head -n 20 | cut -c 1-300
            status=1
        fi
    done
    [ "$status" -eq 0 ] && echo "$(wc -l <"$first") lines, the same in $*"
    return "$status"
}

started=$SECONDS
step "install missing packages" "$CAMDATA_ROOT/scripts/install-deps.sh"
failed=()
native || failed+=(native)
windows windows "$CAMDATA_WIN_DIR" toolchain-mingw32.cmake || failed+=(windows)
windows windows64 "$CAMDATA_WIN64_DIR" toolchain-mingw64.cmake || failed+=(windows64)
if [ ${#failed[@]} -eq 0 ]; then
    step "the same answers natively, on 32-bit and on 64-bit Windows" \
        same_answers "$CAMDATA_TEST_DIR" "$CAMDATA_WIN_DIR" "$CAMDATA_WIN64_DIR" || failed+=(answers)
fi

if [ ${#failed[@]} -ne 0 ]; then
    echo "test.sh: FAILED: ${failed[*]} ($((SECONDS - started)) s)"
    exit 1
fi
echo "test.sh: every suite passed, natively and under 32-bit and 64-bit Wine ($((SECONDS - started)) s)"

#!/usr/bin/env bash
# scripts/test.sh: the whole test suite, natively and cross-built for 32-bit
# Windows under Wine. Installs the toolchain packages that are missing first
# (scripts/install-deps.sh says which), then configures, builds and runs
# ctest in build-test/ (native) and build-win/ (Windows), and installs each
# build into a temporary prefix to build and run a host against it
# (tests/install/run.sh). Exits non-zero when anything fails; both suites
# run either way.
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

native() {
    step "native: configure" configure "$CAMDATA_TEST_DIR" &&
    step "native: build" build "$CAMDATA_TEST_DIR" &&
    step "native: tests" run_ctest "$CAMDATA_TEST_DIR" &&
    step "native: install, build a host both ways" "$CAMDATA_ROOT/tests/install/run.sh" "$CAMDATA_TEST_DIR"
}

windows() {
    step "windows: configure" configure "$CAMDATA_WIN_DIR" \
        -DCMAKE_TOOLCHAIN_FILE="$CAMDATA_ROOT/cmake/toolchain-mingw32.cmake" &&
    step "windows: build" build "$CAMDATA_WIN_DIR" &&
    step "windows: Wine prefix" "$CAMDATA_ROOT/scripts/wine-prefix.sh" "$CAMDATA_WIN_DIR" &&
    step "windows: tests under Wine" run_ctest "$CAMDATA_WIN_DIR" &&
    step "windows: install, build a host both ways" "$CAMDATA_ROOT/tests/install/run.sh" "$CAMDATA_WIN_DIR"
}

started=$SECONDS
step "install missing packages" "$CAMDATA_ROOT/scripts/install-deps.sh"
failed=()
native || failed+=(native)
windows || failed+=(windows)

if [ ${#failed[@]} -ne 0 ]; then
    echo "test.sh: FAILED: ${failed[*]} ($((SECONDS - started)) s)"
    exit 1
fi
echo "test.sh: every suite passed, natively and under Wine ($((SECONDS - started)) s)"

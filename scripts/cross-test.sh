#!/usr/bin/env bash
# scripts/cross-test.sh [ARCH...]: the library, the inspector, the simulated
# camera and their tests cross-built for 64-bit ARM, 32-bit ARM and IBM Z
# (aarch64, armhf, s390x: all three unless told) with Debian's cross
# compilers, run by ctest under qemu-user, and each build's answers.txt
# compared byte for byte with the native one (build-test/answers.txt, made
# again first from the native build's answer dump). Installs the cross packages that are missing
# first (scripts/install-deps.sh --cross). Each build has its folder
# build-ARCH/ (or $CAMDATA_CROSS_DIR/ARCH). The test camera is built for
# aarch64, whose libjpeg, libexif and stb install through multiarch (its
# tests run natively built gphoto2 against the emulated camera over
# loopback; without USB, as umockdev is not installed for arm64), and is
# skipped with a message where they are missing; for armhf and s390x it is
# left out. CAMDATA_CROSS_SERVE=ON or OFF asks for it, or not, everywhere.
# Exits non-zero when anything fails; every architecture runs either way.
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

architectures=("$@")
[ ${#architectures[@]} -gt 0 ] || architectures=(aarch64 armhf s390x)
for arch in "${architectures[@]}"; do
    [ -f "$CAMDATA_ROOT/cmake/toolchain-$arch.cmake" ] ||
        { echo "usage: $0 [aarch64|armhf|s390x]..." >&2; exit 2; }
done

# The native answers, from the native suite's answer dump (built alone
# when the native suite is not built yet).
native_answers() {
    configure "$CAMDATA_TEST_DIR" -DCAMDATA_BUILD_TESTS=ON &&
    build "$CAMDATA_TEST_DIR" --target module_answer_dump &&
    run_ctest "$CAMDATA_TEST_DIR" -R '^module_answer_dump$'
}

# same_answers DIR: DIR's answers.txt byte for byte the native one.
same_answers() {
    local native=$CAMDATA_TEST_DIR/answers.txt
    if ! cmp "$native" "$1/answers.txt"; then
        diff "$native" "$1/answers.txt" | head -n 20 | cut -c 1-300
        return 1
    fi
    echo "$(wc -l <"$native") lines, the same natively and in $1"
}

# say_serve ARCH ASKED DIR: one line for whether DIR builds the test camera.
say_serve() {
    [ "$2" = ON ] || { echo "$1: the test camera is left out"; return 0; }
    local tests
    tests=$(ctest --test-dir "$3" -N -R '^ptpcam_')
    if grep -q 'Test *#' <<<"$tests"; then
        echo "$1: the test camera and its tests are built"
    else
        echo "$1: the test camera is SKIPPED: its packages for $1 are missing (configure's warning above)"
    fi
}

# cross ARCH: one architecture's suite under qemu-user.
cross() {
    local arch=$1
    local dir=${CAMDATA_CROSS_DIR:+$CAMDATA_CROSS_DIR/$arch}
    dir=${dir:-$CAMDATA_ROOT/build-$arch}
    local serve=OFF
    [ "$arch" = aarch64 ] && serve=ON
    serve=${CAMDATA_CROSS_SERVE:-$serve}
    step "$arch: configure" configure "$dir" -DCAMDATA_BUILD_TESTS=ON \
        -DCAMDATA_BUILD_SERVE="$serve" \
        -DCMAKE_TOOLCHAIN_FILE="$CAMDATA_ROOT/cmake/toolchain-$arch.cmake" &&
    say_serve "$arch" "$serve" "$dir" &&
    step "$arch: build" build "$dir" &&
    step "$arch: tests under qemu" run_ctest "$dir" &&
    step "$arch: the same answers as natively" same_answers "$dir"
}

started=$SECONDS
step "install missing packages" "$CAMDATA_ROOT/scripts/install-deps.sh" --cross
failed=()
step "native: the answers" native_answers || failed+=(native)
if [ ${#failed[@]} -eq 0 ]; then
    for arch in "${architectures[@]}"; do
        cross "$arch" || failed+=("$arch")
    done
fi
if [ ${#failed[@]} -ne 0 ]; then
    echo "cross-test.sh: FAILED: ${failed[*]} ($((SECONDS - started)) s)"
    exit 1
fi
echo "cross-test.sh: ${architectures[*]} passed under qemu, answers as natively ($((SECONDS - started)) s)"

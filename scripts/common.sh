# shellcheck shell=bash
# Shared by the scripts: the repository root, timed steps, the build folders.
# Sourced, not run.

CAMDATA_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
CAMDATA_JOBS=${CAMDATA_JOBS:-$(nproc 2>/dev/null || echo 2)}

# The build folders; each may be moved with its variable.
CAMDATA_BUILD_DIR=${CAMDATA_BUILD_DIR:-$CAMDATA_ROOT/build}              # scripts/run.sh
CAMDATA_TEST_DIR=${CAMDATA_TEST_DIR:-$CAMDATA_ROOT/build-test}           # native suite
CAMDATA_WIN_DIR=${CAMDATA_WIN_DIR:-$CAMDATA_ROOT/build-win}              # cross-built suite, 32-bit
CAMDATA_WIN64_DIR=${CAMDATA_WIN64_DIR:-$CAMDATA_ROOT/build-win64}        # cross-built suite, 64-bit

# step NAME COMMAND...: runs COMMAND, then says how long it took. The first
# failure ends the script with that command's status.
step() {
    local name=$1
    shift
    local start=$SECONDS
    echo "==> $name"
    local status=0
    "$@" || status=$?
    echo "<== $name: $((SECONDS - start)) s$([ "$status" -eq 0 ] || echo ", FAILED (exit $status)")"
    return "$status"
}

# configure DIR CMAKE-ARGUMENTS...: configures DIR with Ninja unless it is
# already configured (cmake then re-runs by itself when a CMakeLists changes);
# the arguments are applied in either case. The project's own builds treat
# warnings as errors.
configure() {
    local dir=$1
    shift
    if [ -f "$dir/CMakeCache.txt" ]; then
        cmake -S "$CAMDATA_ROOT" -B "$dir" -DCAMDATA_WARNINGS_AS_ERRORS=ON "$@" >/dev/null
    else
        cmake -S "$CAMDATA_ROOT" -B "$dir" -G Ninja -DCAMDATA_WARNINGS_AS_ERRORS=ON "$@"
    fi
}

build() {
    cmake --build "$1" --parallel "$CAMDATA_JOBS" "${@:2}"
}

run_ctest() {
    ctest --test-dir "$1" --output-on-failure --parallel "$CAMDATA_JOBS" "${@:2}"
}

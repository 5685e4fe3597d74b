#!/usr/bin/env bash
# scripts/run.sh [ARGUMENTS...]: builds the library and the inspector in
# build/ (installing cmake, ninja-build and g++ when missing) and runs the
# inspector on the built-in database: `camdata models` lists the catalogue.
# Other arguments go to the inspector instead, e.g. scripts/run.sh show 0x101.
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

"$CAMDATA_ROOT/scripts/install-deps.sh" --build-only >&2

# The build's own output only when it fails.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! { configure "$CAMDATA_BUILD_DIR" -DCAMDATA_BUILD_TESTS=OFF &&
       build "$CAMDATA_BUILD_DIR"; } >"$log" 2>&1; then
    cat "$log" >&2
    echo "run.sh: the build failed" >&2
    exit 1
fi

if [ $# -eq 0 ]; then
    set -- models
fi
rm -f "$log"
trap - EXIT
# The inspector names itself as run: its hints point back to this script.
exec -a "$0" "$CAMDATA_BUILD_DIR/bin/camdata" "$@"

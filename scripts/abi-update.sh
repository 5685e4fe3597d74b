#!/usr/bin/env bash
# scripts/abi-update.sh [BUILD-DIR]: takes the ABI description that the
# tests compare every build with (lib/module/abi/) from a native build
# (default build-test/, configured with debugging information), after a
# change to the interface made on purpose. Refuses unless the project's
# version was raised since the description was last taken, and, for a change
# that breaks existing hosts, its major number (which names the SONAME).
# Commit the description with the version and a CHANGELOG entry that says
# what changed for hosts.
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
build=${1:-$CAMDATA_TEST_DIR}
abi=$CAMDATA_ROOT/lib/module/abi
library=$(readlink -f "$build/lib/libcamdata.so") || true
[ -f "$library" ] || { echo "abi-update: no libcamdata.so in $build/lib; build it first" >&2; exit 2; }

version=$(sed -n 's/^project(camdata VERSION \([0-9.]*\).*/\1/p' "$CAMDATA_ROOT/CMakeLists.txt")
kept_version=$(cat "$abi/version")
newer() { [ "$1" != "$2" ] && [ "$(printf '%s\n%s\n' "$1" "$2" | sort -V | tail -n 1)" = "$1" ]; }

status=0
abidiff --no-show-locs --drop-private-types --exported-interfaces-only \
    --hd2 "$CAMDATA_ROOT/include/camdata" "$abi/libcamdata.so.0.abi" "$library" >/dev/null || status=$?
if [ "$status" -eq 0 ]; then
    echo "abi-update: the ABI is as kept; nothing to take"
    exit 0
fi
if ! newer "$version" "$kept_version"; then
    echo "abi-update: the ABI changed, but the version ($version) is not above $kept_version," \
         "the version the description was taken at: raise it in CMakeLists.txt first" >&2
    exit 1
fi
if [ $((status & 8)) -ne 0 ] && [ "${version%%.*}" = "${kept_version%%.*}" ]; then
    echo "abi-update: an incompatible change needs a new major version (the SONAME):" \
         "$version keeps the major number of $kept_version" >&2
    exit 1
fi
abidw --no-corpus-path --no-comp-dir-path --no-show-locs --exported-interfaces-only \
    --drop-private-types --type-id-style hash --headers-dir "$CAMDATA_ROOT/include/camdata" \
    "$library" | sed "s|path='$CAMDATA_ROOT/|path='|" >"$abi/libcamdata.so.0.abi"
echo "$version" >"$abi/version"
echo "abi-update: took the ABI of $library at version $version; update exports.txt and" \
     "device_connection.txt by hand where the DLLs' exports or the table changed"

#!/usr/bin/env bash
# check_linux_abi.sh LIBRARY [KEPT]: the ABI of the built libcamdata.so
# (from its debugging information, as libabigail's abidw reads it) against
# the description kept in the tree (lib/module/abi/libcamdata.so.0.abi, or
# KEPT). Any change to an exported function, a type it reaches or a size
# fails with abidiff's report. A change made on purpose updates the kept
# description and the version together: scripts/abi-update.sh.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
library=${1:?usage: check_linux_abi.sh LIBRARY [KEPT]}
kept=${2:-$root/lib/module/abi/libcamdata.so.0.abi}

status=0
report=$(abidiff --no-show-locs --drop-private-types --exported-interfaces-only \
             --hd2 "$root/include/camdata" "$kept" "$library" 2>&1) || status=$?
if [ "$status" -eq 0 ]; then
    echo "ABI of $(basename "$library"): as lib/module/abi/$(basename "$kept") keeps it"
    exit 0
fi
echo "$report"
# abidiff's status is a bit set: 1 an error of its own, 2 a usage error,
# 4 an ABI change, 8 an incompatible one.
if [ $((status & 3)) -ne 0 ]; then
    echo "check_linux_abi: abidiff could not compare (status $status)" >&2
elif [ $((status & 8)) -ne 0 ]; then
    echo "check_linux_abi: an INCOMPATIBLE change to the ABI of $library: if it is meant," \
         "raise the major version (the SONAME) and run scripts/abi-update.sh" >&2
else
    echo "check_linux_abi: the ABI of $library changed: if it is meant, raise the version" \
         "and run scripts/abi-update.sh" >&2
fi
exit 1

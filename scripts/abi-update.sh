#!/usr/bin/env bash
# scripts/abi-update.sh [BUILD-DIR...]: takes the ABI descriptions that the
# tests compare every build with (lib/module/abi/) from builds configured
# with debugging information (default build-test/, the native one), after a
# change to the interface made on purpose: libcamdata.so.0.abi from an
# x86-64 build, libcamdata.so.0.PROCESSOR.abi from a cross build
# (build-aarch64/, build-armhf/, build-s390x/ of scripts/cross-test.sh).
# Refuses unless the project's version was raised since the descriptions
# were last taken, and, for a change that breaks existing hosts, its major
# number (which names the SONAME). Commit the descriptions with the version
# and a CHANGELOG entry that says what changed for hosts.
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
abi=$CAMDATA_ROOT/lib/module/abi
[ $# -gt 0 ] || set -- "$CAMDATA_TEST_DIR"

version=$(sed -n 's/^project(camdata VERSION \([0-9.]*\).*/\1/p' "$CAMDATA_ROOT/CMakeLists.txt")
kept_version=$(cat "$abi/version")
newer() { [ "$1" != "$2" ] && [ "$(printf '%s\n%s\n' "$1" "$2" | sort -V | tail -n 1)" = "$1" ]; }

# kept_for BUILD-DIR: the description that the build's architecture is
# compared with (tests/module/CMakeLists.txt chooses it the same way).
kept_for() {
    local processor
    processor=$(sed -n 's/^set(CMAKE_SYSTEM_PROCESSOR "\(.*\)")$/\1/p' \
                    "$1"/CMakeFiles/*/CMakeSystem.cmake | head -n 1)
    case $processor in
        x86_64|AMD64|amd64) echo "$abi/libcamdata.so.0.abi" ;;
        *) echo "$abi/libcamdata.so.0.$processor.abi" ;;
    esac
}

taken=0
for build in "$@"; do
    library=$(readlink -f "$build/lib/libcamdata.so") || true
    [ -f "$library" ] || { echo "abi-update: no libcamdata.so in $build/lib; build it first" >&2; exit 2; }
    kept=$(kept_for "$build")
    status=0
    if [ -f "$kept" ]; then
        abidiff --no-show-locs --drop-private-types --exported-interfaces-only \
            --hd2 "$CAMDATA_ROOT/include/camdata" "$kept" "$library" >/dev/null || status=$?
    else
        status=4  # a new architecture: taken at the version as it stands
    fi
    if [ "$status" -eq 0 ]; then
        echo "abi-update: the ABI of $build is as $(basename "$kept") keeps it; nothing to take"
        continue
    fi
    if [ -f "$kept" ]; then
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
        taken=1
    fi
    abidw --no-corpus-path --no-comp-dir-path --no-show-locs --exported-interfaces-only \
        --drop-private-types --type-id-style hash --headers-dir "$CAMDATA_ROOT/include/camdata" \
        "$library" | sed "s|path='$CAMDATA_ROOT/|path='|" >"$kept"
    echo "abi-update: took the ABI of $library as $(basename "$kept")"
done
if [ "$taken" -eq 1 ]; then
    echo "$version" >"$abi/version"
    echo "abi-update: at version $version; update exports.txt and device_connection.txt by hand" \
         "where the DLLs' exports or the table changed"
fi

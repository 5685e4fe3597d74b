#!/usr/bin/env bash
# Builds the fuzz targets with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs each for SECONDS (default 60) from
# its committed corpus (fuzz/corpus/TARGET/): the hostile camera, the
# description parser, the packet layer of the test camera (ptpcam/, behind
# `camdata serve`) and the file headers it reads (JPEG and EXIF, --files).
# Fails on the first finding; the input that found it is left in the build
# folder (crash-*, leak-*, timeout-*): add it to the corpus under a name
# that says what it holds, so that the replay tests keep it.
#
#   fuzz/run.sh [SECONDS]        build folder: $CAMDATA_FUZZ_DIR or build-fuzz/
set -euo pipefail
seconds=${1:-60}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
dir=${CAMDATA_FUZZ_DIR:-$root/build-fuzz}
jobs=${CAMDATA_JOBS:-$(nproc)}

cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCAMDATA_BUILD_FUZZERS=ON -DCAMDATA_BUILD_TESTS=OFF -DCAMDATA_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build "$dir" --target hostile_camera_fuzzer description_parser_fuzzer ptpcam_packet_fuzzer \
    ptpcam_file_header_fuzzer \
    -j "$jobs"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for target in hostile_camera description_parser ptpcam_packet ptpcam_file_header; do
    # Fresh inputs go to a scratch folder; the committed corpus is only read.
    work=$dir/fuzz-$target
    mkdir -p "$work/corpus"
    echo "fuzz: $target for ${seconds}s"
    max_len=8192
    [ "$target" = description_parser ] && max_len=4096
    [ "$target" = ptpcam_file_header ] && max_len=65536  # an EXIF block and its thumbnail
    (cd "$work" && "$dir/bin/${target}_fuzzer" -max_total_time="$seconds" -max_len="$max_len" \
        -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        "$work/corpus" "$root/fuzz/corpus/$target")
done

#!/usr/bin/env bash
# Builds the fuzz targets with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs each for SECONDS (default 60) from
# its committed corpus (fuzz/corpus/TARGET/): the hostile camera, the
# description parser, the packet layer of the test camera (ptpcam/, behind
# `camdata serve`), the file headers it reads (JPEG and EXIF, --files) and
# what a test drives it with (control lines, scenario files), its USB
# transport (what a hostile host does on the pipes), and the recordings it
# replays (the recording reader) and the EXIF walker of its --redact. A target's
# dictionary, fuzz/TARGET.dict, is used where there is one.
# Prints one line per target; each fuzzer's whole output is kept in
# build-fuzz/fuzz-TARGET/fuzz.log. Fails on the first finding, printing the
# end of that log; the input that found it is left beside it (crash-*,
# leak-*, timeout-*): add it to the corpus under a name that says what it
# holds, so that the replay tests keep it.
#
#   fuzz/run.sh [SECONDS]        build folder: $CAMDATA_FUZZ_DIR or build-fuzz/
set -euo pipefail
seconds=${1:-60}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
dir=${CAMDATA_FUZZ_DIR:-$root/build-fuzz}
jobs=${CAMDATA_JOBS:-$(nproc)}

# The build's own output, and each fuzzer's progress, only when they fail:
# every run keeps its log in its scratch folder.
build_log=$dir/build.log
mkdir -p "$dir"
if ! { cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
           -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
           -DCAMDATA_BUILD_FUZZERS=ON -DCAMDATA_BUILD_TESTS=OFF -DCAMDATA_WARNINGS_AS_ERRORS=ON &&
       cmake --build "$dir" --target hostile_camera_fuzzer description_parser_fuzzer \
           ptpcam_packet_fuzzer ptpcam_file_header_fuzzer ptpcam_control_fuzzer ptpcam_usb_fuzzer \
           ptpcam_recording_fuzzer ptpcam_exif_location_fuzzer -j "$jobs"; } >"$build_log" 2>&1; then
    cat "$build_log" >&2
    echo "fuzz: the build failed" >&2
    exit 1
fi

# stat NAME LOG: the value of libFuzzer's final statistic NAME.
stat() {
    sed -n "s/^stat::$1: *//p" "$2" | tail -n 1
}

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for target in hostile_camera description_parser ptpcam_packet ptpcam_file_header ptpcam_control ptpcam_usb ptpcam_recording ptpcam_exif_location; do
    # Fresh inputs go to a scratch folder; the committed corpus is only read.
    work=$dir/fuzz-$target
    log=$work/fuzz.log
    mkdir -p "$work/corpus"
    max_len=8192
    [ "$target" = description_parser ] && max_len=4096
    [ "$target" = ptpcam_file_header ] && max_len=65536  # an EXIF block and its thumbnail
    dict=()
    [ -f "$root/fuzz/$target.dict" ] && dict=(-dict="$root/fuzz/$target.dict")
    status=0
    (cd "$work" && "$dir/bin/${target}_fuzzer" -max_total_time="$seconds" -max_len="$max_len" \
        "${dict[@]}" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        "$work/corpus" "$root/fuzz/corpus/$target") >"$log" 2>&1 || status=$?
    if [ "$status" -ne 0 ]; then
        tail -n 60 "$log" >&2
        echo "fuzz: $target: FAILED (exit $status) after $(stat number_of_executed_units "$log") runs;" \
             "the whole output is in $log, the input in $work/" >&2
        exit 1
    fi
    echo "fuzz: $target: ${seconds} s, $(stat number_of_executed_units "$log") runs," \
         "$(stat new_units_added "$log") new inputs, no finding (log: $log)"
done

#!/usr/bin/env bash
# bench/run.sh [BENCHMARK-FLAGS...]: builds the library and the benchmarks
# as a Release build in build-bench/ (or $CAMDATA_BENCH_DIR), installing
# what is missing (cmake, ninja-build, g++, libbenchmark-dev), runs them and
# prints the table of ratios: each benchmark's time per call over its
# limit's for the same work, and whether the goal holds; the record's life
# also against the interface's floor (bench/floor/), and lookups in a
# generated catalogue of 4,000 rows against the shipped one. Flags go to Google
# Benchmark, e.g. --benchmark_filter=Zv or --benchmark_repetitions=9.
set -euo pipefail
# shellcheck source=../scripts/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/common.sh"

dir=${CAMDATA_BENCH_DIR:-$CAMDATA_ROOT/build-bench}

"$CAMDATA_ROOT/scripts/install-deps.sh" --build-only libbenchmark-dev >&2

# The build's own output only when it fails.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! { configure "$dir" -DCMAKE_BUILD_TYPE=Release -DCAMDATA_BUILD_BENCHMARKS=ON \
           -DCAMDATA_BUILD_TESTS=OFF -DCAMDATA_BUILD_TOOLS=OFF &&
       build "$dir" --target camdata_bench; } >"$log" 2>&1; then
    cat "$log" >&2
    echo "bench/run.sh: the build failed" >&2
    exit 1
fi

# The generated catalogue of 8,192 rows is only compiled: that its name and
# id indexes build that far is the test.
if ! build "$dir" --target camdata_catalogue_8192 >"$log" 2>&1; then
    cat "$log" >&2
    echo "bench/run.sh: the generated catalogue of 8,192 rows does not build" >&2
    exit 1
fi
echo "bench/run.sh: the generated catalogue of 8,192 rows builds" >&2

# Debian's libbenchmark is compiled without NDEBUG, so it says at start
# "***WARNING*** Library was built as DEBUG. Timings may be affected.". That
# concerns the library's own code (flag parsing, statistics, reporting): the
# timed loop, benchmark::State's iteration, is in its header and compiled
# here with -O3, and each figure is a ratio of two sides timed by the same
# loop in the same run.
library=$(ldd "$dir/bin/camdata_bench" | awk '/libbenchmark/ { print $3; exit }')
if [ -n "$library" ] && grep -qa "Library was built as DEBUG" "$library"; then
    echo "bench/run.sh: the warning below comes from Debian's libbenchmark, compiled" \
         "without NDEBUG; the timed loops are compiled here, in Release." >&2
fi

"$dir/bin/camdata_bench" "$@"

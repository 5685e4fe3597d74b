#!/usr/bin/env bash
# bench/run.sh [BENCHMARK-FLAGS...]: builds the library and the benchmarks
# as a Release build in build-bench/ (or $CAMDATA_BENCH_DIR), installing
# what is missing (cmake, ninja-build, g++, libbenchmark-dev), runs them and
# prints the table of ratios: each benchmark's time per call over its
# limit's for the same work, and whether the goal holds. Flags go to Google
# Benchmark, e.g. --benchmark_filter=Zv or --benchmark_repetitions=9.
set -euo pipefail
# shellcheck source=../scripts/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/common.sh"

dir=${CAMDATA_BENCH_DIR:-$CAMDATA_ROOT/build-bench}

"$CAMDATA_ROOT/scripts/install-deps.sh" --build-only >&2
if [ "$(dpkg-query -W -f='${db:Status-Status}' libbenchmark-dev 2>/dev/null)" != installed ]; then
    as_root=()
    [ "$(id -u)" -eq 0 ] || as_root=(sudo)
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 \
        install -y --no-install-recommends libbenchmark-dev >&2
fi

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

"$dir/bin/camdata_bench" "$@"

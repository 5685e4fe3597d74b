// camdata_bench: every exported function's main path beside its limit for
// the same work, and lookups over a synthetic table of a few thousand rows;
// prints one table of ratios at the end. Google Benchmark's own flags apply
// (--benchmark_filter=Zv, --benchmark_repetitions=9, --benchmark_out=FILE).
// Exits 0 whether or not the goals are met: the table says which are.
#include <vector>

#include <benchmark/benchmark.h>

#include "bench_registry.h"
#include "ratio_table.h"

namespace camdata::bench {

unsigned char *ResultBuffer()
{
    alignas(16) static unsigned char buffer[64 * 1024];
    return buffer;
}

}  // namespace camdata::bench

int main(int argc, char **argv)
{
    // Defaults first, so that the caller's flags override them: five
    // repetitions, each short, in a shuffled order, so that a slow spell of
    // the machine falls on different benchmarks each time.
    static char repetitions[] = "--benchmark_repetitions=5";
    static char minTime[] = "--benchmark_min_time=0.04";
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char *> arguments{argv[0], repetitions, minTime, interleave};
    arguments.insert(arguments.end(), argv + 1, argv + argc);
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) {
        return 2;
    }
    camdata::bench::RegisterPropertyBenchmarks();
    camdata::bench::RegisterRecordBenchmarks();
    camdata::bench::RegisterConnectionBenchmarks();
    camdata::bench::RegisterScaleBenchmarks();
#if defined(CAMDATA_BENCH_GENERATED)
    camdata::bench::RegisterCatalogueScaleBenchmarks();
#endif
#if defined(CAMDATA_BENCH_PTPCAM)
    camdata::bench::RegisterPtpcamBenchmarks();
    camdata::bench::RegisterImageMakerBenchmarks();
#endif

    camdata::bench::RatioTable table;
    benchmark::RunSpecifiedBenchmarks(&table);
    benchmark::Shutdown();
    return 0;
}

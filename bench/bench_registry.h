// Each benchmark file registers its benchmarks from main(), after the data
// they work over has been gathered through the exported functions.
#ifndef CAMDATA_BENCH_BENCH_REGISTRY_H
#define CAMDATA_BENCH_BENCH_REGISTRY_H

#include <string>
#include <utility>

#include <benchmark/benchmark.h>

namespace camdata::bench {

void RegisterPropertyBenchmarks();
void RegisterRecordBenchmarks();
void RegisterConnectionBenchmarks();
void RegisterScaleBenchmarks();
// Lookups in a generated catalogue of thousands of rows against the shipped
// one.
void RegisterCatalogueScaleBenchmarks();
// GetObject from the test camera over loopback (Linux only).
void RegisterPtpcamBenchmarks();
// The test camera's image maker at the largest catalogue size (Linux only).
void RegisterImageMakerBenchmarks();

// Registers `run` under `name`, timed by RunAgainstLimit.
template <typename Run>
void Register(const std::string &name, Run run)
{
    benchmark::RegisterBenchmark(name.c_str(), std::move(run))->UseManualTime();
}

// A buffer larger than any result (the name enumeration's 11,444 bytes).
unsigned char *ResultBuffer();

}  // namespace camdata::bench

#endif  // CAMDATA_BENCH_BENCH_REGISTRY_H

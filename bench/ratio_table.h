// The benchmarks' report: no line per run, but at the end one table with,
// for each benchmark, the library's time per call, its limit's, and their
// ratio (the median over the repetitions, with the lowest and highest), and
// where a benchmark has a goal whether the ratio meets it.
#ifndef CAMDATA_BENCH_RATIO_TABLE_H
#define CAMDATA_BENCH_RATIO_TABLE_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace camdata::bench {

class RatioTable : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context &context) override;
    void ReportRuns(const std::vector<Run> &runs) override;
    void Finalize() override;

    // The number of benchmarks with a goal whose median ratio misses it.
    int missed() const { return missed_; }

private:
    struct Row {
        std::vector<double> ratios;
        std::vector<double> nsPerCall;
        std::vector<double> limitNsPerCall;
        double calls = 0;
        double goal = 0;
        std::string error;
        std::int64_t family = 0;  // the order of registration
    };
    std::vector<std::string> order_;
    std::map<std::string, Row> rows_;
    int missed_ = 0;
};

}  // namespace camdata::bench

#endif  // CAMDATA_BENCH_RATIO_TABLE_H

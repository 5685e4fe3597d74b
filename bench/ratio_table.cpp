/*
 * Collects the counters of each benchmark's repetitions and prints them as one table at the end.
 * ReportContext runs first, ReportRuns then adds to one row per benchmark name, and Finalize sorts
 * the rows, takes medians and counts the goals. Progress goes to the error stream and the table to
 * stdout, so the table can be redirected alone. The count of missed goals is settled only once
 * Finalize has run.
 */
#include "ratio_table.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <iostream>

#include "against_limit.h"

namespace camdata::bench {

namespace {

// Sorts its own copy, so the row keeps its order. An even count takes the mean of the middle two:
// 1, 2, 3, 10 gives 2.5.
double Median(std::vector<double> values)
{
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double Counter(const benchmark::BenchmarkReporter::Run &run, const char *name)
{
    const auto found = run.counters.find(name);
    // An absent counter reads as 0, which for the goal means that none is set.
    return found != run.counters.end() ? found->second.value : 0;
}

}  // namespace

bool RatioTable::ReportContext(const Context &context)
{
    PrintBasicContext(&GetErrorStream(), context);
    GetErrorStream() << "Running";
    return true;
}

void RatioTable::ReportRuns(const std::vector<Run> &runs)
{
    for (const Run &run : runs) {
        // Skips aggregates such as a mean, which would otherwise count as further repetitions.
        if (run.run_type != Run::RT_Iteration) {
            continue;
        }
        const std::string name = run.run_name.function_name;
        if (rows_.find(name) == rows_.end()) {
            order_.push_back(name);
        }
        Row &row = rows_[name];
        row.family = run.family_index;
        if (run.error_occurred) {
            // One failed repetition is enough for the table to show the error in place of figures.
            row.error = run.error_message;
            continue;
        }
        row.ratios.push_back(Counter(run, kRatioCounter));
        row.nsPerCall.push_back(Counter(run, kNsPerCallCounter));
        row.limitNsPerCall.push_back(Counter(run, kLimitNsPerCallCounter));
        row.calls = Counter(run, kCallsCounter);
        row.goal = Counter(run, kGoalCounter);
    }
    GetErrorStream() << '.' << std::flush;
}

void RatioTable::Finalize()
{
    GetErrorStream() << '\n';
    // Random interleaving runs the benchmarks in a shuffled order; the table
    // lists them as they were registered.
    std::stable_sort(order_.begin(), order_.end(),
                     [this](const std::string &a, const std::string &b) {
                         return rows_[a].family < rows_[b].family;
                     });
    // The length of the heading "benchmark", the least the column can be.
    std::size_t width = 9;
    for (const std::string &name : order_) {
        width = std::max(width, name.size());
    }
    const int nameWidth = static_cast<int>(width);
    std::FILE *out = stdout;
    std::fprintf(out, "\n%-*s %6s %10s %10s %7s %15s  %s\n", nameWidth, "benchmark", "calls",
                 "ns/call", "limit ns", "ratio", "(lowest-highest)", "goal");
    int met = 0;
    int goals = 0;
    for (const std::string &name : order_) {
        const Row &row = rows_[name];
        if (!row.error.empty()) {
            std::fprintf(out, "%-*s  error: %s\n", nameWidth, name.c_str(), row.error.c_str());
            continue;
        }
        const double ratio = Median(row.ratios);
        // Never an empty range: a row without an error got at least one ratio in ReportRuns.
        const auto range = std::minmax_element(row.ratios.begin(), row.ratios.end());
        char spread[32];
        std::snprintf(spread, sizeof spread, "(%.2f-%.2f)", *range.first, *range.second);
        char verdict[48] = "";
        if (row.goal > 0) {
            ++goals;
            // Compares the unrounded ratio, so 2.004 prints as 2.00 and still misses a goal of 2.
            const bool holds = ratio <= row.goal;
            met += holds ? 1 : 0;
            missed_ += holds ? 0 : 1;
            std::snprintf(verdict, sizeof verdict, "<= %gx %s", row.goal,
                          holds ? "met" : "MISSED");
        }
        std::fprintf(out, "%-*s %6.0f %10.1f %10.1f %7.2f %15s  %s\n", nameWidth, name.c_str(),
                     row.calls, Median(row.nsPerCall), Median(row.limitNsPerCall), ratio, spread,
                     verdict);
    }
    std::fprintf(out,
                 "\nratio: the library's time over its limit's for the same work, the median of "
                 "%zu repetitions.\n",
                 order_.empty() ? std::size_t{0} : rows_[order_.front()].ratios.size());
    std::fprintf(out,
                 "\"vs floor\": against the interface's floor instead (its ns in the limit "
                 "column); \"catalogue N vs M rows\": the library over a generated catalogue "
                 "against the shipped one.\n");
    std::fprintf(out, "goals: %d of %d met.\n", met, goals);
    std::fflush(out);
}

}  // namespace camdata::bench

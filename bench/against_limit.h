// Every benchmark here times the library beside its limit: the least work
// that gives the same answer (the same result bytes copied from a prepared
// buffer, the same name looked up in a prepared hash, the same bytes taken
// from malloc, copied and freed). Both run in the same benchmark, in
// alternating blocks of the same length, so that a noisy machine slows both
// alike and their ratio holds where absolute times do not.
#ifndef CAMDATA_BENCH_AGAINST_LIMIT_H
#define CAMDATA_BENCH_AGAINST_LIMIT_H

#include <chrono>
#include <cstddef>
#include <cstdint>

#include <benchmark/benchmark.h>

namespace camdata::bench {

// A ratio that the library should stay within; 0 for a benchmark that only
// reports.
constexpr double kNoGoal = 0.0;
constexpr double kGoalThreeTimes = 3.0;

// The counters that the final table reads.
constexpr const char *kRatioCounter = "ratio";
constexpr const char *kGoalCounter = "goal";
constexpr const char *kCallsCounter = "calls";
constexpr const char *kNsPerCallCounter = "ns_per_call";
constexpr const char *kLimitNsPerCallCounter = "limit_ns_per_call";

// Keeps the compiler from dropping the work that produced `value` (and,
// through the memory clobber, the stores before it): the read-only form of
// benchmark::DoNotOptimize. Its read-write form ("+m,r") gave a size that
// was read from memory as garbage under GCC 12 with -O3 here.
template <typename T>
inline void Keep(const T &value)
{
    benchmark::DoNotOptimize(value);
}

namespace detail {

using Clock = std::chrono::steady_clock;

template <typename Pass>
double SecondsFor(Pass &pass, std::int64_t repeats)
{
    const Clock::time_point start = Clock::now();
    for (std::int64_t i = 0; i < repeats; ++i) {
        pass();
    }
    benchmark::ClobberMemory();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace detail

// Times `subject` (one pass of the library's work: `calls` calls) against
// `limit` (the same pass done the least costly way). Each benchmark
// iteration runs a block of both, the order alternating; a block repeats
// its pass often enough to last some 20 microseconds, so that reading the
// clock costs nothing that shows. The benchmark's own time is the
// subject's; the counters carry both per call and their ratio.
template <typename Subject, typename Limit>
void RunAgainstLimit(benchmark::State &state, std::size_t calls, double goal, Subject subject,
                     Limit limit)
{
    constexpr double kBlockSeconds = 20e-6;
    std::int64_t repeats = 1;
    detail::SecondsFor(limit, 1);
    while (detail::SecondsFor(subject, repeats) < kBlockSeconds && repeats < (1 << 20)) {
        repeats *= 2;
    }

    double subjectSeconds = 0;
    double limitSeconds = 0;
    bool subjectFirst = true;
    for (auto _ : state) {
        double subjectBlock = 0;
        if (subjectFirst) {
            subjectBlock = detail::SecondsFor(subject, repeats);
            limitSeconds += detail::SecondsFor(limit, repeats);
        } else {
            limitSeconds += detail::SecondsFor(limit, repeats);
            subjectBlock = detail::SecondsFor(subject, repeats);
        }
        subjectFirst = !subjectFirst;
        subjectSeconds += subjectBlock;
        state.SetIterationTime(subjectBlock);
    }

    const double totalCalls = static_cast<double>(state.iterations()) *
                              static_cast<double>(repeats) * static_cast<double>(calls);
    state.counters[kCallsCounter] = static_cast<double>(calls);
    state.counters[kNsPerCallCounter] = subjectSeconds * 1e9 / totalCalls;
    state.counters[kLimitNsPerCallCounter] = limitSeconds * 1e9 / totalCalls;
    state.counters[kRatioCounter] = subjectSeconds / limitSeconds;
    state.counters[kGoalCounter] = goal;
}

}  // namespace camdata::bench

#endif  // CAMDATA_BENCH_AGAINST_LIMIT_H

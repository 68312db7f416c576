#pragma once
// Every figure of the benchmarks is a ratio: our cost against the same work done directly, both measured
// in one process, side by side. Each benchmark runs kRepetitions times; the aggregates (median, mean,
// stddev, cv, min, max) of its "ratio" counters are the figure and its spread.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace bench {

constexpr int kRepetitions = 9;

inline void Repeated(benchmark::internal::Benchmark* b) {
    b->Repetitions(kRepetitions)
        ->ReportAggregatesOnly(true)
        ->ComputeStatistics(
            "min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
        ->ComputeStatistics(
            "max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });
}

using Clock = std::chrono::steady_clock;

// Time spent on one side of a comparison, over any number of timed sections.
class Side {
public:
    template <class Fn> void Time(Fn&& fn) {
        const auto t0 = Clock::now();
        fn();
        total_ += Clock::now() - t0;
        ++sections_;
    }
    void Add(Clock::duration d) {
        total_ += d;
        ++sections_;
    }
    double seconds() const { return std::chrono::duration<double>(total_).count(); }
    int64_t sections() const { return sections_; }

private:
    Clock::duration total_{};
    int64_t sections_ = 0;
};

// Sets `name` to ours / base, with both sides' microseconds per `per` units of work beside it.
inline void ReportRatio(benchmark::State& state, const std::string& name, double ours, double base,
                        const std::string& oursName, const std::string& baseName, double per = 1) {
    state.counters[name] = base > 0 ? ours / base : 0;
    if (per > 0) {
        state.counters[oursName + "_us"] = ours / per * 1e6;
        state.counters[baseName + "_us"] = base / per * 1e6;
    }
}

} // namespace bench

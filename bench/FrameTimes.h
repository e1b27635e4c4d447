#pragma once
// The frame times a benchmark measured, reported as its mean_us and p99_us counters.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace benchsupport {

inline void ReportFrameTimes(benchmark::State& state, std::vector<double> micros) {
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    double sum = 0;
    for (double t : micros) sum += t;
    state.counters["mean_us"] = sum / static_cast<double>(micros.size());
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
}

}  // namespace benchsupport

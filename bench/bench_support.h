#pragma once
// Timing shared by the benchmarks that measure their work against a reference in the same
// run: a stopwatch, the mean of repeated runs and the ratio counter.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace quill::bench {

using TBenchClock = std::chrono::steady_clock;

// Wall seconds since start.
inline double SecondsSince(TBenchClock::time_point start) {
  return std::chrono::duration<double>(TBenchClock::now() - start).count();
}

// Mean wall seconds of `runs` calls of f.
template <class F>
double SecondsPerRun(int runs, F&& f) {
  const auto start = TBenchClock::now();
  for (int i = 0; i < runs; ++i) f();
  return SecondsSince(start) / runs;
}

// counters[name] := wall seconds per iteration (total over the state's iterations) over the
// reference's seconds per run. Nothing when there is nothing to compare.
inline void ReportRatio(benchmark::State& state, const char* name, double total, double reference) {
  if (state.iterations() == 0 || reference <= 0) return;
  state.counters[name] = total / static_cast<double>(state.iterations()) / reference;
}

// A new empty file "/tmp/<stem>XXXXXX", removed when the benchmark program ends.
inline std::string BenchTempFile(const std::string& stem) {
  static std::vector<std::string> made;
  if (made.empty())
    std::atexit([] {
      for (const std::string& n : made) std::remove(n.c_str());
    });
  std::string pattern = "/tmp/" + stem + "XXXXXX";
  const int fd = mkstemp(pattern.data());
  if (fd >= 0) close(fd);
  made.push_back(pattern);
  return pattern;
}

}  // namespace quill::bench

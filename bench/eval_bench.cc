// Message evaluation on a full output: 256 reachable lines of gcc messages (one error, its
// source excerpt and caret per three lines) through the gcc preset; one path run that loops
// until the step limit; the MAP lookup in a MAP file of 2000 sections.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <vector>

#include "devtools/eval_engine.h"
#include "devtools/eval_presets.h"
#include "devtools/map_lookup.h"

namespace quill {
namespace {

// Times three pieces of the message evaluation separately, each on input built in memory before
// its timed loop. The first two share the lines from GccOutput, the third writes its own MAP text.
// TQuiet stands in for the user interface during the first: it drops error boxes and denies low
// memory.
class TQuiet : public TEvalReporter {
 public:
  void ErrorBox(const std::string&) override {}
  bool LowMemory() const override { return false; }
};

std::vector<std::string> GccOutput() {
  std::vector<std::string> out;
  // The size is tested before each group of three, so the list ends at 258 lines: after 85 groups
  // it holds 255, and the 86th still goes in whole.
  for (int i = 1; out.size() < 256; ++i) {
    out.push_back("src/module-" + std::to_string(i % 7) + ".c:" + std::to_string(i * 3) +
                  ":11: error: 'y" + std::to_string(i) +
                  "' undeclared (first use in this function)");
    out.push_back("   " + std::to_string(i * 3) + " |   int x = y" + std::to_string(i) + ";");
    out.push_back("      |           ^");
  }
  return out;
}

void BM_EvaluateGccOutput(benchmark::State& state) {
  const std::vector<std::string> out = GccOutput();
  const TEvaluationSettings& gcc = EvalPresets()[0].settings;
  TQuiet quiet;
  int errors = 0;
  for (auto _ : state) {
    const TEvalResult r = EvaluateMessages({gcc, out, 1, nullptr, "/w"}, quiet);
    errors = r.errors.Count();
    benchmark::DoNotOptimize(errors);
  }
  state.counters["errors"] = errors;
}
BENCHMARK(BM_EvaluateGccOutput)->Unit(benchmark::kMicrosecond);

void BM_PathToTheStepLimit(benchmark::State& state) {
  const std::vector<std::string> out = GccOutput();
  const TEvalOutput o(out);
  for (auto _ : state) {
    // A new cursor per iteration, so that no run starts where the one before it stopped.
    TEvalCursor c;
    const TPathResult r = RunSearchPath("B M1 I'nowhere'2 D G1 M2", c, o);
    benchmark::DoNotOptimize(r.steps);
  }
}
BENCHMARK(BM_PathToTheStepLimit)->Unit(benchmark::kMillisecond);

void BM_MapLookupLastSection(benchmark::State& state) {
  std::string map;
  for (int s = 0; s < 2000; ++s) {
    char seg[8];
    std::snprintf(seg, sizeof seg, "%04X", s);
    map += "Line numbers for U" + std::to_string(s) + "(U" + std::to_string(s) +
           ".PAS) segment U\r\n\r\n";
    for (int l = 0; l < 4; ++l) {
      char entry[64];
      std::snprintf(entry, sizeof entry, "    %d %s:%04X    %d %s:%04X\r\n", l * 2 + 1, seg, l * 32,
                    l * 2 + 2, seg, l * 32 + 16);
      map += entry;
    }
  }
  for (auto _ : state) {
    // Reading uses the stream up, so each iteration needs its own; copying the text is part of the
    // time.
    std::istringstream in(map);
    const TMapLookupResult r = LookupMapAddress(in, "07CF:0050");
    benchmark::DoNotOptimize(r.line);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(map.size()));
}
BENCHMARK(BM_MapLookupLastSection)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quill

// Replace all and find on a full-size text, against sed and grep on the same file in the
// same run. Each result carries "vs_sed" or "vs_grep": its wall time per run over the tool's
// wall time per run (process start included, as a user waits for it).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "search/case_tables.h"
#include "search/find_engine.h"
#include "search/replace.h"
#include "search/search_settings.h"
#include "storage/swap_memory.h"
#include "storage/text_store.h"

namespace quill {
namespace {

// 16380 lines of about 70 characters, two "cat" in each; the last line holds the needle.
std::vector<std::string> MakeLines() {
  std::vector<std::string> lines;
  lines.reserve(MaxLines);
  for (int i = 0; i < MaxLines; ++i) {
    // Each filler letter lies 7 places after the one before, wrapping at z, so c is followed by j
    // and the padding can't spell "cat" or "needle". The count of two "cat" per line that
    // BM_ReplaceAllWord checks rests on this.
    std::string line = "line " + std::to_string(i) + " the cat sat on the mat, a cat nap ";
    while (line.size() < 70) line += static_cast<char>('a' + (line.size() * 7 + i) % 26);
    if (i + 1 == MaxLines) line += " needle";
    lines.push_back(line);
  }
  return lines;
}

const std::vector<std::string>& Lines() {
  static const std::vector<std::string> lines = MakeLines();
  return lines;
}

std::string TextFile() {
  static const std::string path = [] {
    // The stream closes when the lambda returns, so its buffer is written out before a tool opens
    // the path.
    const std::string p = bench::BenchTempFile("quill-search-bench-");
    std::ofstream out(p, std::ios::binary);
    for (const std::string& l : Lines()) out << l << "\r\n";
    return p;
  }();
  return path;
}

// The library may call a benchmark function several times to settle its iteration count; the flag
// keeps swap memory and the case tables from being set up again.
void Setup() {
  static bool done = false;
  if (done) return;
  done = true;
  TSwapConfig config;
  config.enabled = false;
  SwapInitWith(config);
  BuildCaseTables(false);
}

void Fill(TTextStore& store) {
  store.FreeLines();
  for (const std::string& l : Lines()) store.InsertLine(store.Count(), l);
}

double ToolSeconds(const std::string& command) {
  bool failed = false;
  // After a -1 from std::system the remaining runs skip the command, and the result becomes 0
  // instead of a time averaged over empty runs.
  const double seconds = bench::SecondsPerRun(5, [&] {
    if (!failed && std::system(command.c_str()) == -1) failed = true;
  });
  return failed ? 0 : seconds;
}

class TQuietHost : public TReplaceHost {};

void BM_ReplaceAllWord(benchmark::State& state) {
  Setup();
  const double sed = ToolSeconds("sed 's/cat/dog/g' '" + TextFile() + "' > /dev/null");
  double total = 0;
  for (auto _ : state) {
    // Replacing changes the text, so each iteration needs a freshly filled store; building it
    // stays outside the library's clock.
    state.PauseTiming();
    TTextStore store;
    Fill(store);
    ResetSearch();
    TSearchSettings& s = SearchSettings();
    s.FindText = "cat";
    s.ReplaceText = "dog";
    s.FindOptions = foMatchCase;
    SearchState().ReplaceAllMode = true;
    SearchState().LastOpFind = false;
    NewCommandStamp();
    TFindPlace place;
    TQuietHost host;
    state.ResumeTiming();
    // total covers RunReplaceLoop alone. The library's own time also takes in the count check and
    // the destruction of the store, as its clock still runs at the end of the body.
    const auto start = bench::TBenchClock::now();
    RunReplaceLoop(store, place, host);
    total += bench::SecondsSince(start);
    if (SearchState().ReplacedCount != 2 * MaxLines) state.SkipWithError("wrong count");
  }
  bench::ReportRatio(state, "vs_sed", total, sed);
}

void FindLastLine(benchmark::State& state, bool matchCase) {
  Setup();
  const double grep = ToolSeconds(std::string("grep ") + (matchCase ? "" : "-i ") + "-n needle '" +
                                  TextFile() + "' > /dev/null");
  TTextStore store;
  Fill(store);
  ResetSearch();
  SearchSettings().FindText = "needle";
  SearchSettings().FindOptions = matchCase ? foMatchCase : 0;
  double total = 0;
  for (auto _ : state) {
    NewCommandStamp();
    // A new place per iteration, so no search starts from the hit of the one before.
    TFindPlace place;
    const auto start = bench::TBenchClock::now();
    const bool found = FindNext(store, place, nullptr);
    total += bench::SecondsSince(start);
    // The line found counts from 1: the needle sits at index 16379 and is reported as 16380.
    if (!found || place.found.line != MaxLines) state.SkipWithError("not found");
  }
  bench::ReportRatio(state, "vs_grep", total, grep);
}

void BM_FindOnLastLine(benchmark::State& state) {
  FindLastLine(state, true);
}
void BM_FindOnLastLineIgnoringCase(benchmark::State& state) {
  FindLastLine(state, false);
}

BENCHMARK(BM_ReplaceAllWord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindOnLastLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindOnLastLineIgnoringCase)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quill

// Sorting a block of 16000 lines against coreutils sort on the same lines in the same run
// ("vs_sort": wall time per run over sort's wall time per run, its process start included, as a
// user waits for it), and formatting and justifying the whole text of 16380 lines.
#include <benchmark/benchmark.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "editor/text_chars.h"
#include "storage/swap_memory.h"
#include "storage/text_store.h"
#include "transform/format_engine.h"
#include "transform/sort_engine.h"

namespace quill {
namespace {

constexpr int kSortLines = 16000;

std::string RandomWord(std::mt19937& rng) {
  static const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string w(1 + rng() % 10, ' ');
  for (char& c : w) c = letters[rng() % letters.size()];
  return w;
}

// Lines of words, some with a number, 20..100 characters.
const std::vector<std::string>& SortInput() {
  static const std::vector<std::string> lines = [] {
    std::mt19937 rng(16000);
    std::vector<std::string> out;
    for (int i = 0; i < kSortLines; ++i) {
      std::string l;
      const size_t target = 20 + rng() % 81;
      while (l.size() < target) {
        if (!l.empty()) l += ' ';
        l += rng() % 5 == 0 ? std::to_string(rng() % 100000) : RandomWord(rng);
      }
      out.push_back(l.substr(0, target));
    }
    return out;
  }();
  return lines;
}

std::string SortFile() {
  static const std::string path = [] {
    const std::string p = bench::BenchTempFile("quill-sort-bench-");
    std::ofstream out(p, std::ios::binary);
    for (const std::string& l : SortInput()) out << l << '\n';
    return p;
  }();
  return path;
}

// 16380 lines in paragraphs of 3..15 lines between empty lines, lines of 20..100 characters:
// formatted to 75 they take fewer lines, so the run never meets the limit of lines.
const std::vector<std::string>& FormatInput() {
  static const std::vector<std::string> lines = [] {
    std::mt19937 rng(16380);
    std::vector<std::string> out;
    while (static_cast<int>(out.size()) < MaxLines) {
      const int paragraph = 3 + static_cast<int>(rng() % 13);
      for (int k = 0; k < paragraph && static_cast<int>(out.size()) < MaxLines; ++k) {
        std::string l;
        const size_t target = 20 + rng() % 81;
        while (l.size() < target) l += (l.empty() ? "" : " ") + RandomWord(rng);
        out.push_back(l);
      }
      if (static_cast<int>(out.size()) < MaxLines) out.emplace_back();
    }
    return out;
  }();
  return lines;
}

void Setup() {
  static bool done = false;
  if (done) return;
  done = true;
  SwapInitWith(SwapConfigFromEnvironment());
  BuildCaseTables(false);
}

void Fill(TTextStore& store, const std::vector<std::string>& lines) {
  store.FreeLines();
  store.SetLimit(MaxLines);
  for (const std::string& l : lines) store.InsertLine(store.Count(), l);
}

double ToolSeconds(const std::string& command) {
  bool failed = false;
  const double seconds = bench::SecondsPerRun(5, [&] {
    if (!failed && std::system(command.c_str()) != 0) failed = true;
  });
  return failed ? 0 : seconds;
}

void SortBlock(benchmark::State& state, const TSortOptions& options, const std::string& tool) {
  Setup();
  const double sort = ToolSeconds("LC_ALL=C sort " + tool + " '" + SortFile() + "' > /dev/null");
  TTextStore store;
  double total = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Fill(store, SortInput());
    state.ResumeTiming();
    const auto start = bench::TBenchClock::now();
    const TSortResult r = SortLines(store, 0, store.Count() - 1, {}, options);
    total += bench::SecondsSince(start);
    if (r != TSortResult::Sorted) state.SkipWithError("not sorted");
  }
  bench::ReportRatio(state, "vs_sort", total, sort);
}

// Alphabetically without case distinction, against sort -f.
void BM_SortBlock(benchmark::State& state) {
  SortBlock(state, {}, "-f");
}
// Descending and case-sensitive, against sort -r.
void BM_SortBlockReverseCaseSensitive(benchmark::State& state) {
  SortBlock(state, {false, true, true}, "-r");
}
// By numbers, against sort -n.
void BM_SortBlockNumeric(benchmark::State& state) {
  SortBlock(state, {true, false, false}, "-n");
}

void BM_FormatWholeText(benchmark::State& state) {
  Setup();
  TTextStore store;
  for (auto _ : state) {
    state.PauseTiming();
    Fill(store, FormatInput());
    state.ResumeTiming();
    const TFormatRunResult r = FormatRun(store, 0, store.Count(), 75);
    if (r.stop != TRunStop::None) state.SkipWithError("the run stopped");
    benchmark::DoNotOptimize(store.Count());
  }
}

void BM_JustifyWholeText(benchmark::State& state) {
  Setup();
  TTextStore store;
  for (auto _ : state) {
    state.PauseTiming();
    Fill(store, FormatInput());
    state.ResumeTiming();
    const TFormatRunResult r = FormatRun(store, 0, store.Count(), 74);
    if (r.stop != TRunStop::None || StretchParagraphs(store, 0, r.last, {1, 75}) != TRunStop::None)
      state.SkipWithError("the run stopped");
  }
}

BENCHMARK(BM_SortBlock)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortBlockReverseCaseSensitive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortBlockNumeric)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormatWholeText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JustifyWholeText)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quill

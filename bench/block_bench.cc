// Copying a block of N lines into a text, line- and column-oriented, the way the block
// commands and the clipboard do it: CopyBlock of the source, InsertBlock at the target. Run
// with 1600 and 16000 lines; the per-line cost stays flat (the reported complexity is O(N)).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "storage/swap_memory.h"
#include "storage/text_store.h"

namespace quill {
namespace {

void Setup() {
  static bool done = false;
  if (done) return;
  done = true;
  SwapInitWith(TSwapConfig{});
}

std::unique_ptr<TTextStore> MakeText(int lines) {
  auto text = std::make_unique<TTextStore>(10, 10);
  text->FreeLines();
  for (int i = 0; i < lines; ++i) {
    std::string line = "line " + std::to_string(i) + " ";
    while (line.size() < 60) line += static_cast<char>('a' + (line.size() * 7 + i) % 26);
    text->InsertLine(text->Count(), line);
  }
  return text;
}

void CopyInto(benchmark::State& state, TBlockMode mode) {
  Setup();
  const int n = static_cast<int>(state.range(0));
  std::unique_ptr<TTextStore> source = MakeText(n);
  for (auto _ : state) {
    state.PauseTiming();
    auto target = std::make_unique<TTextStore>(10, 10);
    target->ReplaceLine(0, "target line");
    state.ResumeTiming();
    std::unique_ptr<TTextStore> copy = source->CopyBlock(mode, 0, 3, n - 1, 40);
    target->InsertBlock(mode, copy, 0, 5);
    benchmark::DoNotOptimize(target->Count());
    state.PauseTiming();
    if (target->Count() < n) state.SkipWithError("the copy did not arrive");
    target.reset();
    state.ResumeTiming();
  }
  state.SetComplexityN(n);
  state.counters["ns_per_line"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}

void BM_LineBlockCopy(benchmark::State& state) {
  CopyInto(state, TBlockMode::Lines);
}
void BM_ColumnBlockCopy(benchmark::State& state) {
  CopyInto(state, TBlockMode::Columns);
}

BENCHMARK(BM_LineBlockCopy)
    ->Arg(1600)
    ->Arg(16000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColumnBlockCopy)
    ->Arg(1600)
    ->Arg(16000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quill

// Loading, reading every line of and saving a 16380-line text with its lines in swap memory,
// in each level configuration. Each result carries "vs_off": its time relative to the same
// work with swap memory off (every line a plain heap block).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "storage/swap_memory.h"

namespace quill {
namespace {

constexpr int kLines = 16380;

enum class TLevel { Off, Ems, Xms, Disk };

TSwapConfig ConfigFor(TLevel level) {
  TSwapConfig config;
  config.enabled = level != TLevel::Off;
  config.emsKB = level == TLevel::Ems ? kDefaultEmsKB : 0;
  config.xmsKB = level == TLevel::Xms ? kDefaultXmsKB : 0;
  config.swapFile = level == TLevel::Disk;
  return config;
}

// A source text of kLines lines, CR LF line ends, lengths like program text.
const std::string& FileImage() {
  static const std::string image = [] {
    std::mt19937 random(2024);
    std::string text;
    for (int i = 0; i < kLines; ++i) {
      int indent = std::uniform_int_distribution<int>(0, 8)(random) * 2;
      int length = std::uniform_int_distribution<int>(0, 70)(random);
      text.append(static_cast<size_t>(indent), ' ');
      for (int k = 0; k < length; ++k)
        text.push_back(static_cast<char>(std::uniform_int_distribution<int>(33, 126)(random)));
      text += "\r\n";
    }
    return text;
  }();
  return image;
}

// One round: split the image into lines stored in swap memory, read every line, write the
// text out again, then free the lines. Returns a checksum so nothing is optimised away.
size_t Round(std::vector<TSwapHandle>& table, std::string& saved) {
  const std::string& image = FileImage();
  table.clear();
  size_t start = 0;
  while (start < image.size()) {
    size_t end = image.find('\r', start);
    table.push_back(SwapNewStr(std::string_view(image).substr(start, end - start)));
    start = end + 2;
  }
  size_t sum = 0;
  std::string line;
  for (TSwapHandle h : table) {
    line = SwapGetStr(h);
    sum += line.size();
  }
  saved.clear();
  for (TSwapHandle h : table) {
    const uint8_t* p = SwapReadPtr(h);
    saved.append(reinterpret_cast<const char*>(p + 1), p[0]);
    saved += "\r\n";
  }
  for (TSwapHandle& h : table) SwapDisposeStr(h);
  return sum + saved.size();
}

double SecondsPerRound(int rounds) {
  std::vector<TSwapHandle> table;
  std::string saved;
  auto begin = std::chrono::steady_clock::now();
  for (int i = 0; i < rounds; ++i) benchmark::DoNotOptimize(Round(table, saved));
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count() / rounds;
}

double OffSecondsPerRound() {
  static const double seconds = [] {
    SwapInitWith(ConfigFor(TLevel::Off));
    SecondsPerRound(3);  // warm up
    double best = SecondsPerRound(20);
    for (int i = 0; i < 4; ++i) best = std::min(best, SecondsPerRound(20));
    SwapDone();
    return best;
  }();
  return seconds;
}

void BM_LoadReadSave(benchmark::State& state) {
  auto level = static_cast<TLevel>(state.range(0));
  double off = OffSecondsPerRound();
  SwapInitWith(ConfigFor(level));
  std::vector<TSwapHandle> table;
  std::string saved;
  if (Round(table, saved) == 0 || saved != FileImage()) state.SkipWithError("text changed");
  double total = 0;
  for (auto _ : state) {
    auto begin = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(Round(table, saved));
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  }
  state.counters["vs_off"] = total / static_cast<double>(state.iterations()) / off;
  state.counters["lines"] = kLines;
  SwapDone();
}

BENCHMARK(BM_LoadReadSave)
    ->ArgName("level")
    ->Arg(static_cast<int>(TLevel::Off))
    ->Arg(static_cast<int>(TLevel::Ems))
    ->Arg(static_cast<int>(TLevel::Xms))
    ->Arg(static_cast<int>(TLevel::Disk))
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quill

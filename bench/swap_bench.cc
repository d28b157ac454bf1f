// Loading, reading every line of and saving a 16380-line text with its lines in swap memory,
// in each level configuration: once with the swap operations on a table of handles, once
// through the line store and real files. Each result carries "vs_off": its time relative to
// the same work with swap memory off (every line a plain heap block).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "common/file_options.h"
#include "storage/swap_memory.h"
#include "storage/text_store.h"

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

// A source text of kLines lines, CR LF between them, lengths like program text.
const std::string& FileImage() {
  static const std::string image = [] {
    std::mt19937 random(2024);
    std::string text;
    for (int i = 0; i < kLines; ++i) {
      int indent = std::uniform_int_distribution<int>(0, 8)(random) * 2;
      int length = std::uniform_int_distribution<int>(0, 70)(random);
      if (length > 0) text.append(static_cast<size_t>(indent), ' ');  // saving trims blanks
      for (int k = 0; k < length; ++k)
        text.push_back(static_cast<char>(std::uniform_int_distribution<int>(33, 126)(random)));
      if (i + 1 < kLines) text += "\r\n";  // a line end after the last line would add a line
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
    size_t end = std::min(image.find('\r', start), image.size());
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
    if (h != table.front()) saved += "\r\n";
    saved.append(reinterpret_cast<const char*>(p + 1), p[0]);
  }
  for (TSwapHandle& h : table) SwapDisposeStr(h);
  return sum + saved.size();
}

// The same work through TTextStore: load the file, read every line, save it under another name.
struct TStoreFiles {
  std::string source, target;
  TStoreFiles() {
    std::filesystem::path dir = std::filesystem::temp_directory_path();
    source = (dir / ("quill-swap-bench-" + std::to_string(::getpid()) + ".txt")).string();
    target = source + ".out";
    std::ofstream(source, std::ios::binary) << FileImage();
  }
  ~TStoreFiles() {
    std::error_code ec;
    std::filesystem::remove(source, ec);
    std::filesystem::remove(target, ec);
  }
};

const TStoreFiles& StoreFiles() {
  static const TStoreFiles files;
  return files;
}

size_t StoreRound() {
  TTextStore store;
  store.LoadFromFile(StoreFiles().source);
  size_t sum = 0;
  std::string line;
  for (int i = 0; i < store.Count(); ++i) {
    store.GetLine(i, line);
    sum += line.size();
  }
  store.FileName = StoreFiles().target;
  store.SaveToFile();
  return sum + store.Status;
}

using TRound = size_t (*)();
size_t TableRound() {
  static std::vector<TSwapHandle> table;
  static std::string saved;
  return Round(table, saved);
}

double SecondsPerRound(TRound round, int rounds) {
  return bench::SecondsPerRun(rounds, [round] { benchmark::DoNotOptimize(round()); });
}

double OffSecondsPerRound(TRound round) {
  SwapInitWith(ConfigFor(TLevel::Off));
  SecondsPerRound(round, 3);  // warm up
  double seconds = SecondsPerRound(round, 30);
  SwapDone();
  return seconds;
}

void Measure(benchmark::State& state, TRound round, double off) {
  double total = 0;
  for (auto _ : state) {
    const auto begin = bench::TBenchClock::now();
    benchmark::DoNotOptimize(round());
    total += bench::SecondsSince(begin);
  }
  bench::ReportRatio(state, "vs_off", total, off);
  state.counters["lines"] = kLines;
}

void BM_SwapTable(benchmark::State& state) {
  static const double off = OffSecondsPerRound(TableRound);
  SwapInitWith(ConfigFor(static_cast<TLevel>(state.range(0))));
  std::vector<TSwapHandle> table;
  std::string saved;
  if (Round(table, saved) == 0 || saved != FileImage()) state.SkipWithError("text changed");
  Measure(state, TableRound, off);
  SwapDone();
}

void BM_TextStore(benchmark::State& state) {
  FileOptions().MakeBackup = false;
  static const double off = OffSecondsPerRound(StoreRound);
  SwapInitWith(ConfigFor(static_cast<TLevel>(state.range(0))));
  StoreRound();
  std::ifstream in(StoreFiles().target, std::ios::binary);
  std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (written != FileImage()) state.SkipWithError("saved text differs from the loaded one");
  Measure(state, StoreRound, off);
  SwapDone();
}

void Levels(benchmark::internal::Benchmark* b) {
  b->ArgName("level");
  for (TLevel level : {TLevel::Off, TLevel::Ems, TLevel::Xms, TLevel::Disk})
    b->Arg(static_cast<int>(level));
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_SwapTable)->Apply(Levels);
BENCHMARK(BM_TextStore)->Apply(Levels);

}  // namespace
}  // namespace quill

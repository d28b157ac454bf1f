// Loading and saving a full-size text through the line store, against reading and writing the
// same bytes with plain read/write in the same run. Each store result carries "vs_plain": its
// wall time relative to the plain transfer of the same file, measured in the same run.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "bench/bench_support.h"
#include "common/file_options.h"
#include "storage/swap_memory.h"
#include "storage/text_store.h"

namespace quill {
namespace {

enum class TKind { Short, LongTabs };

std::string MakeImage(TKind kind) {
  std::string text;
  for (int i = 0; i < MaxLines; ++i) {
    if (kind == TKind::Short) {
      std::string line = "line " + std::to_string(i) + " ";
      while (line.size() < 78) line += static_cast<char>('a' + (line.size() * 7 + i) % 26);
      text += line;
    } else {
      // Tabs and lines of 200..300 characters: conversion and forced breaks.
      std::string line = "\t\tif (x" + std::to_string(i) + ")\t{";
      size_t target = 200 + static_cast<size_t>(i % 101);
      while (line.size() < target) line += (line.size() % 9 == 0) ? '\t' : 'q';
      text += line;
    }
    if (i + 1 < MaxLines) text += "\r\n";
  }
  return text;
}

std::string Dir() {
  static const std::string dir = [] {
    std::string d = (std::filesystem::temp_directory_path() /
                     ("quill-store-bench-" + std::to_string(::getpid())))
                        .string();
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir;
}

std::string FileFor(TKind kind) {
  std::string path = Dir() + (kind == TKind::Short ? "/short.txt" : "/long.txt");
  if (!std::filesystem::exists(path)) {
    std::string image = MakeImage(kind);
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
      if (::write(fd, image.data(), image.size()) != static_cast<ssize_t>(image.size())) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
      }
      ::close(fd);
    }
  }
  return path;
}

size_t PlainRead(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return 0;
  std::string buffer(10000, '\0');
  size_t total = 0;
  ssize_t n;
  while ((n = ::read(fd, buffer.data(), buffer.size())) > 0) {
    benchmark::DoNotOptimize(buffer.data());
    total += static_cast<size_t>(n);
  }
  ::close(fd);
  return total;
}

void PlainWrite(const std::string& path, const std::string& bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  for (size_t pos = 0; pos < bytes.size(); pos += 4096) {
    size_t count = std::min<size_t>(4096, bytes.size() - pos);
    if (::write(fd, bytes.data() + pos, count) != static_cast<ssize_t>(count)) break;
  }
  ::fsync(fd);  // the store syncs before it renames; so does the comparison
  ::close(fd);
}

void Setup() {
  static bool done = false;
  if (done) return;
  done = true;
  TSwapConfig config;
  config.enabled = false;
  SwapInitWith(config);
  FileOptions().MakeBackup = false;
  FileOptions().ReportTabConversion = false;
}

void BM_PlainRead(benchmark::State& state) {
  Setup();
  std::string path = FileFor(static_cast<TKind>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(PlainRead(path));
}

void BM_StoreLoad(benchmark::State& state) {
  Setup();
  std::string path = FileFor(static_cast<TKind>(state.range(0)));
  double plain = bench::SecondsPerRun(20, [&] { benchmark::DoNotOptimize(PlainRead(path)); });
  double total = 0;
  for (auto _ : state) {
    auto start = bench::TBenchClock::now();
    TTextStore store;
    store.LoadFromFile(path);
    benchmark::DoNotOptimize(store.Count());
    total += bench::SecondsSince(start);
  }
  // Wall time per store run over wall time per plain run.
  bench::ReportRatio(state, "vs_plain", total, plain);
}

void BM_PlainWrite(benchmark::State& state) {
  Setup();
  std::string image = MakeImage(static_cast<TKind>(state.range(0)));
  std::string out = Dir() + "/plain.out";
  for (auto _ : state) PlainWrite(out, image);
}

// How the file being saved stands: alone (replaced through a temporary file and a rename), or
// with a second hard link (rewritten in place, its old content kept in a copy meanwhile).
enum class TSaveWay { Rename, InPlace };

void StoreSave(benchmark::State& state, TSaveWay way) {
  Setup();
  TKind kind = static_cast<TKind>(state.range(0));
  TTextStore store;
  store.LoadFromFile(FileFor(kind));
  // The plain comparison writes exactly the bytes the store writes.
  std::string image;
  for (int i = 0; i < store.Count(); ++i) {
    image += store.GetLine(i);
    if (i + 1 < store.Count()) image += "\r\n";
  }
  std::string plainOut = Dir() + "/plain.out";
  double plain = bench::SecondsPerRun(20, [&] { PlainWrite(plainOut, image); });
  store.FileName = Dir() + (way == TSaveWay::Rename ? "/saved.txt" : "/linked.txt");
  if (way == TSaveWay::InPlace) {
    store.SaveToFile();
    const std::string second = Dir() + "/second-name.txt";
    ::unlink(second.c_str());
    if (::link(store.FileName.c_str(), second.c_str()) != 0) state.SkipWithError("no hard link");
  }
  double total = 0;
  for (auto _ : state) {
    auto start = bench::TBenchClock::now();
    store.SaveToFile();
    total += bench::SecondsSince(start);
  }
  bench::ReportRatio(state, "vs_plain", total, plain);
}

void BM_StoreSave(benchmark::State& state) {
  StoreSave(state, TSaveWay::Rename);
}

void BM_StoreSaveInPlace(benchmark::State& state) {
  StoreSave(state, TSaveWay::InPlace);
}

// Arguments: 0 = 16380 lines of 78 characters, 1 = long lines with tabs.
BENCHMARK(BM_PlainRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWrite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreSave)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreSaveInPlace)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quill

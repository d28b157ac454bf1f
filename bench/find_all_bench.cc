// The find in all open texts: 20 text windows of 16380 lines each, searched for a word, the
// sorted result list built in swap memory and its window opened; against grep -n over the
// same 20 files in the same run. "vs_grep" is the wall time per run over grep's (process
// start included, as a user waits for it; grep writes into a file, so that it cannot stop
// at the first hit as it does for /dev/null).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/status_line.h"
#include "bench/bench_support.h"
#include "common/commands.h"
#include "editor/editor_module.h"
#include "editor/result_window.h"
#include "editor/text_view.h"
#include "editor/text_window.h"
#include "platform/headless_display.h"
#include "search/case_tables.h"
#include "search/find_all.h"
#include "search/find_dialogs_commands.h"
#include "search/search_settings.h"
#include "storage/swap_memory.h"
#include "storage/text_store.h"
#include "textui/desktop.h"
#include "textui/program.h"

namespace quill {
namespace {

constexpr int kTexts = 20;
// "widget" stands on every 25th line (655 lines a text, 13100 entries in all: the list holds
// at most 16380); "needle" once, on the last line of each text.
constexpr int kWidgetEvery = 25;

const std::vector<std::string>& Files() {
  static const std::vector<std::string> files = [] {
    std::vector<std::string> names;
    for (int t = 0; t < kTexts; ++t) {
      names.push_back(bench::BenchTempFile("quill_find_all_bench_"));
      std::ofstream out(names.back(), std::ios::binary);
      for (int i = 1; i <= MaxLines; ++i) {
        std::string line =
            "    total += value[" + std::to_string(i) + "] * scale;  // step " + std::to_string(t);
        if (i % kWidgetEvery == 0) line += " widget";
        while (line.size() < 68) line += static_cast<char>('a' + (line.size() * 7 + i) % 26);
        if (i == MaxLines) line += " needle";
        out << line << (i < MaxLines ? "\r\n" : "");
      }
    }
    return names;
  }();
  return files;
}

struct TBenchApp {
  TBenchApp() : display(80, 25), app(display) {
    TSwapConfig config;
    config.swapFile = false;
    SwapInitWith(config);
    app.InitViews();
    // The program's status line, whose busy spinner the search turns.
    auto* status = new TEditorStatusLine(TRect(0, 24, 80, 25));
    app.Insert(status);
    TProgram::statusLine = status;
    InstallEditor();
    InstallSearchCommands();
    BuildCaseTables(false);
    for (const std::string& name : Files()) {
      auto* w = new TTextWindow(TProgram::deskTop->GetExtent(), name);
      InsertTextWindow(w);
    }
    app.Run();
  }
  THeadlessDisplay display;
  TApplication app;
};

TBenchApp& App() {
  static TBenchApp app;
  return app;
}

double GrepSeconds(const std::string& options, const std::string& word) {
  const std::string out = bench::BenchTempFile("quill_find_all_grep_");
  std::string command = "grep -n " + options + " " + word;
  for (const std::string& f : Files()) command += " '" + f + "'";
  command += " > '" + out + "'";
  bool failed = false;
  const double seconds = bench::SecondsPerRun(5, [&] {
    if (!failed && std::system(command.c_str()) == -1) failed = true;
  });
  return failed ? 0 : seconds;
}

void FindAll(benchmark::State& state, const char* word, bool matchCase, int expected) {
  App();
  const double grep = GrepSeconds(matchCase ? "" : "-i", word);
  double total = 0;
  ResetSearch();
  for (auto _ : state) {
    SearchSettings().FindText = word;
    SearchSettings().FindOptions = matchCase ? foMatchCase : 0;
    auto list = std::make_unique<TSearchResultList>();
    list->DialogPending = false;
    const auto start = bench::TBenchClock::now();
    TSearchResultWindow* w = FindInAllFiles(std::move(list));
    total += bench::SecondsSince(start);
    if (!w || w->Viewer->range != expected) {
      state.SkipWithError(("wrong result: " + std::to_string(w ? w->Viewer->range : -1)).c_str());
      break;
    }
    state.PauseTiming();
    w->Close();
    state.ResumeTiming();
  }
  bench::ReportRatio(state, "vs_grep", total, grep);
  state.counters["entries"] = expected;
}

void BM_FindAllFrequentWord(benchmark::State& state) {
  FindAll(state, "widget", true, kTexts * (MaxLines / kWidgetEvery));
}
void BM_FindAllFrequentWordIgnoringCase(benchmark::State& state) {
  FindAll(state, "widget", false, kTexts * (MaxLines / kWidgetEvery));
}
void BM_FindAllRareWord(benchmark::State& state) {
  FindAll(state, "needle", true, kTexts);
}
void BM_FindAllRareWordIgnoringCase(benchmark::State& state) {
  FindAll(state, "needle", false, kTexts);
}

BENCHMARK(BM_FindAllFrequentWord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindAllFrequentWordIgnoringCase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindAllRareWord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindAllRareWordIgnoringCase)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quill

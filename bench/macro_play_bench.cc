// Playing a macro of 10000 steps that types into a text of 16380 lines (cursor in the middle),
// against typing the same keys through the program's event loop. The steps are pairs of a
// letter and Backspace, so the text stays as it was. Counters: microseconds per step typed and
// played, and the player's time over the typing's ("played/typed"; also with "Fenster
// aktualisieren" off).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/editor_app.h"
#include "bench/bench_support.h"
#include "common/program_context.h"
#include "editor/text_view.h"
#include "macros/macro_engine.h"
#include "macros/macro_module.h"
#include "macros/macro_program_host.h"
#include "platform/headless_display.h"
#include "storage/swap_memory.h"
#include "storage/text_store.h"

namespace quill {
namespace {

constexpr int kSteps = 10000;
constexpr int kLines = 16380;

const std::string& TextFile() {
  static const std::string name = [] {
    const std::string n = bench::BenchTempFile("quill_macro_bench_");
    std::ofstream out(n, std::ios::binary);
    for (int i = 1; i <= kLines; ++i) {
      out << "    total += value[i] * factor;  // Zeile " << i;
      if (i < kLines) out << "\r\n";
    }
    return n;
  }();
  return name;
}

void Setup() {
  static bool done = false;
  if (done) return;
  done = true;
  TSwapConfig config;
  config.enabled = false;
  SwapInitWith(config);
  // The help file the build puts beside the program, so that start-up shows no message.
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
  TEditorApp::helpFilePath = (exe.parent_path().parent_path() / "bin" / "QUILL.HLP").string();
}

TKeyCode StepKey(int i) {
  return i % 2 ? kbBack : static_cast<TKeyCode>(0x1E00 | ('a' + (i / 2) % 26));
}

struct TBench {
  TBench() {
    Setup();
    app = std::make_unique<TEditorApp>(display, TArgs{"-Z8190", "-S12", TextFile()});
    app->Run();
    auto m = TMacro::Create(kbF7, 0);
    for (int i = 0; i < kSteps; ++i) m->AppendStep({StepKey(i), 0});
    Macros().List().InsertMacro(std::move(m));
  }
  ~TBench() {
    if (TTextView::LastActive && TTextView::LastActive->Store)
      TTextView::LastActive->Store->Modified = false;
  }
  double Typed() {
    for (int i = 0; i < kSteps; ++i) display.PushKey(StepKey(i));
    const auto t0 = bench::TBenchClock::now();
    app->Run();
    return bench::SecondsSince(t0);
  }
  double Played(bool updateWindows) {
    Macros().MacroFlags = updateWindows ? mfUpdateWindows : 0;
    display.PushKey(kbF7);
    int steps = 0;
    MacroHost().onPoll = [&] { ++steps; };
    const auto t0 = bench::TBenchClock::now();
    app->Run();
    const double seconds = bench::SecondsSince(t0);
    MacroHost().onPoll = nullptr;
    if (steps != kSteps) std::abort();  // every step was fed
    return seconds;
  }
  TContextScope context;
  THeadlessDisplay display{80, 25};
  std::unique_ptr<TEditorApp> app;
};

void BM_PlayTenThousandSteps(benchmark::State& state) {
  TBench b;
  double typed = 0, played = 0, held = 0;
  for (auto _ : state) {
    typed += b.Typed();
    played += b.Played(true);
    held += b.Played(false);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["us/step typed"] = typed / runs / kSteps * 1e6;
  state.counters["us/step played"] = played / runs / kSteps * 1e6;
  state.counters["played/typed"] = typed > 0 ? played / typed : 0;
  state.counters["no redraw/typed"] = typed > 0 ? held / typed : 0;
  benchmark::DoNotOptimize(TTextView::LastActive->Line(8190));
}
BENCHMARK(BM_PlayTenThousandSteps)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace quill

// The text view per keystroke: time and terminal bytes for cursor moves and typing in an
// 80x25 and a 250x80 window over a text of 16380 lines, and paging through the whole text.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "bench/bench_support.h"
#include "common/commands.h"
#include "editor/editor_module.h"
#include "editor/text_view.h"
#include "editor/text_window.h"
#include "platform/headless_display.h"
#include "platform/terminal_encoder.h"
#include "storage/text_store.h"
#include "textui/desktop.h"
#include "textui/program.h"

namespace quill {
namespace {

// A headless screen that also counts what a terminal would be sent for each flush.
class TCountingDisplay : public THeadlessDisplay {
 public:
  using THeadlessDisplay::THeadlessDisplay;
  void Flush(const TScreenBuffer& buffer) override {
    THeadlessDisplay::Flush(buffer);
    out_.clear();
    encoder_.Encode(buffer, out_);
    bytes += out_.size();
  }
  size_t bytes = 0;

 private:
  TScreenEncoder encoder_;
  std::string out_;
};

const std::string& BigText() {
  static const std::string name = [] {
    const std::string tmpl = bench::BenchTempFile("quill_view_bench_");
    std::ofstream out(tmpl, std::ios::binary);
    for (int i = 1; i <= 16380; ++i) {
      out << "    for (int i = 0; i < count; ++i) total += value[i];  // Zeile " << i;
      if (i < 16380) out << "\r\n";
    }
    return tmpl;
  }();
  return name;
}

struct TBenchApp {
  TBenchApp(int w, int h) : display(w, h), app(display) {
    app.InitViews();
    InstallEditor();
    window = new TTextWindow(TProgram::deskTop->GetExtent(), BigText());
    InsertTextWindow(window);
    app.Run();
    display.bytes = 0;
  }
  ~TBenchApp() {
    // Leave the text unchanged on disk: the store is dropped without saving.
    if (window->View && window->View->Store) window->View->Store->Modified = false;
  }
  TCountingDisplay display;
  TApplication app;
  TTextWindow* window = nullptr;
};

// Keys go in batches: each run of the event loop starts with a complete redraw, which a
// session does once, not per key.
constexpr int kBatch = 64;

void Report(benchmark::State& state, const TCountingDisplay& display, size_t keys) {
  state.SetItemsProcessed(static_cast<int64_t>(keys));
  state.counters["bytes/key"] = keys ? static_cast<double>(display.bytes) / keys : 0;
  state.counters["time/key"] = benchmark::Counter(
      static_cast<double>(keys), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void Keys(benchmark::State& state, TKeyCode forth, TKeyCode back) {
  TBenchApp b(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  size_t keys = 0;
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) b.display.PushKey(i % 2 ? back : forth);
    b.app.Run();
    keys += kBatch;
  }
  Report(state, b.display, keys);
}

void CursorRight(benchmark::State& state) {
  Keys(state, kbRight, kbLeft);
}
BENCHMARK(CursorRight)->Args({80, 25})->Args({250, 80});

void CursorDown(benchmark::State& state) {
  Keys(state, kbDown, kbUp);
}
BENCHMARK(CursorDown)->Args({80, 25})->Args({250, 80});

void ScrollOneLine(benchmark::State& state) {
  Keys(state, kbCtrlZ, kbCtrlW);
}
BENCHMARK(ScrollOneLine)->Args({80, 25})->Args({250, 80});

// Typing in insert mode: a character and then Backspace, so that the line keeps its length.
void Typing(benchmark::State& state) {
  TBenchApp b(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  b.display.PushKey(kbCtrlF);  // into the line, before "(int"
  b.app.Run();
  b.display.bytes = 0;
  size_t keys = 0;
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) b.display.PushKey(i % 2 ? kbBack : static_cast<TKeyCode>('a'));
    b.app.Run();
    keys += kBatch;
  }
  Report(state, b.display, keys);
}
BENCHMARK(Typing)->Args({80, 25})->Args({250, 80});

void PageDownThroughText(benchmark::State& state) {
  TBenchApp b(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  size_t pages = 0;
  for (auto _ : state) {
    b.display.PushKey(kbCtrlPgUp);
    b.app.Run();
    b.display.bytes = 0;
    // One page down per key until the last line: every page as one run of the loop.
    const int count = b.window->View->LineCount();
    const int step = b.window->View->size.y - 1;
    pages = static_cast<size_t>((count - 1 + step - 1) / step);
    for (size_t i = 0; i < pages; ++i) b.display.PushKey(kbPgDn);
    b.app.Run();
  }
  state.counters["pages"] = static_cast<double>(pages);
  state.counters["bytes/page"] = pages ? static_cast<double>(b.display.bytes) / pages : 0;
}
BENCHMARK(PageDownThroughText)->Args({80, 25})->Args({250, 80})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quill

// Typing per keystroke, redraw included, in the middle and at the end of texts of 100 and
// 16380 lines, against a cursor move in the same window: the ratio must not grow with the
// length of the text.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>
#include <string>

#include "bench/bench_support.h"
#include "common/commands.h"
#include "common/options.h"
#include "editor/editor_module.h"
#include "editor/text_view.h"
#include "editor/text_window.h"
#include "platform/headless_display.h"
#include "storage/text_store.h"
#include "textui/desktop.h"
#include "textui/program.h"

namespace quill {
namespace {

const std::string& TextOf(int lines) {
  static std::map<int, std::string> names;
  auto it = names.find(lines);
  if (it != names.end()) return it->second;
  const std::string tmpl = bench::BenchTempFile("quill_edit_bench_");
  std::ofstream out(tmpl, std::ios::binary);
  for (int i = 1; i <= lines; ++i) {
    out << "    total += value[i] * factor;  // Zeile " << i;
    if (i < lines) out << "\r\n";
  }
  return names[lines] = tmpl;
}

struct TBenchApp {
  TBenchApp(int lines, int cursorLine) : display(80, 25), app(display) {
    app.InitViews();
    InstallEditor();
    window = new TTextWindow(TProgram::deskTop->GetExtent(), TextOf(lines));
    InsertTextWindow(window);
    TPickEntry e;
    e.CurLine = static_cast<uint16_t>(cursorLine);
    e.CurCol = 12;
    e.TopLine = static_cast<uint16_t>(std::max(1, cursorLine - 10));
    e.LeftCol = 1;
    window->View->SetPosition(e);
    app.Run();
  }
  ~TBenchApp() {
    if (window->View && window->View->Store) window->View->Store->Modified = false;
  }
  void Key(TKeyCode k) {
    display.PushKey(k);
    app.Run();
  }
  THeadlessDisplay display;
  TApplication app;
  TTextWindow* window = nullptr;
};

using TClock = std::chrono::steady_clock;

// Microseconds per key of a cursor move right and back.
double MoveMicros(TBenchApp& b) {
  constexpr int kKeys = 400;
  const auto t0 = TClock::now();
  for (int i = 0; i < kKeys; ++i) b.Key(i % 2 ? kbLeft : kbRight);
  return std::chrono::duration<double, std::micro>(TClock::now() - t0).count() / kKeys;
}

// Pairs of keys (forth types or splits, back undoes it) keep the text as it was.
void Pairs(benchmark::State& state, TKeyCode forth, TKeyCode back) {
  const int lines = static_cast<int>(state.range(0));
  const int cursorLine = state.range(1) ? lines : lines / 2;
  TBenchApp b(lines, cursorLine);
  const double move = MoveMicros(b);
  double micros = 0;
  size_t keys = 0;
  for (auto _ : state) {
    const auto t0 = TClock::now();
    b.Key(forth);
    b.Key(back);
    micros += std::chrono::duration<double, std::micro>(TClock::now() - t0).count();
    keys += 2;
  }
  const double perKey = keys ? micros / static_cast<double>(keys) : 0;
  state.counters["us/key"] = perKey;
  state.counters["move us/key"] = move;
  state.counters["ratio to move"] = move > 0 ? perKey / move : 0;
}

// Args: text lines, 0 = cursor in the middle / 1 = on the last line.
void TypeAndBackspace(benchmark::State& state) {
  Pairs(state, 'x', kbBack);
}
BENCHMARK(TypeAndBackspace)->Args({100, 0})->Args({16380, 0})->Args({100, 1})->Args({16380, 1});

void TabAndBackspace(benchmark::State& state) {
  Pairs(state, kbTab, kbBack);
}
BENCHMARK(TabAndBackspace)->Args({100, 0})->Args({16380, 0})->Args({16380, 1});

// Without indentation Backspace at column 1 joins the split line again (with it, Backspace
// would outdent, searching the lines above for a smaller indentation).
void EnterAndJoin(benchmark::State& state) {
  const bool indent = Options().Editor.AutoIndent;
  Options().Editor.AutoIndent = false;
  Pairs(state, kbEnter, kbBack);
  Options().Editor.AutoIndent = indent;
}
BENCHMARK(EnterAndJoin)->Args({100, 0})->Args({16380, 0})->Args({16380, 1});

}  // namespace
}  // namespace quill

// Cost of drawing through the windowing layer: a full redraw of a desktop with overlapping
// windows, and one row written into the front window.
#include <benchmark/benchmark.h>

#include "platform/headless_display.h"
#include "textui/desktop.h"
#include "textui/program.h"
#include "textui/window.h"

namespace quill {
namespace {

class TTextFill : public TView {
 public:
  explicit TTextFill(const TRect& r) : TView(r) { growMode = gfGrowHiX | gfGrowHiY; }
  void Draw() override {
    TDrawBuffer b;
    for (int y = 0; y < size.y; ++y) {
      // Blanks go first: the text has 45 characters and the view inside a 50-column window is 48
      // wide, so the last 3 cells need a defined content.
      b.MoveChar(0, ' ', MapColor(6), size.x);
      b.MoveStr(0, "int main(int argc, char** argv) { return 0; }", MapColor(6));
      WriteLine(0, y, size.x, 1, b);
    }
  }
};

void Populate(int windows) {
  for (int i = 0; i < windows; ++i) {
    // Each window lies 3 columns right of and 1 row below the one before. The last of 20 spans
    // columns 57 to 106 and rows 19 to 33, partly outside the 80x25 screen.
    auto* w = new TWindow(TRect(i * 3, i, i * 3 + 50, i + 15), "Fenster", i % 9 + 1);
    TRect inner = w->GetExtent();
    inner.Grow(-1, -1);
    w->Insert(new TTextFill(inner));
    TProgram::deskTop->Insert(w);
  }
}

void BM_FullRedraw(benchmark::State& state) {
  // Declared before app, which is built on it, and so destroyed after it.
  THeadlessDisplay display(80, 25);
  TApplication app(display);
  app.InitViews();
  Populate(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    app.DrawView();
    benchmark::DoNotOptimize(app.Screen().At(40, 12));
  }
}
BENCHMARK(BM_FullRedraw)->Arg(1)->Arg(8)->Arg(20);

void BM_WriteOneRowInFrontWindow(benchmark::State& state) {
  THeadlessDisplay display(80, 25);
  TApplication app(display);
  app.InitViews();
  Populate(static_cast<int>(state.range(0)));
  // Needs at least one window from Populate; the cast holds because it inserts TWindow objects
  // only.
  TView* front = static_cast<TWindow*>(TProgram::deskTop->current)->First();
  for (auto _ : state) {
    front->WriteStr(0, 3, "    x = y + 1;", 6);
    benchmark::DoNotOptimize(app.Screen().At(40, 12));
  }
}
BENCHMARK(BM_WriteOneRowInFrontWindow)->Arg(1)->Arg(20);

}  // namespace
}  // namespace quill

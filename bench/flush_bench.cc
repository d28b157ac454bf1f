// Terminal output of the flush: bytes and time for full redraws and for one changed cell.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/terminal_encoder.h"

namespace quill {
namespace {

// A screen like the editor's: menu line, framed window with text, status line.
TScreenBuffer EditorLikeScreen(int w, int h) {
  TScreenBuffer b(w, h, TCell{0xB1, 0x71});
  b.PutText(0, 0, std::string(w, ' '), 0x70);
  b.PutText(2, 0, "Datei  Bearbeiten  Suchen  Optionen  Fenster  Hilfe", 0x70);
  for (int y = 1; y < h - 1; ++y) {
    std::string row(w, ' ');
    row[0] = '\xBA';
    row[w - 1] = '\xBA';
    std::string text =
        "    for (int i = 0; i < count; ++i) total += value[i]; // Zeile " + std::to_string(y);
    // Both lengths are cut to w - 2, so the row stays w characters long and the right border stays
    // in its column. With w = 40, 38 characters of the text replace 38 blanks.
    row.replace(1, std::min<size_t>(text.size(), w - 2), text.substr(0, w - 2));
    b.PutText(0, y, row, y % 7 == 0 ? 0x1E : 0x1F);
  }
  b.PutText(0, h - 1, std::string(w, ' '), 0x30);
  // The literal is split after \x99 because a hex escape takes in all hex digits that follow, and
  // the two f's would become part of it.
  b.PutText(1, h - 1,
            "F1 Hilfe  F2 Speichern  F3 \x99"
            "ffnen  Alt-X Ende",
            0x30);
  b.cursorShape = TCursorShape::Underline;
  b.cursorX = 5;
  b.cursorY = 3;
  return b;
}

void FullRedraw(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  TScreenBuffer b = EditorLikeScreen(w, h);
  TScreenEncoder enc;
  std::string out;
  size_t bytes = 0;
  for (auto _ : state) {
    // The encoder is reused, so without this the second pass would encode a screen equal to the
    // one just sent.
    enc.Invalidate();
    out.clear();
    enc.Encode(b, out);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(FullRedraw)->Args({80, 25})->Args({250, 80});

void OneChangedCell(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  TScreenBuffer b = EditorLikeScreen(w, h);
  TScreenEncoder enc;
  std::string out;
  // The whole screen goes out before the timing, leaving the loop with just the differences.
  enc.Encode(b, out);
  size_t bytes = 0;
  uint8_t ch = 'a';
  for (auto _ : state) {
    // A typed character: one cell and the cursor one column on.
    b.At(10, 5).ch = ch;
    // Stepping through a to z gives the cell a new character in each pass; an unchanged one would
    // leave just the cursor to send.
    ch = ch == 'z' ? 'a' : ch + 1;
    b.cursorX = b.cursorX == 11 ? 10 : 11;
    out.clear();
    enc.Encode(b, out);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(OneChangedCell)->Args({80, 25})->Args({250, 80});

void ScrollAllRows(benchmark::State& state) {
  // Scrolling a text window: every row of the window changes.
  TScreenBuffer a = EditorLikeScreen(80, 25);
  // b is a moved up by one row inside the frame: row 1 takes row 2, and row 23 takes row 1.
  // Borders, menu and status line stay equal.
  TScreenBuffer b = a;
  for (int y = 1; y < 24; ++y)
    for (int x = 1; x < 79; ++x) b.At(x, y) = a.At(x, y + 1 < 24 ? y + 1 : 1);
  TScreenEncoder enc;
  std::string out;
  enc.Encode(a, out);
  size_t bytes = 0;
  // Starts false so that the first timed frame is b, since a was just encoded; after that the two
  // alternate and no frame follows itself.
  bool flip = false;
  for (auto _ : state) {
    out.clear();
    enc.Encode(flip ? a : b, out);
    flip = !flip;
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(ScrollAllRows);

}  // namespace
}  // namespace quill

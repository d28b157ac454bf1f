// Printing's work per step and per job: laying out a text of 16380 lines into pages, one
// spooler line with redrawn characters (9-pin and LaserJet), and the editor's picture per
// keystroke (PNG for kitty, sixel). Counters: "bytes" of output per iteration.
#include <benchmark/benchmark.h>

#include <string>

#include "print/glyph_picture.h"
#include "print/header_footer.h"
#include "print/page_layout.h"
#include "print/picture.h"
#include "print/printer_driver.h"

namespace quill {
namespace {

// Measures three stages of printing apart from each other: page layout, translation of one line
// for the printer, and the glyph editor's picture. Settings, fonts and glyphs are prepared before
// the timed loops, and each loop builds its output from empty, so "bytes" is the size of one
// result.
void LayoutText(benchmark::State& state) {
  TPageLayoutSettings s;
  s.LineNumbers = true;
  THeaderFooterInput in;
  in.Items = 0x3F;
  in.FileName = "/home/anna/src/main.c";
  const THeaderFooter hf = BuildHeaderFooter(in);
  const std::string line(120, 'x');
  size_t bytes = 0;
  for (auto _ : state) {
    // A new layout per iteration, so each job starts at its first page. Finish comes after the
    // last line and adds to the same output.
    TPageLayout layout(s, hf);
    std::string out;
    for (int i = 0; i < 16380; ++i) layout.FormatLine(i, 16380, line, out);
    layout.Finish(16380, out);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(LayoutText)->Unit(benchmark::kMillisecond);

void TranslateRedrawnLine(benchmark::State& state) {
  TFontImage font{};
  // A fixed pattern, cut to a byte: i = 7 gives 259, stored as 3.
  for (size_t i = 0; i < font.size(); ++i) font[i] = static_cast<uint8_t>(i * 37);
  TNinePinGlyphs ninePin;
  ninePin.Build(font);
  TCharBitSet changed;
  TPrinterGlyphs glyphs;
  for (int c = 128; c < 256; ++c) {
    changed.Set(static_cast<uint8_t>(c));
    glyphs.Put(TPrinterGlyph(static_cast<uint8_t>(c), kGlyphWidth, kGlyphHeight));
  }
  // The translation holds pointers to the locals above and to rasters, which must therefore
  // outlive the loop.
  TTranslation t;
  t.Emulation = static_cast<uint16_t>(state.range(0));
  t.ChangedScreenChars = &changed;
  t.NinePin = &ninePin;
  t.Glyphs = &glyphs;
  t.LaserJetCharSet = glyphs.Codes();
  std::array<std::string, 256> rasters;
  // Done once here, so the time per line leaves out preparing the rasters.
  PrepareRasters(glyphs, rasters);
  t.Rasters = &rasters;
  std::string line;
  // Alternates 0xC4 (196), which lies in the redrawn range 128 to 255, with 'a' (97), which does
  // not: 127 of each.
  for (int i = 0; i < 254; ++i) line.push_back(static_cast<char>(i % 2 ? 'a' : 0xC4));
  size_t bytes = 0;
  for (auto _ : state) {
    std::string out;
    TranslateLine(line, t, out);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(TranslateRedrawnLine)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void EditorPicture(benchmark::State& state) {
  TPrinterGlyphs glyphs;
  TPrinterGlyph g('A', kGlyphWidth, kGlyphHeight);
  // A diagonal that starts again at the left when the row number reaches the glyph's width.
  for (int r = 0; r < kGlyphHeight; ++r) g.SetDot(r, r % kGlyphWidth, true);
  glyphs.Put(g);
  TFontImage font{};
  TGlyphEditorModel model(glyphs, font, 16);
  model.Select('A');
  TGlyphPictureState s;
  s.Hint = "Druckerzeichen ver\x84ndern";
  size_t bytes = 0;
  for (auto _ : state) {
    // Painting is inside the loop because the picture is made anew per keystroke; argument 0 then
    // encodes it for kitty, 1 as sixel.
    const TPicture p = PaintGlyphEditor(model, s);
    const std::string out = state.range(0) ? SixelSequence(p) : KittyPictureSequence(p, 1, 80, 25);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(EditorPicture)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quill

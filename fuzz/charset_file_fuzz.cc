// Feeds random bytes to the reader of character-set files: it must refuse or take them without
// reading out of bounds, and what it takes must write back to the same bytes' meaning.
#include <cstdint>
#include <cstdlib>

#include "print/charset_file.h"
#include "textui/stream_memory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quill;
  TMemoryStream in(data, size);
  TScreenFonts fonts;
  TPrinterGlyphs glyphs;
  if (ReadCharSetStream(in, fonts, glyphs) != TCharSetRead::Ok) {
    if (glyphs.Count() != 0) std::abort();  // nothing taken from a refused file
    return 0;
  }
  for (int i = 1; i < glyphs.Count(); ++i)
    if (glyphs.GlyphAt(i - 1)->Code <= glyphs.GlyphAt(i)->Code) std::abort();
  TMemoryStream out;
  PutPrinterGlyphs(out, glyphs);
  TMemoryStream back(out.Data().data(), out.Data().size());
  TPrinterGlyphs again;
  if (!GetPrinterGlyphs(back, again) || again.Count() != glyphs.Count()) std::abort();
  for (int i = 0; i < glyphs.Count(); ++i)
    if (!(*again.GlyphAt(i) == *glyphs.GlyphAt(i))) std::abort();
  return 0;
}

// Arbitrary child output: the capture reader gives lines of at most 131 characters whatever
// the pieces it arrives in, and the kept screen's emulator ends on the same screen whether
// runs of plain text are shortened or not (the same pieces either way: libvterm itself may
// take a malformed UTF-8 sequence differently when it is split).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "devtools/dos_screen.h"
#include "devtools/program_output.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t control = data[0];
  std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
  const size_t step = 1 + (control >> 3);

  quill::TProgramOutput whole, pieces;
  quill::TCaptureLineBuilder a(whole), b(pieces);
  a.Feed(input);
  a.Finish();
  for (size_t i = 0; i < input.size(); i += step) b.Feed(input.substr(i, step));
  b.Finish();
  if (whole.Lines() != pieces.Lines()) __builtin_trap();
  for (const std::string& line : whole.Lines())
    if (line.size() > quill::kCaptureLineWidth) __builtin_trap();

  const int rows = 2 + (control & 7);
  quill::TDosScreen shortened(rows, 20), plain(rows, 20);
  plain.SetShortening(false);
  const size_t piece = 64 + static_cast<size_t>(control) * 16;
  for (size_t i = 0; i < input.size(); i += piece) {
    shortened.Feed(input.substr(i, piece));
    plain.Feed(input.substr(i, piece));
  }
  const quill::TDosScreenImage x = shortened.Image(), y = plain.Image();
  if (x.cursorX != y.cursorX || x.cursorY != y.cursorY || x.cells != y.cells) __builtin_trap();
  return 0;
}

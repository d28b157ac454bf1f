// Arbitrary child output: the capture reader gives lines of at most 131 characters whatever
// the pieces it arrives in, and the kept screen's emulator ends on the same screen whether
// runs of plain text are shortened or not (the same pieces either way: libvterm itself may
// take a malformed UTF-8 sequence differently when it is split).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "devtools/dos_screen.h"
#include "devtools/program_output.h"

namespace {

// The input with every byte that is not part of a well-formed UTF-8 character made "?".
std::string WellFormed(std::string_view in) {
  std::string out;
  for (size_t i = 0; i < in.size();) {
    const auto b = static_cast<uint8_t>(in[i]);
    size_t len = b < 0x80                 ? 1
                 : b >= 0xC2 && b <= 0xDF ? 2
                 : b >= 0xE0 && b <= 0xEF ? 3
                 : b >= 0xF0 && b <= 0xF4 ? 4
                                          : 0;
    bool ok = len > 0 && i + len <= in.size();
    for (size_t k = 1; ok && k < len; ++k) ok = (static_cast<uint8_t>(in[i + k]) & 0xC0) == 0x80;
    if (ok && len == 3) {
      const auto c = static_cast<uint8_t>(in[i + 1]);
      ok = !(b == 0xE0 && c < 0xA0) && !(b == 0xED && c >= 0xA0);
    }
    if (ok && len == 4) {
      const auto c = static_cast<uint8_t>(in[i + 1]);
      ok = !(b == 0xF0 && c < 0x90) && !(b == 0xF4 && c >= 0x90);
    }
    if (ok) {
      out.append(in.substr(i, len));
      i += len;
    } else {
      out += '?';
      ++i;
    }
  }
  return out;
}

}  // namespace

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

  // libvterm decodes malformed UTF-8 depending on what came long before (a lead byte's
  // leftovers swallow later bytes), so the screens are compared on well-formed text.
  const std::string text = WellFormed(input);
  const int rows = 2 + (control & 7);
  quill::TDosScreen shortened(rows, 20), plain(rows, 20);
  plain.SetShortening(false);
  const size_t piece = 64 + static_cast<size_t>(control) * 16;
  for (size_t i = 0; i < text.size(); i += piece) {
    shortened.Feed(std::string_view(text).substr(i, piece));
    plain.Feed(std::string_view(text).substr(i, piece));
  }
  const quill::TDosScreenImage x = shortened.Image(), y = plain.Image();
  if (x.cursorX != y.cursorX || x.cursorY != y.cursorY || x.cells != y.cells) __builtin_trap();
  return 0;
}

/*
 * Converts between code page 437 bytes and Unicode. One glyph table feeds two others built during
 * static initialisation: ready UTF-8 text for each byte, and a list sorted by code point for the
 * way back. The glyph functions treat control codes as pictures, while the text functions keep
 * bytes below 0x80 as ASCII, so the two families must not be mixed on one text. Decoding of UTF-8
 * goes through TUtf8Decoder, which keeps its state between bytes.
 */
#include "platform/cp437.h"

#include <algorithm>
#include <array>

namespace quill {
namespace {

// Indexed by the byte itself, so the order is fixed. Entries are 16 bits wide, which is why three
// bytes of UTF-8 are enough for a glyph.
constexpr char16_t kGlyphs[256] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642,
    0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020, 0x0021, 0x0022, 0x0023,
    0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B,
    0x003C, 0x003D, 0x003E, 0x003F, 0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053,
    0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B,
    0x006C, 0x006D, 0x006E, 0x006F, 0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302, 0x00C7, 0x00FC, 0x00E9, 0x00E2,
    0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2,
    0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566,
    0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0,
    0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A,
    0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Each slot holds up to three UTF-8 bytes and at least one zero left by the initialiser, which
// ends the string. Byte 0x80 is U+00C7 and becomes C3 87.
struct TUtf8Glyphs {
  char text[256][4] = {};
  TUtf8Glyphs() {
    for (int b = 0; b < 256; ++b) {
      char32_t cp = kGlyphs[b];
      char* p = text[b];
      if (cp < 0x80) {
        p[0] = static_cast<char>(cp);
      } else if (cp < 0x800) {
        p[0] = static_cast<char>(0xC0 | (cp >> 6));
        p[1] = static_cast<char>(0x80 | (cp & 0x3F));
      } else {
        // Byte 0x01 is U+263A and is split into 4, 6 and 6 bits: E2 98 BA.
        p[0] = static_cast<char>(0xE0 | (cp >> 12));
        p[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        p[2] = static_cast<char>(0x80 | (cp & 0x3F));
      }
    }
  }
};

// Built before main() so that the signal-safe lookup never initialises anything.
const TUtf8Glyphs gUtf8;

struct TReverseEntry {
  char16_t cp;
  uint8_t byte;
};

// The entries are 31 control codes, 0x7F and 128 upper bytes, exactly 160, so no zero entry is
// left over to upset the binary search. Byte 0 is left out because its glyph is the space, and
// 0x20 to 0x7E because UnicodeToCp437 answers them before searching.
const std::array<TReverseEntry, 160> gReverse = [] {
  std::array<TReverseEntry, 160> r{};
  size_t n = 0;
  for (int b = 1; b < 0x20; ++b) r[n++] = {kGlyphs[b], static_cast<uint8_t>(b)};
  r[n++] = {kGlyphs[0x7F], 0x7F};
  for (int b = 0x80; b < 0x100; ++b) r[n++] = {kGlyphs[b], static_cast<uint8_t>(b)};
  std::sort(r.begin(), r.begin() + n,
            [](const TReverseEntry& a, const TReverseEntry& b) { return a.cp < b.cp; });
  return r;
}();

}  // namespace

char32_t Cp437ToUnicode(uint8_t byte) {
  return kGlyphs[byte];
}

int UnicodeToCp437(char32_t cp) {
  // Two characters can share a byte: U+0001 returns 1 here, and U+263A finds 1 in the table.
  if (cp < 0x80) return static_cast<int>(cp);
  if (cp > 0xFFFF) return -1;
  auto it = std::lower_bound(gReverse.begin(), gReverse.end(), cp,
                             [](const TReverseEntry& e, char32_t v) { return e.cp < v; });
  // lower_bound gives the first entry not below cp, which may be a different character, so
  // equality has to be tested.
  if (it == gReverse.end() || it->cp != cp) return -1;
  return it->byte;
}

int Cp437TextByte(char32_t cp) {
  if (cp < 0x80) return static_cast<int>(cp);
  const int b = UnicodeToCp437(cp);
  // A result below 0x80 at this point is the picture of a control code or of 0x7F. U+263A would
  // give 1 and is refused, while U+00C7 gives 0x80 and passes.
  return b >= 0x80 ? b : -1;
}

void AppendCp437TextAsUtf8(std::string_view cp437, std::string& out) {
  size_t i = 0;
  while (i < cp437.size()) {
    // Runs of ASCII go across at once.
    size_t j = i;
    while (j < cp437.size() && static_cast<unsigned char>(cp437[j]) < 0x80) ++j;
    out.append(cp437.data() + i, j - i);
    if (j == cp437.size()) break;
    // The byte at j is 0x80 or above here, so the table never turns a control code into its
    // picture. The output is appended to, not cleared first.
    out += gUtf8.text[static_cast<unsigned char>(cp437[j])];
    i = j + 1;
  }
}

const char* Cp437GlyphUtf8(uint8_t byte) {
  return gUtf8.text[byte];
}

std::string Cp437StringToUtf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size() + cp437.size() / 2);
  for (unsigned char c : cp437) out += gUtf8.text[c];
  return out;
}

std::string Utf8StringToCp437(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  TUtf8Decoder dec;
  for (unsigned char c : utf8) {
    char32_t cp = 0;
    // Pending and Invalid both add nothing, so a sequence cut off at the end of the input is
    // dropped with the decoder.
    if (dec.Feed(c, cp) != TUtf8Decoder::TStep::Done) continue;
    int b = UnicodeToCp437(cp);
    if (b >= 0) out += static_cast<char>(b);
  }
  return out;
}

// Between calls need_ counts the continuation bytes still due, cp_ holds the bits so far and min_
// the smallest value allowed for that length. For C3 87 the lead leaves 3 with one byte due, then
// (3 << 6) | 7 gives 0xC7. The caller's cp is written only on Done.
TUtf8Decoder::TStep TUtf8Decoder::Feed(uint8_t byte, char32_t& cp) {
  if (need_ > 0) {
    if ((byte & 0xC0) == 0x80) {
      cp_ = (cp_ << 6) | (byte & 0x3F);
      if (--need_ > 0) return TStep::Pending;
      // Overlong forms, surrogates and values past U+10FFFF are malformed.
      if (cp_ < min_ || cp_ > 0x10FFFF || (cp_ >= 0xD800 && cp_ <= 0xDFFF)) return TStep::Invalid;
      cp = cp_;
      return TStep::Done;
    }
    // Clearing need_ first keeps the recursion to one level. After E2, the byte 41 gives Done with
    // "A"; a C3 instead gives Invalid, yet its own sequence is now open and the next byte
    // continues it.
    need_ = 0;
    TStep restart = Feed(byte, cp);
    // The broken sequence is dropped; the byte that broke it starts afresh.
    return restart == TStep::Done ? TStep::Done : TStep::Invalid;
  }
  if (byte < 0x80) {
    cp = byte;
    return TStep::Done;
  }
  if ((byte & 0xE0) == 0xC0) {
    // C0 and C1 are accepted as leads here and fail later against min_: C1 81 adds up to 0x41,
    // below 0x80.
    cp_ = byte & 0x1F, need_ = 1, min_ = 0x80;
  } else if ((byte & 0xF0) == 0xE0) {
    cp_ = byte & 0x0F, need_ = 2, min_ = 0x800;
  } else if ((byte & 0xF8) == 0xF0) {
    cp_ = byte & 0x07, need_ = 3, min_ = 0x10000;
  } else {
    return TStep::Invalid;
  }
  return TStep::Pending;
}

}  // namespace quill

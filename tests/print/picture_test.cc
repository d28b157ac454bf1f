// The editor's picture: PNG and sixel forms, the kitty command, the painting and the editor on
// a display that shows pictures.
#include "print/picture.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/key_codes.h"
#include "print/glyph_editor.h"
#include "print/glyph_picture.h"
#include "tests/textui/dialog_test_support.h"

namespace quill {
namespace {

using testing::THeadlessApp;

// Reads four bytes, most significant first, as PNG lengths and checksums are stored. The cast to
// uint8_t comes before the shift so that a byte above 127 in a signed char does not spill ones
// into the higher bytes.
uint32_t Big32(const std::string& s, size_t at) {
  return static_cast<uint32_t>(
      static_cast<uint8_t>(s[at]) << 24 | static_cast<uint8_t>(s[at + 1]) << 16 |
      static_cast<uint8_t>(s[at + 2]) << 8 | static_cast<uint8_t>(s[at + 3]));
}

// Inflates a zlib stream of fixed-code blocks (all the encoder makes); empty on any fault.
std::vector<uint8_t> InflateFixed(const std::string& z) {
  std::vector<uint8_t> out;
  size_t bit = 16;  // after the two header bytes
  // Plain numbers are packed lowest bit first: the first bit read becomes bit 0 of the result.
  // Both lambdas move the same bit position, so the order of the calls is the order of the stream.
  auto get = [&](int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i, ++bit)
      v |= ((static_cast<uint8_t>(z[bit / 8]) >> (bit % 8)) & 1u) << i;
    return v;
  };
  auto code = [&](int n) {  // n bits, most significant first
    uint32_t v = 0;
    for (int i = 0; i < n; ++i, ++bit)
      v = v << 1 | ((static_cast<uint8_t>(z[bit / 8]) >> (bit % 8)) & 1u);
    return v;
  };
  static const int kLBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
  static const int kLExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
  static const int kDBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                 33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
  static const int kDExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                  6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
  const bool last = get(1);
  // Only a stream whose first block is also its last, with block type 1, is taken.
  if (!last || get(2) != 1) return {};
  for (;;) {
    // The longest symbol takes 31 bits (8 code, 5 length extra, 5 distance, 13 distance extra).
    // Begun at bit 7 of a byte it ends in the fourth byte after it, so this one test covers the
    // reads of a whole round.
    if (bit / 8 + 4 >= z.size()) return {};
    int sym;
    uint32_t c = code(7);
    // Seven bits settle symbols 256 to 279; larger values are the start of an 8 or 9 bit code.
    if (c <= 0x17) {
      sym = 256 + static_cast<int>(c);
    } else {
      // With the eighth bit, 0x30 to 0xBF are the literals 0 to 143: 'A' (65) is 0x71, read as
      // 0x38 and then a 1. Values above 0xC7 need a ninth bit, and 0x190 is then literal 144.
      c = c << 1 | code(1);
      if (c >= 0x30 && c <= 0xBF)
        sym = static_cast<int>(c - 0x30);
      else if (c >= 0xC0 && c <= 0xC7)
        sym = 280 + static_cast<int>(c - 0xC0);
      else
        sym = 144 + static_cast<int>(((c << 1) | code(1)) - 0x190);
    }
    if (sym < 256) {
      out.push_back(static_cast<uint8_t>(sym));
    } else if (sym == 256) {
      return out;
    } else {
      const int l = sym - 257;
      // Symbol 265 gives l = 8: base 11 and one extra bit, so a length of 11 or 12.
      const int length = kLBase[l] + static_cast<int>(get(kLExtra[l]));
      const int d = static_cast<int>(code(5));
      const size_t distance = kDBase[d] + get(kDExtra[d]);
      if (distance > out.size()) return {};
      // Copied byte by byte because the source may overlap what is being written: distance 1 with
      // length 10 repeats the last byte ten times.
      for (int i = 0; i < length; ++i) out.push_back(out[out.size() - distance]);
    }
  }
}

// The colour indices of a PNG the encoder made, after checking its chunks.
std::vector<uint8_t> DecodePng(const std::string& png, int& width, int& height) {
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1A\n");
  std::string idat;
  // A chunk is length, type, body and CRC, so 12 bytes besides its body.
  for (size_t at = 8; at + 12 <= png.size();) {
    const uint32_t n = Big32(png, at);
    const std::string type = png.substr(at + 4, 4);
    const std::string body = png.substr(at + 8, n);
    // The CRC covers type and body but not the length field. A mismatch is reported and the walk
    // goes on, since a fatal assertion cannot be used in a function that returns a value.
    EXPECT_EQ(Crc32(reinterpret_cast<const uint8_t*>(png.data() + at + 4), n + 4),
              Big32(png, at + 8 + n))
        << type;
    if (type == "IHDR") {
      width = static_cast<int>(Big32(body, 0));
      height = static_cast<int>(Big32(body, 4));
    }
    // The zlib stream may be split over several IDAT chunks, so it is joined before it is
    // inflated.
    if (type == "IDAT") idat += body;
    at += 12 + n;
  }
  std::vector<uint8_t> raw = InflateFixed(idat);
  // One byte per pixel plus a filter byte before each row: 37 by 11 pixels make 38 * 11 = 418
  // bytes.
  EXPECT_EQ(raw.size(), static_cast<size_t>(width + 1) * height);
  EXPECT_EQ(Adler32(raw.data(), raw.size()), Big32(idat, idat.size() - 4));
  std::vector<uint8_t> pixels;
  // The size is tested again because the check above does not stop the function; a short result
  // must not be cut into rows.
  for (int y = 0; y < height && raw.size() == static_cast<size_t>(width + 1) * height; ++y) {
    // Filter type 0 means the row holds the indices unchanged, so they can be copied without
    // undoing a prediction.
    EXPECT_EQ(raw[static_cast<size_t>(y) * (width + 1)], 0);
    pixels.insert(pixels.end(), raw.begin() + y * (width + 1) + 1,
                  raw.begin() + (y + 1) * (width + 1));
  }
  return pixels;
}

TEST(Picture, PngHoldsEveryPixel) {
  TPicture p(37, 11);
  // Neighbours in a row differ by 7 modulo 16, so the pattern has no horizontal runs; the bar laid
  // over it adds long ones.
  for (int y = 0; y < 11; ++y)
    for (int x = 0; x < 37; ++x) p.Put(x, y, static_cast<uint8_t>((x * 7 + y * 3) % 16));
  p.Bar(2, 2, 30, 9, 12);
  int w = 0, h = 0;
  EXPECT_EQ(DecodePng(EncodePng(p), w, h), p.Pixels());
  EXPECT_EQ(w, 37);
  EXPECT_EQ(h, 11);
}

TEST(Picture, KittyAndSixelForms) {
  TPicture p(12, 7);
  p.Bar(0, 0, 12, 7, 8);
  p.Put(3, 1, 15);
  const std::string kitty = KittyPictureSequence(p, 9, 80, 25);
  EXPECT_EQ(kitty.substr(0, 3), "\x1B_G");
  // f=100 announces PNG data, q=2 silences the terminal's answers and C=1 keeps the cursor in
  // place. m=0 in the first command means that no further chunk follows.
  EXPECT_NE(kitty.find("a=T,f=100,q=2,C=1,i=9,c=80,r=25,m=0;"), std::string::npos);
  EXPECT_EQ(kitty.substr(kitty.size() - 2), "\x1B\\");
  EXPECT_EQ(KittyDeleteSequence(9), "\x1B_Ga=d,d=I,q=2,i=9\x1B\\");
  // A sixel character is 63 plus six bits, the top row lowest: '~' is all six rows, '|' all but
  // row 1, 'A' row 1 alone and '@' the top row. "!8~" repeats eight times, '$' goes back to the
  // start of the band for the next colour and '-' begins the next band.
  const std::string sixel = SixelSequence(p);
  EXPECT_EQ(sixel.substr(0, 18), "\x1BP0;1;0q\"1;1;12;7#");
  // Band 1 (rows 0-5): grey but for row 1 of column 3, which is white; band 2: the last row.
  EXPECT_NE(sixel.find("#8~~~|!8~$#15?"
                       "?"
                       "?A!8?-#8!12@-\x1B\\"),
            std::string::npos);
  EXPECT_EQ(sixel.substr(sixel.size() - 2), "\x1B\\");
}

TEST(GlyphPicture, PaintsTheBitmapAndFindsItsDots) {
  TPrinterGlyphs glyphs;
  TPrinterGlyph g('A', kGlyphWidth, kGlyphHeight);
  // Two opposite corners of the 24 by 50 bitmap, to catch an offset or swapped axes at either end.
  g.SetDot(0, 0, true);
  g.SetDot(49, 23, true);
  glyphs.Put(g);
  TFontImage font{};
  TGlyphEditorModel m(glyphs, font, 16);
  m.Select('A');
  TGlyphPictureState s;
  s.Focus = TGlyphFocus::Table;
  const TPicture p = PaintGlyphEditor(m, s);
  ASSERT_EQ(p.Width(), 640);
  ASSERT_EQ(p.Height(), 350);
  EXPECT_EQ(p.At(0, 0), 8);  // the dark grey screen
  // Dot (0, 0) is black inside its grid cell, the cell beside it white.
  const TGlyphHit first = GlyphPictureHit(42, 54, s);
  ASSERT_EQ(first.kind, TGlyphHit::Dot);
  EXPECT_EQ(first.row, 0);
  EXPECT_EQ(first.column, 0);
  EXPECT_EQ(p.At(42, 54), 0);
  EXPECT_EQ(p.At(47, 54), 15);
  // Dot cells are 5 pixels wide and 4 high from (40, 52); the added 2 lands inside the cell rather
  // than on its edge.
  const TGlyphHit last = GlyphPictureHit(40 + 23 * 5 + 2, 52 + 49 * 4 + 2, s);
  EXPECT_EQ(last.row, 49);
  EXPECT_EQ(last.column, 23);
  EXPECT_EQ(p.At(40 + 23 * 5 + 2, 52 + 49 * 4 + 2), 0);
  // Table cells are 13 by 12 pixels from (200, 52), 32 codes to a row: row 2, column 1 is 2 * 32 +
  // 1 = 65.
  EXPECT_EQ(GlyphPictureHit(200 + 13 + 1, 52 + 2 * 12 + 1, s).code, 65);
  EXPECT_EQ(GlyphPictureHit(60, 310, s).kind, TGlyphHit::Button);
  EXPECT_EQ(GlyphPictureHit(5, 5, s).kind, TGlyphHit::Nothing);
}

TEST(GlyphPicture, EditorOnAPictureDisplay) {
  THeadlessApp<> h;
  h.display.pictureProtocol = TPictureProtocol::Kitty;
  TPrinterGlyphs glyphs;
  TFontImage font{};
  // Input is queued before the editor starts, because the call below returns only when the editor
  // closes. A text cell is 8 by 14 pixels, so cell (6, 4) has its centre at (52, 63): column 12 /
  // 5 = 2, row 11 / 4 = 2.
  h.Click(6, 4);   // the picture's dot (2, 2)
  h.Click(30, 4);  // the table: code 3
  h.Click(8, 21);  // "OK"
  EXPECT_TRUE(RunPrinterFontEditor(glyphs, font, 16));
  ASSERT_GE(h.display.pictures.size(), 2u);
  EXPECT_EQ(h.display.picturesEnded, 1);
  EXPECT_EQ(h.display.pictures.front().substr(0, 3), "\x1B_G");
  // The dot was set before code 3 was chosen, so it belongs to character 0, where the editor
  // starts. Merely selecting code 3 must not add a glyph, hence the count of 1.
  ASSERT_NE(glyphs.Find(0), nullptr);
  EXPECT_TRUE(glyphs.Find(0)->Dot(2, 2));
  EXPECT_EQ(glyphs.Count(), 1);
}

}  // namespace
}  // namespace quill

/*
 * Holds a picture as one palette index per pixel and turns it into text for a terminal. For the
 * kitty protocol the pixels become a PNG, built here with its own deflate and checksums, then
 * Base64, then escape sequences of limited size. Sixel output is made straight from the pixels.
 * Both forms send kColors as their palette, so an index means the same colour in each.
 */
#include "print/picture.h"

#include <algorithm>
#include <cstddef>

namespace quill {

const std::array<std::array<uint8_t, 3>, 16> TPicture::kColors = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

TPicture::TPicture(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, 0) {}

// Points outside are ignored, and the mask keeps each stored index within the 16 colours.
void TPicture::Put(int x, int y, uint8_t color) {
  if (x >= 0 && y >= 0 && x < width_ && y < height_)
    pixels_[static_cast<size_t>(y) * width_ + x] = color & 0x0F;
}

// x1 and y1 are exclusive: a bar from (0, 0) to (5, 4) covers 20 pixels.
void TPicture::Bar(int x0, int y0, int x1, int y1, uint8_t color) {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, width_);
  y1 = std::min(y1, height_);
  for (int y = y0; y < y1; ++y)
    std::fill(pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_ + x0,
              pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_ + x1, color & 0x0F);
}

void TPicture::Frame(int x0, int y0, int x1, int y1, uint8_t color) {
  Bar(x0, y0, x1, y0 + 1, color);
  Bar(x0, y1 - 1, x1, y1, color);
  Bar(x0, y0, x0 + 1, y1, color);
  Bar(x1 - 1, y0, x1, y1, color);
}

// The table is built once, on the first call. The value is inverted on entry and on exit, so the
// result for one piece can be passed as crc to go on with the next.
uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

uint32_t Adler32(const uint8_t* data, size_t size) {
  uint32_t a = 1, b = 0;
  for (size_t i = 0; i < size; ++i) {
    // Taking the remainder at each step keeps both sums below 65521, so neither can overflow. The
    // single byte 0x41 gives a = b = 66 and the result 0x00420042.
    a = (a + data[i]) % 65521;
    b = (b + a) % 65521;
  }
  return b << 16 | a;
}

namespace {

// Deflate with the fixed codes; matches are runs (distance 1) and repeats of the row above
// (distance = row length), which is what a picture of flat areas consists of.
class TBitWriter {
 public:
  // Plain numbers go least significant bit first: Bits(1, 2) writes a 1, then a 0.
  void Bits(uint32_t value, int count) {
    for (int i = 0; i < count; ++i) Bit((value >> i) & 1);
  }
  // Huffman codes go most significant bit first.
  void Code(uint32_t code, int length) {
    for (int i = length - 1; i >= 0; --i) Bit((code >> i) & 1);
  }
  // Fills a partial byte with zero bits. Apart from full bytes this may happen only at the very
  // end, since padding in mid-stream would shift the codes after it.
  void Flush() {
    if (fill_) out.push_back(static_cast<char>(byte_));
    byte_ = 0;
    fill_ = 0;
  }
  std::string out;

 private:
  void Bit(uint32_t b) {
    byte_ |= b << fill_;
    if (++fill_ == 8) Flush();
  }
  uint32_t byte_ = 0;
  int fill_ = 0;
};

// The fixed code has four ranges of its own length and start: 65 becomes 0x71 in 8 bits, and 256,
// the end mark, seven zero bits.
void Literal(TBitWriter& w, int symbol) {
  if (symbol < 144)
    w.Code(0x30 + symbol, 8);
  else if (symbol < 256)
    w.Code(0x190 + symbol - 144, 9);
  else if (symbol < 280)
    w.Code(symbol - 256, 7);
  else
    w.Code(0xC0 + symbol - 280, 8);
}

// Needs a length of 3 to 258 and a distance of 1 to 32768; below that the searches would run off
// the front of the tables. Length 20 gives base 19, symbol 269 and the extra value 1 in 2 bits;
// distance 641 gives base 513, code 18 and the extra value 128 in 8 bits.
void Match(TBitWriter& w, int length, int distance) {
  static const int kLengthBase[29] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                      15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                      67, 83, 99, 115, 131, 163, 195, 227, 258};
  static const int kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                       2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
  static const int kDistBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                    33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                    1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
  static const int kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                     6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
  // Searching from the top gives length 258 its own symbol without extra bits, not base 227 plus
  // 31.
  int l = 28;
  while (kLengthBase[l] > length) --l;
  Literal(w, 257 + l);
  w.Bits(length - kLengthBase[l], kLengthExtra[l]);
  int d = 29;
  while (kDistBase[d] > distance) --d;
  w.Code(d, 5);
  w.Bits(distance - kDistBase[d], kDistExtra[d]);
}

std::string Deflate(const std::vector<uint8_t>& data, size_t stride) {
  TBitWriter w;
  w.Bits(1, 1);  // the last block
  w.Bits(1, 2);  // fixed codes
  size_t i = 0;
  while (i < data.size()) {
    size_t best = 0, bestDistance = 0;
    for (size_t distance : {size_t{1}, stride}) {
      if (distance == 0 || distance > i || distance > 32768) continue;
      size_t n = 0;
      while (n < 258 && i + n < data.size() && data[i + n] == data[i + n - distance]) ++n;
      // On a tie the first candidate, distance 1, stays; it needs no extra bits.
      if (n > best) {
        best = n;
        bestDistance = distance;
      }
    }
    // Three bytes is the shortest match deflate can express.
    if (best >= 3) {
      Match(w, static_cast<int>(best), static_cast<int>(bestDistance));
      i += best;
    } else {
      Literal(w, data[i]);
      ++i;
    }
  }
  Literal(w, 256);
  w.Flush();
  return w.out;
}

void PutBig32(std::string& s, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) s.push_back(static_cast<char>((v >> shift) & 0xFF));
}

void Chunk(std::string& png, const char* type, const std::string& data) {
  PutBig32(png, static_cast<uint32_t>(data.size()));
  // The checksum covers the type and the data, while the length in front counts the data alone.
  std::string body = std::string(type, 4) + data;
  png += body;
  PutBig32(png, Crc32(reinterpret_cast<const uint8_t*>(body.data()), body.size()));
}

std::string Base64(const std::string& data) {
  static const char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((data.size() + 2) / 3 * 4);
  for (size_t i = 0; i < data.size(); i += 3) {
    uint32_t v = static_cast<uint8_t>(data[i]) << 16;
    if (i + 1 < data.size()) v |= static_cast<uint8_t>(data[i + 1]) << 8;
    if (i + 2 < data.size()) v |= static_cast<uint8_t>(data[i + 2]);
    out.push_back(kAlphabet[(v >> 18) & 63]);
    out.push_back(kAlphabet[(v >> 12) & 63]);
    // Missing input bytes become "=": the single byte "A" gives "QQ==".
    out.push_back(i + 1 < data.size() ? kAlphabet[(v >> 6) & 63] : '=');
    out.push_back(i + 2 < data.size() ? kAlphabet[v & 63] : '=');
  }
  return out;
}

}  // namespace

std::string EncodePng(const TPicture& p) {
  std::string png = "\x89PNG\r\n\x1A\n";
  std::string header;
  PutBig32(header, static_cast<uint32_t>(p.Width()));
  PutBig32(header, static_cast<uint32_t>(p.Height()));
  // The explicit length is needed because the bytes contain zeros, at which a plain C string would
  // end.
  header +=
      std::string("\x08\x03\x00\x00\x00", 5);  // 8 bits, palette, deflate, no filter, no interlace
  Chunk(png, "IHDR", header);
  std::string palette;
  for (const auto& c : TPicture::kColors)
    palette.append(reinterpret_cast<const char*>(c.data()), 3);
  Chunk(png, "PLTE", palette);
  // Each row: filter type 0, then the colour indices.
  const size_t stride = static_cast<size_t>(p.Width()) + 1;
  std::vector<uint8_t> raw;
  raw.reserve(stride * p.Height());
  for (int y = 0; y < p.Height(); ++y) {
    raw.push_back(0);
    raw.insert(raw.end(), p.Pixels().begin() + static_cast<std::ptrdiff_t>(y) * p.Width(),
               p.Pixels().begin() + static_cast<std::ptrdiff_t>(y + 1) * p.Width());
  }
  std::string z = "\x78\x01";
  z += Deflate(raw, stride);
  // This checksum is taken over the raw rows, not the compressed bytes, and closes the zlib
  // stream.
  PutBig32(z, Adler32(raw.data(), raw.size()));
  Chunk(png, "IDAT", z);
  Chunk(png, "IEND", "");
  return png;
}

std::string KittyPictureSequence(const TPicture& picture, int id, int columns, int rows) {
  const std::string data = Base64(EncodePng(picture));
  std::string s;
  // A multiple of 4, so no Base64 group is split between pieces. 5000 characters go out as 4096
  // with m=1 and 904 with m=0; the picture's settings stand in the first piece only.
  constexpr size_t kChunk = 4096;
  for (size_t at = 0; at < data.size() || at == 0; at += kChunk) {
    const bool more = at + kChunk < data.size();
    s += "\x1B_G";
    if (at == 0) {
      s += "a=T,f=100,q=2,C=1,i=" + std::to_string(id) + ",c=" + std::to_string(columns) +
           ",r=" + std::to_string(rows) + ",";
    }
    s += more ? "m=1;" : "m=0;";
    s += data.substr(at, kChunk);
    s += "\x1B\\";
    if (data.empty()) break;
  }
  return s;
}

std::string KittyDeleteSequence(int id) {
  return "\x1B_Ga=d,d=I,q=2,i=" + std::to_string(id) + "\x1B\\";
}

std::string SixelSequence(const TPicture& p) {
  std::string s =
      "\x1BP0;1;0q\"1;1;" + std::to_string(p.Width()) + ";" + std::to_string(p.Height());
  for (int c = 0; c < 16; ++c) {
    const auto& rgb = TPicture::kColors[c];
    // Sixel colours are percentages: 0xAA becomes 66 and 0x55 becomes 33.
    s += "#" + std::to_string(c) + ";2;" + std::to_string(rgb[0] * 100 / 255) + ";" +
         std::to_string(rgb[1] * 100 / 255) + ";" + std::to_string(rgb[2] * 100 / 255);
  }
  std::vector<uint8_t> bits(static_cast<size_t>(p.Width()));
  // A band is six rows high. A picture of 350 rows takes 59 bands, the last with two rows, which
  // is why the inner loop checks the height as well.
  for (int band = 0; band < p.Height(); band += 6) {
    bool firstColor = true;
    for (int c = 0; c < 16; ++c) {
      bool used = false;
      for (int x = 0; x < p.Width(); ++x) {
        uint8_t b = 0;
        for (int r = 0; r < 6 && band + r < p.Height(); ++r)
          if (p.At(x, band + r) == c) b |= static_cast<uint8_t>(1u << r);
        bits[x] = b;
        used |= b != 0;
      }
      if (!used) continue;
      // "$" goes back to the left edge of the same band, so each further colour is laid over the
      // ones before it.
      if (!firstColor) s += "$";
      firstColor = false;
      s += "#" + std::to_string(c);
      for (int x = 0; x < p.Width();) {
        int run = 1;
        while (x + run < p.Width() && bits[x + run] == bits[x]) ++run;
        // Bit 0 is the top row of the band: rows 0 and 2 give 5, sent as character 68, "D".
        const char ch = static_cast<char>(63 + bits[x]);
        // A repeat count takes at least three characters, so it saves space only from four equal
        // columns on.
        if (run > 3)
          s += "!" + std::to_string(run) + ch;
        else
          s.append(static_cast<size_t>(run), ch);
        x += run;
      }
    }
    s += "-";
  }
  s += "\x1B\\";
  return s;
}

}  // namespace quill

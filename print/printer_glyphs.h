#pragma once
// The printer characters: glyphs the user drew for the LaserJet emulation, one per character
// code, kept in a sorted collection from the highest code to the lowest. Its stream form is
// registered as type 1025 and stored in the character-set file.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "textui/collection.h"
#include "textui/stream_registry.h"

namespace quill {

inline constexpr uint16_t kPrinterGlyphsStreamType = 1025;
inline constexpr int kGlyphWidth = 24, kGlyphHeight = 50;
// The largest glyph a character-set file may bring.
inline constexpr int kMaxGlyphDots = 255;

// 256 bits, one per character code (byte n / 8, bit n % 8).
class TCharBitSet {
 public:
  bool Has(uint8_t code) const { return (bytes_[code >> 3] >> (code & 7)) & 1u; }
  void Set(uint8_t code, bool on = true);
  void Clear() { bytes_.fill(0); }
  bool Empty() const;
  std::array<uint8_t, 32>& Bytes() { return bytes_; }
  const std::array<uint8_t, 32>& Bytes() const { return bytes_; }
  bool operator==(const TCharBitSet&) const = default;

 private:
  std::array<uint8_t, 32> bytes_{};
};

// One printer character: its code, its size in dots and its dots, rows top to bottom, each
// row (Width + 7) / 8 bytes with the leftmost dot in the high bit.
struct TPrinterGlyph {
  uint8_t Code = 0;
  uint16_t Width = kGlyphWidth;
  uint16_t Height = kGlyphHeight;
  std::vector<uint8_t> Bits;

  TPrinterGlyph() = default;
  TPrinterGlyph(uint8_t code, uint16_t width, uint16_t height);
  int RowBytes() const { return (Width + 7) / 8; }
  bool Dot(int row, int column) const;
  void SetDot(int row, int column, bool on);
  bool Blank() const;
  bool operator==(const TPrinterGlyph&) const = default;
};

class TPrinterGlyphs : public TSortedCollection {
 public:
  TPrinterGlyphs() : TSortedCollection(5, 5) {}
  ~TPrinterGlyphs() override;

  TPrinterGlyph* GlyphAt(int index) { return ItemPtr<TPrinterGlyph>(At(index)); }
  // The glyph of a code, nullptr when it has none.
  TPrinterGlyph* Find(uint8_t code);
  // Puts a copy of glyph in, replacing the one of its code. False when there was no room.
  bool Put(const TPrinterGlyph& glyph);
  // Removes the glyph of a code (nothing when it has none).
  void Remove(uint8_t code);
  // Replaces the content by copies of other's glyphs.
  void CopyFrom(TPrinterGlyphs& other);
  TCharBitSet Codes();

  int Compare(TItem key1, TItem key2) override;
  TItem KeyOf(TItem item) override;
  void FreeItem(TItem item) override;
  TItem GetItem(TStream& s) override;
  void PutItem(TStream& s, TItem item) override;
  // Also refuses codes out of order or twice, and more than one glyph per code.
  bool Load(TStream& s) override;
};

// The collection as a registered stream object (type 1025 and its form). Reading a null
// object (type 0) gives an empty collection; any other type is a format error. On failure
// into is left empty.
void PutPrinterGlyphs(TStream& s, TPrinterGlyphs& glyphs);
bool GetPrinterGlyphs(TStream& s, TPrinterGlyphs& into);

}  // namespace quill

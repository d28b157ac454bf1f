/*
 * Keeps glyph bitmaps in a sorted collection, one per character code, and carries that collection
 * through a stream. Put, Find and Remove locate a glyph by its code through Search, so the order
 * given by KeyOf and Compare must hold at all times; Load refuses input that breaks it.
 * PutPrinterGlyphs wraps the caller's collection in a registered stream object, while
 * GetPrinterGlyphs reads the type number itself and loads straight into the caller's collection.
 * GetItem and PutItem must keep to the same field order.
 */
#include "print/printer_glyphs.h"

#include <algorithm>

namespace quill {

namespace {

// The stream object that carries a glyph collection: for writing it refers to the program's
// collection, a read one owns what it read.
class TStoredPrinterGlyphs : public TStreamable {
 public:
  explicit TStoredPrinterGlyphs(TPrinterGlyphs* glyphs) : glyphs_(glyphs) {}
  // owned_ is declared before glyphs_ and so is initialised first; with the members swapped,
  // glyphs_ would be taken from a pointer not yet set.
  TStoredPrinterGlyphs() : owned_(std::make_unique<TPrinterGlyphs>()), glyphs_(owned_.get()) {}

  void Store(TStream& s) const override { glyphs_->Store(s); }
  static TStoredPrinterGlyphs* Load(TStream& s) {
    auto read = std::make_unique<TStoredPrinterGlyphs>();
    // On failure the unique_ptr deletes the half-read object along with its collection.
    if (!read->glyphs_->Load(s)) return nullptr;
    return read.release();
  }
  TPrinterGlyphs& Glyphs() { return *glyphs_; }

 private:
  std::unique_ptr<TPrinterGlyphs> owned_;
  TPrinterGlyphs* glyphs_;
};

void RegisterOnce() {
  // The initialiser of a static local runs on the first call only, so writing and reading can both
  // call this freely.
  static const bool registered =
      RegisterStreamable<TStoredPrinterGlyphs>(kPrinterGlyphsStreamType, "TPrinterGlyphs");
  (void)registered;
}

}  // namespace

void TCharBitSet::Set(uint8_t code, bool on) {
  // Code 65 lands in byte 8 (65 >> 3) under the mask 0x02 (65 & 7 is 1).
  const uint8_t bit = static_cast<uint8_t>(1u << (code & 7));
  if (on)
    bytes_[code >> 3] |= bit;
  else
    bytes_[code >> 3] &= static_cast<uint8_t>(~bit);
}

bool TCharBitSet::Empty() const {
  return std::all_of(bytes_.begin(), bytes_.end(), [](uint8_t b) { return b == 0; });
}

TPrinterGlyph::TPrinterGlyph(uint8_t code, uint16_t width, uint16_t height)
    : Code(code), Width(width), Height(height) {
  // Starts with all dots off. A 24 by 50 glyph takes 3 * 50 = 150 bytes.
  Bits.assign(static_cast<size_t>(RowBytes()) * height, 0);
}

bool TPrinterGlyph::Dot(int row, int column) const {
  if (row < 0 || row >= Height || column < 0 || column >= Width) return false;
  // Column 10 is in the second byte of its row, shifted right by 7 - 2 = 5.
  return (Bits[static_cast<size_t>(row) * RowBytes() + column / 8] >> (7 - column % 8)) & 1u;
}

void TPrinterGlyph::SetDot(int row, int column, bool on) {
  if (row < 0 || row >= Height || column < 0 || column >= Width) return;
  uint8_t& b = Bits[static_cast<size_t>(row) * RowBytes() + column / 8];
  const uint8_t bit = static_cast<uint8_t>(0x80u >> (column % 8));
  b = on ? static_cast<uint8_t>(b | bit) : static_cast<uint8_t>(b & ~bit);
}

bool TPrinterGlyph::Blank() const {
  return std::all_of(Bits.begin(), Bits.end(), [](uint8_t b) { return b == 0; });
}

TPrinterGlyphs::~TPrinterGlyphs() {
  FreeAll();
}

TPrinterGlyph* TPrinterGlyphs::Find(uint8_t code) {
  int index = 0;
  return Search(code, index) ? GlyphAt(index) : nullptr;
}

bool TPrinterGlyphs::Put(const TPrinterGlyph& glyph) {
  // An existing glyph is overwritten where it stands: its code is the same, so its place in the
  // order stays right.
  if (TPrinterGlyph* existing = Find(glyph.Code)) {
    *existing = glyph;
    return true;
  }
  auto copy = std::make_unique<TPrinterGlyph>(glyph);
  // The copy stays owned here until Insert has taken it, so a refused insertion leaks nothing.
  if (Insert(ItemOf(copy.get())) < 0) return false;
  copy.release();
  return true;
}

void TPrinterGlyphs::Remove(uint8_t code) {
  int index = 0;
  if (Search(code, index)) AtFree(index);
}

void TPrinterGlyphs::CopyFrom(TPrinterGlyphs& other) {
  // Without this test FreeAll would delete the very glyphs about to be copied.
  if (&other == this) return;
  FreeAll();
  for (int i = 0; i < other.Count(); ++i) Put(*other.GlyphAt(i));
}

TCharBitSet TPrinterGlyphs::Codes() {
  TCharBitSet set;
  for (int i = 0; i < Count(); ++i) set.Set(GlyphAt(i)->Code);
  return set;
}

// Highest code first.
int TPrinterGlyphs::Compare(TItem key1, TItem key2) {
  // For 65 and 66 the result is 1, which puts 66 first.
  return key1 < key2 ? 1 : key1 > key2 ? -1 : 0;
}

TItem TPrinterGlyphs::KeyOf(TItem item) {
  // The key is the code's value, not a pointer, which is why Find can hand a bare code to Search.
  return ItemPtr<TPrinterGlyph>(item)->Code;
}

void TPrinterGlyphs::FreeItem(TItem item) {
  delete ItemPtr<TPrinterGlyph>(item);
}

TItem TPrinterGlyphs::GetItem(TStream& s) {
  const uint8_t code = s.ReadU8();
  const uint16_t width = s.ReadU16();
  const uint16_t height = s.ReadU16();
  if (!s.Ok()) return 0;
  // Checked before anything is allocated: the limit holds the dots to 32 * 255 = 8160 bytes.
  if (width == 0 || height == 0 || width > kMaxGlyphDots || height > kMaxGlyphDots) {
    s.Error(TStreamStatus::stFormatError, code);
    return 0;
  }
  auto glyph = std::make_unique<TPrinterGlyph>(code, width, height);
  // The byte count is not in the stream; it follows from width and height.
  s.Read(glyph->Bits.data(), glyph->Bits.size());
  return ItemOf(glyph.release());
}

void TPrinterGlyphs::PutItem(TStream& s, TItem item) {
  const TPrinterGlyph& g = *ItemPtr<TPrinterGlyph>(item);
  s.WriteU8(g.Code);
  s.WriteU16(g.Width);
  s.WriteU16(g.Height);
  s.Write(g.Bits.data(), g.Bits.size());
}

bool TPrinterGlyphs::Load(TStream& s) {
  if (!TSortedCollection::Load(s)) return false;
  bool ordered = Count() <= 256;
  // The strict comparison catches wrong order and repeats alike: 66, 65, 65 fails at the third
  // glyph.
  for (int i = 1; i < Count() && ordered; ++i) ordered = GlyphAt(i - 1)->Code > GlyphAt(i)->Code;
  if (!ordered) {
    FreeAll();
    s.Error(TStreamStatus::stFormatError, Count());
    return false;
  }
  // One glyph per code, whatever the file said.
  Duplicates = false;
  return true;
}

void PutPrinterGlyphs(TStream& s, TPrinterGlyphs& glyphs) {
  RegisterOnce();
  // This wrapper only borrows the collection (owned_ stays empty), so its end leaves the caller's
  // glyphs alone.
  TStoredPrinterGlyphs stored(&glyphs);
  Put<TStreamable>(s, &stored);
}

bool GetPrinterGlyphs(TStream& s, TPrinterGlyphs& into) {
  RegisterOnce();
  // Emptied first, so that no early return leaves old glyphs behind.
  into.FreeAll();
  const uint16_t type = s.ReadU16();
  if (!s.Ok()) return false;
  if (type == kNullStreamType) return true;
  if (type != kPrinterGlyphsStreamType) {
    s.Error(TStreamStatus::stFormatError, type);
    return false;
  }
  // The type number is already consumed here, so Load goes on with the collection's own data.
  return into.Load(s);
}

}  // namespace quill

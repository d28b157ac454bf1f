/*
 * Stores the grid as one vector of cells, row after row, which Fill and PutText write and the
 * dumps read back; PutText clips for itself, while RowText and RowAttrs need a y inside the grid.
 */
#include "platform/screen_buffer.h"

namespace quill {

TScreenBuffer::TScreenBuffer(int width, int height, TCell fill) {
  Resize(width, height, fill);
}

void TScreenBuffer::Resize(int width, int height, TCell fill) {
  width_ = width < 0 ? 0 : width;
  height_ = height < 0 ? 0 : height;
  // Old contents are not kept: each cell becomes fill.
  cells_.assign(static_cast<size_t>(width_) * height_, fill);
}

void TScreenBuffer::Fill(TCell cell) {
  cells_.assign(cells_.size(), cell);
}

void TScreenBuffer::PutText(int x, int y, std::string_view cp437, uint8_t attr) {
  if (y < 0 || y >= height_) return;
  for (unsigned char c : cp437) {
    if (x >= width_) break;
    // Characters left of the grid are skipped but still advance x, so text placed at x = -2 shows
    // from its third character.
    if (x >= 0) At(x, y) = TCell{c, attr};
    ++x;
  }
}

std::string TScreenBuffer::RowText(int y) const {
  std::string s;
  s.reserve(width_);
  for (int x = 0; x < width_; ++x) s.push_back(static_cast<char>(At(x, y).ch));
  return s;
}

std::string TScreenBuffer::RowAttrs(int y) const {
  static const char kHex[] = "0123456789ABCDEF";
  std::string s;
  s.reserve(width_ * 2);
  for (int x = 0; x < width_; ++x) {
    s.push_back(kHex[At(x, y).attr >> 4]);
    s.push_back(kHex[At(x, y).attr & 15]);
  }
  return s;
}

std::string TScreenBuffer::ToString() const {
  std::string s;
  for (int y = 0; y < height_; ++y) s += RowText(y) + "\n";
  return s;
}

std::string TScreenBuffer::AttrDump() const {
  std::string s;
  for (int y = 0; y < height_; ++y) s += RowAttrs(y) + "\n";
  return s;
}

}  // namespace quill

#pragma once
// A TScreenBuffer is a grid of cells, each one code-page-437 character and one PC attribute
// (background << 4 | foreground). Views draw into it; a display driver flushes it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

struct TCell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  friend bool operator==(const TCell&, const TCell&) = default;
};

enum class TCursorShape : uint8_t { Hidden, Underline, Block };

class TScreenBuffer {
 public:
  TScreenBuffer() = default;
  TScreenBuffer(int width, int height, TCell fill = {});

  int Width() const { return width_; }
  int Height() const { return height_; }
  void Resize(int width, int height, TCell fill = {});
  void Fill(TCell cell);

  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  TCell& At(int x, int y) { return cells_[static_cast<size_t>(y) * width_ + x]; }
  const TCell& At(int x, int y) const { return cells_[static_cast<size_t>(y) * width_ + x]; }
  const TCell* Row(int y) const { return &cells_[static_cast<size_t>(y) * width_]; }
  TCell* Row(int y) { return &cells_[static_cast<size_t>(y) * width_]; }

  // Writes CP437 bytes from (x, y) to the right, clipped to the buffer.
  void PutText(int x, int y, std::string_view cp437, uint8_t attr);

  // The cursor the display shows after a flush (0-based cell position).
  int cursorX = 0;
  int cursorY = 0;
  TCursorShape cursorShape = TCursorShape::Hidden;

  // One row per line, CP437 bytes as they are (tests compare with CP437 literals).
  std::string ToString() const;
  std::string RowText(int y) const;
  // One row per line, each cell as two hex digits of its attribute.
  std::string AttrDump() const;
  std::string RowAttrs(int y) const;

  friend bool operator==(const TScreenBuffer&, const TScreenBuffer&) = default;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<TCell> cells_;
};

}  // namespace quill

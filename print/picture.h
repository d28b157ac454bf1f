#pragma once
// A 16-colour picture (the printer-character editor's 640 x 350 screen) and the terminal forms
// it can be shown in: the kitty graphics protocol (as a PNG with a palette) and sixel.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quill {

class TPicture {
 public:
  TPicture(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }
  uint8_t At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  void Put(int x, int y, uint8_t color);
  // Filled rectangle [x0, x1) x [y0, y1), clipped.
  void Bar(int x0, int y0, int x1, int y1, uint8_t color);
  void Frame(int x0, int y0, int x1, int y1, uint8_t color);
  const std::vector<uint8_t>& Pixels() const { return pixels_; }
  bool operator==(const TPicture&) const = default;

  // The 16 PC colours as red, green, blue.
  static const std::array<std::array<uint8_t, 3>, 16> kColors;

 private:
  int width_, height_;
  std::vector<uint8_t> pixels_;
};

// The picture as a PNG file (colour type 3, 8 bits per pixel, deflate with fixed codes).
std::string EncodePng(const TPicture& picture);
// The kitty graphics command that shows the picture as image id over columns x rows cells
// from the cursor (the cursor does not move), in chunks of 4096 characters.
std::string KittyPictureSequence(const TPicture& picture, int id, int columns, int rows);
std::string KittyDeleteSequence(int id);
// The picture as a sixel image (DCS ... ST) at the cursor.
std::string SixelSequence(const TPicture& picture);

// Checksums of the PNG format.
uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0);
uint32_t Adler32(const uint8_t* data, size_t size);

}  // namespace quill

/*
 * Fills one fixed row of cells, clipping each write to columns 0 to 511, so callers may pass a
 * negative indent or text that runs past the end. In some of the calls a zero character or
 * attribute leaves that half of a cell alone, which lets text and colour be laid down separately.
 */
#include "textui/draw_buffer.h"

namespace quill {

void TDrawBuffer::MoveChar(int indent, char c, uint8_t attr, int count) {
  for (int i = indent; i < indent + count && i < kMaxWidth; ++i) {
    if (i < 0) continue;
    if (c != 0) cells_[i].ch = static_cast<uint8_t>(c);
    if (attr != 0) cells_[i].attr = attr;
  }
}

int TDrawBuffer::MoveStr(int indent, std::string_view s, uint8_t attr) {
  int n = 0;
  for (char c : s) {
    int i = indent + n;
    if (i >= kMaxWidth) break;
    if (i >= 0) {
      cells_[i].ch = static_cast<uint8_t>(c);
      if (attr != 0) cells_[i].attr = attr;
    }
    // Cells left of column 0 count too: indent -2 with "abcd" stores c and d in columns 0 and 1
    // and returns 4.
    ++n;
  }
  return n;
}

int TDrawBuffer::MoveCStr(int indent, std::string_view s, uint16_t attrs) {
  bool hot = false;
  int n = 0;
  for (char c : s) {
    if (c == '~') {
      hot = !hot;
      continue;
    }
    int i = indent + n;
    if (i >= kMaxWidth) break;
    if (i >= 0) {
      cells_[i].ch = static_cast<uint8_t>(c);
      cells_[i].attr = static_cast<uint8_t>(hot ? attrs >> 8 : attrs & 0xFF);
    }
    ++n;
  }
  return n;
}

void TDrawBuffer::MoveBuf(int indent, const TCell* cells, int count) {
  for (int k = 0; k < count; ++k) {
    int i = indent + k;
    if (i >= kMaxWidth) break;
    if (i >= 0) cells_[i] = cells[k];
  }
}

void TDrawBuffer::MoveBuf(int indent, std::string_view chars, uint8_t attr) {
  MoveStr(indent, chars, attr);
}

void TDrawBuffer::PutAttribute(int indent, uint8_t attr) {
  if (indent >= 0 && indent < kMaxWidth) cells_[indent].attr = attr;
}

void TDrawBuffer::PutChar(int indent, char c) {
  if (indent >= 0 && indent < kMaxWidth) cells_[indent].ch = static_cast<uint8_t>(c);
}

int CStrLen(std::string_view s) {
  int n = 0;
  for (char c : s)
    if (c != '~') ++n;
  return n;
}

char HotKey(std::string_view s) {
  size_t p = s.find('~');
  // A lone tilde at the end has no letter after it and gives 0; "~D~ateien" gives D.
  if (p == std::string_view::npos || p + 1 >= s.size()) return 0;
  return s[p + 1];
}

}  // namespace quill

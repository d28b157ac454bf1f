#pragma once
// A TDrawBuffer is one row of cells that a view fills before writing it with WriteBuf or
// WriteLine. Strings with ~hot~ parts are drawn in two colours by MoveCStr.
#include <cstdint>
#include <string_view>

#include "platform/screen_buffer.h"

namespace quill {

class TDrawBuffer {
 public:
  static constexpr int kMaxWidth = 512;

  // c == 0 keeps the characters, attr == 0 keeps the attributes.
  void MoveChar(int indent, char c, uint8_t attr, int count);
  // Returns the number of cells written.
  int MoveStr(int indent, std::string_view s, uint8_t attr);
  // Characters between tildes get the high byte of attrs, the rest the low byte.
  int MoveCStr(int indent, std::string_view s, uint16_t attrs);
  void MoveBuf(int indent, const TCell* cells, int count);
  // Copies characters with one attribute (attr == 0 keeps the attributes).
  void MoveBuf(int indent, std::string_view chars, uint8_t attr);
  void PutAttribute(int indent, uint8_t attr);
  void PutChar(int indent, char c);

  TCell& operator[](int i) { return cells_[i]; }
  const TCell& operator[](int i) const { return cells_[i]; }
  const TCell* Data() const { return cells_; }

 private:
  TCell cells_[kMaxWidth];
};

// Length of a ~hot~ string as drawn (tildes not counted).
int CStrLen(std::string_view s);
// The hot letter of a ~hot~ string (0 when there is none).
char HotKey(std::string_view s);

}  // namespace quill

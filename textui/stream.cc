/*
 * Builds the typed reads and writes of a stream on Read and Write. These hand raw bytes to the
 * derived class's DoRead and DoWrite. Both look at the status first, so after an error the derived
 * class is not called from here again until Reset.
 */
#include "textui/stream.h"

#include <cstring>

namespace quill {

void TStream::Read(void* buffer, size_t count) {
  size_t got = Ok() ? DoRead(buffer, count) : 0;
  if (got < count) {
    std::memset(static_cast<uint8_t*>(buffer) + got, 0, count - got);
    // If DoRead recorded a more exact error, that one stays, since Error keeps the first.
    Error(TStreamStatus::stReadError);
  }
}

void TStream::Write(const void* buffer, size_t count) {
  if (!Ok()) return;
  if (DoWrite(buffer, count) < count) Error(TStreamStatus::stWriteError);
}

uint8_t TStream::ReadU8() {
  uint8_t v;
  Read(&v, 1);
  return v;
}

uint16_t TStream::ReadU16() {
  uint8_t b[2];
  Read(b, 2);
  return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

uint32_t TStream::ReadU32() {
  uint8_t b[4];
  Read(b, 4);
  // The cast keeps a top byte of 0x80 or more out of the int sign bit.
  return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
}

void TStream::WriteU16(uint16_t v) {
  uint8_t b[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
  Write(b, 2);
}

void TStream::WriteU32(uint32_t v) {
  uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                  static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24)};
  Write(b, 4);
}

std::string TStream::ReadString() {
  uint8_t len = ReadU8();
  std::string s(len, '\0');
  if (len) Read(s.data(), len);
  if (!Ok()) s.clear();
  return s;
}

void TStream::WriteString(std::string_view s) {
  if (s.size() > 255) s = s.substr(0, 255);
  WriteU8(static_cast<uint8_t>(s.size()));
  Write(s.data(), s.size());
}

}  // namespace quill

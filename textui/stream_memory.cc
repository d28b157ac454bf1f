/*
 * Keeps the bytes of a stream in data_, read and written at one shared position, pos_, which stays
 * between 0 and the size, so the subtraction in DoRead cannot wrap.
 */
#include "textui/stream_memory.h"

#include <cstring>

namespace quill {

TMemoryStream::TMemoryStream(const void* data, size_t size)
    : data_(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size) {}

void TMemoryStream::Seek(int64_t pos) {
  if (pos < 0 || pos > GetSize()) {
    Error(TStreamStatus::stError, static_cast<int32_t>(pos));
    return;
  }
  pos_ = static_cast<size_t>(pos);
}

void TMemoryStream::Truncate() {
  data_.resize(pos_);
}

void TMemoryStream::Clear() {
  data_.clear();
  pos_ = 0;
  Reset();
}

size_t TMemoryStream::DoRead(void* buffer, size_t count) {
  size_t avail = data_.size() - pos_;
  size_t n = count < avail ? count : avail;
  if (n) std::memcpy(buffer, data_.data() + pos_, n);
  pos_ += n;
  return n;
}

size_t TMemoryStream::DoWrite(const void* buffer, size_t count) {
  size_t end = pos_ + count;
  // A write past the limit stores nothing at all: limit 10, position 8 and count 4 give 12, so
  // Write reports stWriteError.
  if (limit_ && end > limit_) return 0;
  if (end > data_.size()) data_.resize(end);
  if (count) std::memcpy(data_.data() + pos_, buffer, count);
  pos_ = end;
  return count;
}

}  // namespace quill

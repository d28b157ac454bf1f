#pragma once
// A TMemoryStream keeps its bytes in memory; it grows on writes up to an optional limit.
#include <cstdint>
#include <vector>

#include "textui/stream.h"

namespace quill {

class TMemoryStream : public TStream {
 public:
  // limit 0: no limit beyond what the heap gives.
  explicit TMemoryStream(size_t limit = 0) : limit_(limit) {}
  // A stream that reads the given bytes (and may write past them).
  TMemoryStream(const void* data, size_t size);

  int64_t GetPos() override { return static_cast<int64_t>(pos_); }
  int64_t GetSize() override { return static_cast<int64_t>(data_.size()); }
  void Seek(int64_t pos) override;
  // Cuts the stream at the current position.
  void Truncate() override;

  const std::vector<uint8_t>& Data() const { return data_; }
  // Empties the stream and clears its status.
  void Clear();

 protected:
  size_t DoRead(void* buffer, size_t count) override;
  size_t DoWrite(const void* buffer, size_t count) override;

 private:
  std::vector<uint8_t> data_;
  size_t pos_ = 0;
  size_t limit_ = 0;
};

}  // namespace quill

#pragma once
// A TStream is a byte stream with a status: once an operation fails, Status stays non-ok and
// every later read yields zeros, so a reader can check once at the end. Integers are stored
// little-endian; strings as a length byte followed by the characters.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quill {

enum class TStreamStatus : int16_t {
  stOk = 0,
  stError = -1,        // access error
  stInitError = -2,    // cannot create or open
  stReadError = -3,    // read beyond end of stream
  stWriteError = -4,   // cannot expand stream
  stGetError = -5,     // Get of an unregistered type
  stPutError = -6,     // Put of an unregistered type
  stFormatError = -7,  // a value read is out of range (absurd count, bad reference)
};

class TStream {
 public:
  virtual ~TStream() = default;

  TStreamStatus Status() const { return status_; }
  bool Ok() const { return status_ == TStreamStatus::stOk; }
  int32_t ErrorInfo() const { return errorInfo_; }
  // Records the first error only.
  void Error(TStreamStatus code, int32_t info = 0) {
    if (status_ == TStreamStatus::stOk) {
      status_ = code;
      errorInfo_ = info;
    }
  }
  void Reset() {
    status_ = TStreamStatus::stOk;
    errorInfo_ = 0;
  }

  // Raw access; a short read fills the rest with zeros and sets stReadError.
  void Read(void* buffer, size_t count);
  void Write(const void* buffer, size_t count);
  virtual int64_t GetPos() = 0;
  virtual int64_t GetSize() = 0;
  virtual void Seek(int64_t pos) = 0;
  virtual void Truncate() {}
  virtual void Flush() {}

  uint8_t ReadU8();
  uint16_t ReadU16();
  uint32_t ReadU32();
  int16_t ReadI16() { return static_cast<int16_t>(ReadU16()); }
  int32_t ReadI32() { return static_cast<int32_t>(ReadU32()); }
  void WriteU8(uint8_t v) { Write(&v, 1); }
  void WriteU16(uint16_t v);
  void WriteU32(uint32_t v);
  void WriteI16(int16_t v) { WriteU16(static_cast<uint16_t>(v)); }
  void WriteI32(int32_t v) { WriteU32(static_cast<uint32_t>(v)); }

  // Length byte + characters; longer strings are cut to 255 characters.
  std::string ReadString();
  void WriteString(std::string_view s);

 protected:
  // Returns the number of bytes actually read / written.
  virtual size_t DoRead(void* buffer, size_t count) = 0;
  virtual size_t DoWrite(const void* buffer, size_t count) = 0;

 private:
  TStreamStatus status_ = TStreamStatus::stOk;
  int32_t errorInfo_ = 0;
};

}  // namespace quill

#pragma once
// File streams over a POSIX descriptor. A failed open leaves the stream with stInitError and
// the errno in ErrorInfo; later errors report stReadError/stWriteError/stError likewise.
#include <cstdint>
#include <string>
#include <vector>

#include "textui/stream.h"

namespace quill {

enum class TFileMode : uint8_t {
  Create,     // create or truncate, read and write
  OpenRead,   // existing file, read only
  OpenWrite,  // existing file, read and write
};

class TFileStream : public TStream {
 public:
  TFileStream(const std::string& fileName, TFileMode mode);
  ~TFileStream() override;
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  // Closes the file; a failing close (delayed write error) sets stWriteError.
  void Close();

  int64_t GetPos() override;
  int64_t GetSize() override;
  void Seek(int64_t pos) override;
  void Truncate() override;

 protected:
  size_t DoRead(void* buffer, size_t count) override;
  size_t DoWrite(const void* buffer, size_t count) override;
  int Fd() const { return fd_; }

 private:
  int fd_ = -1;
};

// A TBufStream is a file stream with a buffer: reads and writes go through it, so that the many
// small reads of object streams cost few system calls.
class TBufStream : public TFileStream {
 public:
  TBufStream(const std::string& fileName, TFileMode mode, size_t bufferSize = 1024);
  ~TBufStream() override;

  int64_t GetPos() override;
  int64_t GetSize() override;
  void Seek(int64_t pos) override;
  void Truncate() override;
  void Flush() override;
  void Close();

 protected:
  size_t DoRead(void* buffer, size_t count) override;
  size_t DoWrite(const void* buffer, size_t count) override;

 private:
  // Writes out pending bytes; false on a write error.
  bool FlushWrite();
  void DropRead();

  std::vector<uint8_t> buffer_;
  size_t fill_ = 0;    // bytes valid in the buffer
  size_t cursor_ = 0;  // next byte in the buffer
  bool writing_ = false;
  int64_t filePos_ = 0;  // file position of buffer_[0]
};

}  // namespace quill

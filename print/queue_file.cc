/*
 * Reads a file in blocks and cuts it into lines. The bytes from begin_ to end_ are read but not
 * yet handed out; ReadLine and AtEnd call Fill for more, and eof_ and failed_ then stay set until
 * Rewind, Open or Close.
 */
#include "print/queue_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quill {

namespace {
constexpr size_t kBufferSize = 16384;
}

TQueueFile::~TQueueFile() {
  Close();
}

bool TQueueFile::Open(const std::string& name) {
  Close();
  fd_ = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) return false;
  buffer_.resize(kBufferSize);
  return true;
}

void TQueueFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  begin_ = end_ = 0;
  eof_ = failed_ = false;
}

bool TQueueFile::Rewind() {
  if (fd_ < 0 || ::lseek(fd_, 0, SEEK_SET) != 0) {
    failed_ = true;
    return false;
  }
  begin_ = end_ = 0;
  eof_ = failed_ = false;
  return true;
}

bool TQueueFile::Fill() {
  if (fd_ < 0) {
    failed_ = true;
    return false;
  }
  if (eof_ || failed_) return false;
  // Moves the unread bytes to the front, so offsets a caller holds into the buffer are stale
  // afterwards.
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  // Only a line filling the whole buffer gets here (16384 bytes become 32768). Without room, read
  // would be asked for 0 bytes and its 0 taken for the end of the file.
  if (end_ == buffer_.size()) buffer_.resize(buffer_.size() * 2);
  for (;;) {
    ssize_t n = ::read(fd_, buffer_.data() + end_, buffer_.size() - end_);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      failed_ = true;
      return false;
    }
    if (n == 0) {
      eof_ = true;
      return false;
    }
    end_ += static_cast<size_t>(n);
    return true;
  }
}

bool TQueueFile::AtEnd() {
  while (begin_ == end_) {
    if (!Fill()) return true;
  }
  return false;
}

bool TQueueFile::ReadLine(std::string& line) {
  line.clear();
  if (AtEnd()) return false;
  size_t scanned = begin_;
  for (;;) {
    const void* lf = std::memchr(buffer_.data() + scanned, '\n', end_ - scanned);
    if (lf) {
      const size_t at = static_cast<const char*>(lf) - buffer_.data();
      size_t stop = at;
      // The test against begin_ keeps an empty line from looking at a byte before its start.
      if (stop > begin_ && buffer_[stop - 1] == '\r') --stop;
      line.assign(buffer_.data() + begin_, stop - begin_);
      begin_ = at + 1;
      return true;
    }
    // Held relative to begin_ because Fill may move the bytes; begin_ is added back below, so only
    // new bytes are searched.
    scanned = end_ - begin_;
    if (!Fill()) {
      if (failed_) return false;
      // The last line, without a line end.
      line.assign(buffer_.data() + begin_, end_ - begin_);
      begin_ = end_;
      return true;
    }
    scanned += begin_;
  }
}

}  // namespace quill

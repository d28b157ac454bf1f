/*
 * Moves stream bytes to and from a file, directly in TFileStream and through one buffer in
 * TBufStream. The buffer serves one direction at a time, as writing_ tells: it holds either bytes
 * read ahead, up to fill_, or cursor_ bytes waiting to be written. In both modes filePos_ plus
 * cursor_ is the logical position. A change of direction goes through FlushWrite or DropRead,
 * which empty the buffer and, if no error occurs, leave the descriptor at that position.
 */
#include "textui/stream_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quill {

TFileStream::TFileStream(const std::string& fileName, TFileMode mode) {
  int flags = O_CLOEXEC;
  switch (mode) {
    case TFileMode::Create: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
    case TFileMode::OpenRead: flags |= O_RDONLY; break;
    case TFileMode::OpenWrite: flags |= O_RDWR; break;
  }
  do {
    fd_ = ::open(fileName.c_str(), flags, 0666);
  } while (fd_ < 0 && errno == EINTR);
  if (fd_ < 0) {
    Error(TStreamStatus::stInitError, errno);
    return;
  }
  // Opening a directory with O_RDONLY succeeds, so it is turned down here; fd_ goes back to -1 so
  // that IsOpen is false and Close does nothing.
  struct stat st;
  if (::fstat(fd_, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    Error(TStreamStatus::stInitError, EISDIR);
  }
}

TFileStream::~TFileStream() {
  Close();
}

void TFileStream::Close() {
  if (fd_ < 0) return;
  // After EINTR close is not retried: the descriptor may already be free and its number in use
  // elsewhere.
  if (::close(fd_) != 0 && errno != EINTR) Error(TStreamStatus::stWriteError, errno);
  fd_ = -1;
}

int64_t TFileStream::GetPos() {
  if (fd_ < 0) return -1;
  off_t p = ::lseek(fd_, 0, SEEK_CUR);
  if (p < 0) Error(TStreamStatus::stError, errno);
  return p;
}

int64_t TFileStream::GetSize() {
  if (fd_ < 0) return -1;
  struct stat st;
  if (::fstat(fd_, &st) != 0) {
    Error(TStreamStatus::stError, errno);
    return -1;
  }
  return st.st_size;
}

void TFileStream::Seek(int64_t pos) {
  if (fd_ < 0 || !Ok()) return;
  if (pos < 0 || ::lseek(fd_, static_cast<off_t>(pos), SEEK_SET) < 0)
    Error(TStreamStatus::stError, pos < 0 ? EINVAL : errno);
}

void TFileStream::Truncate() {
  if (fd_ < 0 || !Ok()) return;
  off_t p = ::lseek(fd_, 0, SEEK_CUR);
  if (p < 0 || ::ftruncate(fd_, p) != 0) Error(TStreamStatus::stError, errno);
}

size_t TFileStream::DoRead(void* buffer, size_t count) {
  if (fd_ < 0) return 0;
  size_t done = 0;
  auto* out = static_cast<uint8_t*>(buffer);
  while (done < count) {
    ssize_t n = ::read(fd_, out + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      Error(TStreamStatus::stReadError, errno);
      break;
    }
    // End of file: the short count makes Read zero the rest and set stReadError.
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

size_t TFileStream::DoWrite(const void* buffer, size_t count) {
  if (fd_ < 0) return 0;
  size_t done = 0;
  auto* in = static_cast<const uint8_t*>(buffer);
  while (done < count) {
    ssize_t n = ::write(fd_, in + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    // A write that keeps taking nothing would loop forever, so 0 is reported as ENOSPC.
    if (n <= 0) {
      Error(TStreamStatus::stWriteError, n < 0 ? errno : ENOSPC);
      break;
    }
    done += static_cast<size_t>(n);
  }
  return done;
}

// ---------------------------------------------------------------------------------------------

TBufStream::TBufStream(const std::string& fileName, TFileMode mode, size_t bufferSize)
    : TFileStream(fileName, mode), buffer_(bufferSize ? bufferSize : 1) {
  if (IsOpen()) filePos_ = TFileStream::GetPos();
}

TBufStream::~TBufStream() {
  // Must flush here, as buffer_ is gone by the time the base destructor closes the file.
  Close();
}

void TBufStream::Close() {
  if (!IsOpen()) return;
  FlushWrite();
  TFileStream::Close();
}

bool TBufStream::FlushWrite() {
  if (!writing_ || cursor_ == 0) {
    writing_ = false;
    return true;
  }
  size_t pending = cursor_;
  writing_ = false;
  cursor_ = 0;
  fill_ = 0;
  size_t n = TFileStream::DoWrite(buffer_.data(), pending);
  filePos_ += static_cast<int64_t>(n);
  if (n < pending) {
    Error(TStreamStatus::stWriteError, ErrorInfo());
    return false;
  }
  return true;
}

// With filePos_ 1000, 200 bytes read ahead and 50 of them used, the descriptor stands at 1200 and
// is moved back to 1050.
void TBufStream::DropRead() {
  if (writing_) return;
  // The descriptor stands after the buffered bytes; move it back to the logical position.
  if (fill_ != cursor_) TFileStream::Seek(filePos_ + static_cast<int64_t>(cursor_));
  filePos_ += static_cast<int64_t>(cursor_);
  fill_ = cursor_ = 0;
}

void TBufStream::Flush() {
  if (writing_)
    FlushWrite();
  else
    DropRead();
}

int64_t TBufStream::GetPos() {
  return filePos_ + static_cast<int64_t>(cursor_);
}

int64_t TBufStream::GetSize() {
  int64_t onDisk = TFileStream::GetSize();
  // Pending bytes may reach past the end on disk: 100 bytes there with 10 pending at 96 give 106.
  int64_t end = writing_ ? GetPos() : 0;
  return onDisk > end ? onDisk : end;
}

void TBufStream::Seek(int64_t pos) {
  if (!Ok()) return;
  // A target inside the bytes read ahead moves only cursor_; their end counts too, and the next
  // read refills.
  if (!writing_ && pos >= filePos_ && pos <= filePos_ + static_cast<int64_t>(fill_)) {
    cursor_ = static_cast<size_t>(pos - filePos_);
    return;
  }
  if (writing_) FlushWrite();
  fill_ = cursor_ = 0;
  TFileStream::Seek(pos);
  if (Ok()) filePos_ = pos;
}

void TBufStream::Truncate() {
  // Flush first, since the cut falls where the descriptor stands.
  Flush();
  TFileStream::Truncate();
}

size_t TBufStream::DoRead(void* buffer, size_t count) {
  if (writing_ && !FlushWrite()) return 0;
  auto* out = static_cast<uint8_t*>(buffer);
  size_t done = 0;
  while (done < count) {
    if (cursor_ == fill_) {
      filePos_ += static_cast<int64_t>(fill_);
      fill_ = cursor_ = 0;
      // With a 1024-byte buffer holding 100 unread bytes, a read of 3000 copies those 100, then
      // gets 2900 straight from the file.
      if (count - done >= buffer_.size()) {
        size_t n = TFileStream::DoRead(out + done, count - done);
        filePos_ += static_cast<int64_t>(n);
        return done + n;
      }
      fill_ = TFileStream::DoRead(buffer_.data(), buffer_.size());
      if (fill_ == 0) break;
    }
    size_t n = fill_ - cursor_;
    if (n > count - done) n = count - done;
    std::memcpy(out + done, buffer_.data() + cursor_, n);
    cursor_ += n;
    done += n;
  }
  return done;
}

size_t TBufStream::DoWrite(const void* buffer, size_t count) {
  if (!writing_) {
    DropRead();
    writing_ = true;
  }
  auto* in = static_cast<const uint8_t*>(buffer);
  size_t done = 0;
  while (done < count) {
    if (cursor_ == buffer_.size() && !FlushWrite()) return done;
    // FlushWrite cleared the flag; without this the bytes copied next would not count as pending.
    writing_ = true;
    size_t n = buffer_.size() - cursor_;
    if (n > count - done) n = count - done;
    std::memcpy(buffer_.data() + cursor_, in + done, n);
    cursor_ += n;
    done += n;
  }
  return done;
}

}  // namespace quill

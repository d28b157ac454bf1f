/*
 * Keeps swap pages in heap memory for the two memory levels and in one file for the disk level.
 * Open only records how much a memory level may hold; Reallocate then obtains the heap blocks, and
 * Map or MoveIn and MoveOut reach them. Map gives out an address inside the level itself, while
 * MoveIn, MoveOut and the file's Read and Write copy through a buffer of the caller. The file
 * calls need a descriptor handed to Adopt first and report failure or zero without one.
 */
#include "storage/swap_levels.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

namespace quill {

namespace {
constexpr uint32_t kGroupBytes = 4 * kEmsLogicalPageBytes;

std::unique_ptr<uint8_t[]> TryAllocate(uint32_t bytes) {
  return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[bytes]);
}
}  // namespace

void TEmsStandIn::Open(uint32_t totalLogicalPages) {
  Close();
  total_ = totalLogicalPages;
}

void TEmsStandIn::Close() {
  groups_.clear();
  total_ = 0;
}

bool TEmsStandIn::Reallocate(uint32_t logicalPages) {
  if (logicalPages % 4 != 0 || logicalPages > total_) return false;
  size_t wanted = logicalPages / 4;
  // New groups are collected apart and joined only when all of them were obtained, so running out
  // of memory half way leaves groups_ as it was. Going from 8 to 16 logical pages adds two groups,
  // since groups 0 and 1 exist already.
  std::vector<std::unique_ptr<uint8_t[]>> added;
  for (size_t i = groups_.size(); i < wanted; ++i) {
    auto group = TryAllocate(kGroupBytes);
    if (!group) return false;
    added.push_back(std::move(group));
  }
  if (wanted < groups_.size()) groups_.resize(wanted);
  // Only the owning pointers move when the vector grows, so addresses given out by Map stay valid.
  for (auto& group : added) groups_.push_back(std::move(group));
  return true;
}

uint8_t* TEmsStandIn::Map(uint32_t swapPage) const {
  return swapPage < groups_.size() ? groups_[swapPage].get() : nullptr;
}

void TXmsStandIn::Open(uint32_t totalKB) {
  Close();
  total_ = totalKB;
}

void TXmsStandIn::Close() {
  chunks_.clear();
  total_ = 0;
  allocatedKB_ = 0;
}

bool TXmsStandIn::Allocate(uint32_t kb) {
  if (allocatedKB_ != 0) return false;  // one handle only
  return Reallocate(kb);
}

bool TXmsStandIn::Reallocate(uint32_t kb) {
  if (kb > total_) return false;
  uint64_t bytes = uint64_t{kb} * 1024;
  // Rounds up to whole chunks: 100 KB is 102400 bytes and takes two chunks, while MoveIn and
  // MoveOut still stop at 100 KB.
  size_t wanted = static_cast<size_t>((bytes + kChunkBytes - 1) / kChunkBytes);
  std::vector<std::unique_ptr<uint8_t[]>> added;
  for (size_t i = chunks_.size(); i < wanted; ++i) {
    auto chunk = TryAllocate(kChunkBytes);
    if (!chunk) return false;
    added.push_back(std::move(chunk));
  }
  if (wanted < chunks_.size()) chunks_.resize(wanted);
  for (auto& chunk : added) chunks_.push_back(std::move(chunk));
  allocatedKB_ = kb;
  return true;
}

bool TXmsStandIn::MoveIn(uint64_t offset, const uint8_t* from, uint32_t bytes) {
  if (offset + bytes > uint64_t{allocatedKB_} * 1024) return false;
  while (bytes > 0) {
    size_t chunk = static_cast<size_t>(offset / kChunkBytes);
    uint32_t within = static_cast<uint32_t>(offset % kChunkBytes);
    // Stops at the chunk boundary, because neighbouring chunks are separate heap blocks: 1000
    // bytes at offset 65000 go as 536 into chunk 0 and 464 into chunk 1.
    uint32_t n = std::min(bytes, kChunkBytes - within);
    std::memcpy(chunks_[chunk].get() + within, from, n);
    offset += n;
    from += n;
    bytes -= n;
  }
  return true;
}

bool TXmsStandIn::MoveOut(uint64_t offset, uint8_t* to, uint32_t bytes) const {
  if (offset + bytes > uint64_t{allocatedKB_} * 1024) return false;
  while (bytes > 0) {
    size_t chunk = static_cast<size_t>(offset / kChunkBytes);
    uint32_t within = static_cast<uint32_t>(offset % kChunkBytes);
    uint32_t n = std::min(bytes, kChunkBytes - within);
    std::memcpy(to, chunks_[chunk].get() + within, n);
    offset += n;
    to += n;
    bytes -= n;
  }
  return true;
}

bool TSwapFile::Adopt(int fd, std::string name) {
  Close();
  fd_ = fd;
  name_ = std::move(name);
  unlinked_ = ::unlink(name_.c_str()) == 0;
  return unlinked_;
}

void TSwapFile::Close() {
  if (fd_ >= 0) {
    ::close(fd_);
    if (!unlinked_) ::unlink(name_.c_str());
  }
  fd_ = -1;
  name_.clear();
  unlinked_ = false;
}

int TSwapFile::Write(uint64_t offset, const uint8_t* data, uint32_t bytes) {
  if (fd_ < 0) return EBADF;
  while (bytes > 0) {
    // pwrite may take fewer bytes than asked, so the loop goes on behind what was written.
    ssize_t n = ::pwrite(fd_, data, bytes, static_cast<off_t>(offset));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return ENOSPC;
    offset += static_cast<uint64_t>(n);
    data += n;
    bytes -= static_cast<uint32_t>(n);
  }
  return 0;
}

int TSwapFile::Read(uint64_t offset, uint8_t* data, uint32_t bytes) {
  if (fd_ < 0) return EBADF;
  while (bytes > 0) {
    ssize_t n = ::pread(fd_, data, bytes, static_cast<off_t>(offset));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return EIO;  // record beyond the end of the file
    offset += static_cast<uint64_t>(n);
    data += n;
    bytes -= static_cast<uint32_t>(n);
  }
  return 0;
}

uint64_t TSwapFile::Size() const {
  struct stat st;
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return 0;
  return static_cast<uint64_t>(st.st_size);
}

bool TSwapFile::Truncate(uint64_t bytes) {
  return fd_ >= 0 && ::ftruncate(fd_, static_cast<off_t>(bytes)) == 0;
}

uint64_t TSwapFile::FreeBytes() const {
  struct statvfs vfs;
  if (fd_ < 0 || ::fstatvfs(fd_, &vfs) != 0) return 0;
  return static_cast<uint64_t>(vfs.f_bavail) * vfs.f_frsize;
}

}  // namespace quill

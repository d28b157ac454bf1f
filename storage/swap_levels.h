#pragma once
// The three levels that hold swap pages: the expanded-memory stand-in (pages mapped by address),
// the extended-memory stand-in (pages copied in and out) and the swap file on disk.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quill {

inline constexpr uint32_t kEmsLogicalPageBytes = 16384;

// Expanded memory: logical pages of 16 KB owned by one handle. Four consecutive logical pages
// (4n..4n+3) are one swap page and are contiguous, so mapping them into the frame is giving out
// their address; nothing is copied.
class TEmsStandIn {
 public:
  void Open(uint32_t totalLogicalPages);
  void Close();
  bool Present() const { return total_ >= 4; }
  uint32_t Unallocated() const { return total_ - Allocated(); }
  uint32_t Allocated() const { return static_cast<uint32_t>(groups_.size()) * 4; }
  // Resizes the handle to a multiple of four logical pages; false leaves it unchanged.
  bool Reallocate(uint32_t logicalPages);
  // Address of swap page n (logical pages 4n..4n+3), or null when it is not allocated.
  uint8_t* Map(uint32_t swapPage) const;

 private:
  uint32_t total_ = 0;
  std::vector<std::unique_ptr<uint8_t[]>> groups_;
};

// Extended memory: one handle of whole kilobytes; its contents are reached only by copying.
class TXmsStandIn {
 public:
  void Open(uint32_t totalKB);
  void Close();
  bool Present() const { return total_ > 0; }
  uint32_t LargestFreeKB() const { return total_ - allocatedKB_; }
  uint32_t AllocatedKB() const { return allocatedKB_; }
  bool Allocate(uint32_t kb);
  bool Reallocate(uint32_t kb);
  // Copies between the handle and conventional memory; false outside the handle.
  bool MoveIn(uint64_t offset, const uint8_t* from, uint32_t bytes);
  bool MoveOut(uint64_t offset, uint8_t* to, uint32_t bytes) const;

 private:
  static constexpr uint32_t kChunkBytes = 65536;
  uint32_t total_ = 0;
  uint32_t allocatedKB_ = 0;
  std::vector<std::unique_ptr<uint8_t[]>> chunks_;
};

// The swap file: fixed-size records, one per disk page. Errors come back as errno values.
class TSwapFile {
 public:
  ~TSwapFile() { Close(); }
  // Takes over an open descriptor of a freshly created file and removes the file's name from
  // its directory at once: the open descriptor keeps the pages, and no way the process ends
  // (SIGKILL included) leaves the file behind. False when the name could not be removed; the
  // caller then registers it for deletion at exit.
  bool Adopt(int fd, std::string name);
  // Closes the file; a name that is still in the directory is deleted.
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  // The name the file was created under (shown, never opened again).
  const std::string& Name() const { return name_; }
  bool Unlinked() const { return unlinked_; }
  int Write(uint64_t offset, const uint8_t* data, uint32_t bytes);  // 0 or errno
  int Read(uint64_t offset, uint8_t* data, uint32_t bytes);         // 0 or errno
  uint64_t Size() const;
  bool Truncate(uint64_t bytes);
  // Free bytes on the file's file system (0 when that cannot be told).
  uint64_t FreeBytes() const;

 private:
  int fd_ = -1;
  std::string name_;
  bool unlinked_ = false;
};

}  // namespace quill

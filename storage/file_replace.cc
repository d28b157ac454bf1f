#include "storage/file_replace.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/dos_files.h"
#include "platform/signal_hold.h"
#include "platform/temp_names.h"
#include "storage/swap_memory.h"
#include "storage/swap_temp_files.h"

namespace quill {
namespace {

constexpr size_t kCopyChunk = 65536;
// The most of an old file kept in memory when no copy of it can be written anywhere.
constexpr off_t kMaxMemoryCopy = off_t{64} << 20;

bool WriteAllAt(int fd, const char* data, size_t count, off_t offset, int& err) {
  while (count > 0) {
    ssize_t n = ::pwrite(fd, data, count, offset);
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      return false;
    }
    if (n == 0) {
      err = ENOSPC;
      return false;
    }
    data += n;
    offset += n;
    count -= static_cast<size_t>(n);
  }
  return true;
}

bool WriteAll(int fd, const char* data, size_t count, int& err) {
  while (count > 0) {
    ssize_t n = ::write(fd, data, count);
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      return false;
    }
    if (n == 0) {
      err = ENOSPC;
      return false;
    }
    data += n;
    count -= static_cast<size_t>(n);
  }
  return true;
}

// Reads up to count bytes at offset; the number read, or -1 with err.
ssize_t ReadAt(int fd, char* data, size_t count, off_t offset, int& err) {
  for (;;) {
    ssize_t n = ::pread(fd, data, count, offset);
    if (n >= 0) return n;
    if (errno != EINTR) {
      err = errno;
      return -1;
    }
  }
}

bool InGroups(gid_t gid) {
  if (gid == ::getegid()) return true;
  int n = ::getgroups(0, nullptr);
  if (n <= 0) return false;
  std::vector<gid_t> groups(static_cast<size_t>(n));
  n = ::getgroups(n, groups.data());
  return n > 0 && std::find(groups.begin(), groups.begin() + n, gid) != groups.begin() + n;
}

std::string DirectoryOf(const std::string& path) {
  std::string dir = SplitPath(path).dir;
  return dir.empty() ? std::string(".") : dir;
}

// The old content of an in-place save, wherever it could be kept.
class TKeptContent {
 public:
  // Keeps target's content: in the caller's copy, else in a new copy in the temporary
  // directory, else in memory. False (err set) when none of them worked.
  bool Keep(const std::string& target, const struct stat& old, const std::string& callerCopy,
            int& err) {
    if (!callerCopy.empty()) {
      path_ = callerCopy;
      return true;
    }
    TSplitPath parts = SplitPath(target);
    const std::string dir = TempDirectoryFromEnvironment();
    for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
      std::string name = SaveTempName(dir, parts.name + parts.ext, TempRandom());
      // Created and registered in one go: an ending signal can neither leave the copy behind
      // nor delete a file of that name that was not ours.
      TEndingSignalsHeld hold;
      err = CopyToNewFile(target, name, TKeepMode::No);
      if (err == 0) {
        RegisterTempFile(name);
        path_ = name;
        own_ = true;
        return true;
      }
      if (err != EEXIST) break;
    }
    if (old.st_size > kMaxMemoryCopy) return false;
    int fd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
      err = errno;
      return false;
    }
    memory_.resize(static_cast<size_t>(old.st_size));
    size_t got = 0;
    while (got < memory_.size()) {
      ssize_t n =
          ReadAt(fd, memory_.data() + got, memory_.size() - got, static_cast<off_t>(got), err);
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    ::close(fd);
    inMemory_ = got == memory_.size();
    if (!inMemory_ && err == 0) err = EIO;
    return inMemory_;
  }

  // Writes bytes [0, upto) of the old content over fd, then cuts fd to size and syncs it.
  bool PutBack(int fd, off_t upto, off_t size) {
    int err = 0;
    if (inMemory_) {
      if (!WriteAllAt(fd, memory_.data(), static_cast<size_t>(upto), 0, err)) return false;
    } else {
      int in = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
      if (in < 0) return false;
      std::vector<char> buffer(kCopyChunk);
      bool ok = true;
      for (off_t at = 0; ok && at < upto;) {
        size_t want = static_cast<size_t>(std::min<off_t>(upto - at, kCopyChunk));
        ssize_t n = ReadAt(in, buffer.data(), want, at, err);
        ok = n > 0 && WriteAllAt(fd, buffer.data(), static_cast<size_t>(n), at, err);
        at += n > 0 ? n : 0;
      }
      ::close(in);
      if (!ok) return false;
    }
    return ::ftruncate(fd, size) == 0 && ::fsync(fd) == 0;
  }

  // The copy in the temporary directory is removed; with KeepCopy it stays where it is and
  // is no longer deleted at exit.
  enum class TDrop : uint8_t { Remove, KeepCopy };
  void Drop(TDrop how) {
    if (!own_) return;
    UnregisterTempFile(path_);
    if (how == TDrop::Remove) ::unlink(path_.c_str());
    own_ = false;
  }
  ~TKeptContent() { Drop(TDrop::Remove); }

  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  bool own_ = false;
  std::string memory_;
  bool inMemory_ = false;
};

}  // namespace

bool IsFullDiskError(int err) {
  return err == ENOSPC || err == EDQUOT || err == EFBIG;
}

bool IsAccessError(int err) {
  return err == EACCES || err == EPERM || err == EROFS;
}

bool MustWriteInPlace(const std::string& target, const struct stat& st) {
  if (st.st_nlink > 1) return true;
  if (::faccessat(AT_FDCWD, DirectoryOf(target).c_str(), W_OK | X_OK, AT_EACCESS) != 0) return true;
  // Keeping the owner needs privileges; a file of someone else's is rewritten, not replaced.
  if (::geteuid() == 0) return false;
  return st.st_uid != ::geteuid() || !InGroups(st.st_gid);
}

void SyncDirectoryOf(const std::string& path) {
  int fd = ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

int CopyFileTo(const std::string& from, const std::string& to, TKeepMode keepMode) {
  struct stat st {};
  if (::lstat(to.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return EISDIR;
    if (::unlink(to.c_str()) != 0) return errno;
  }
  return CopyToNewFile(from, to, keepMode);
}

int CopyToNewFile(const std::string& from, const std::string& to, TKeepMode keepMode) {
  int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return errno;
  int out = CreateExclusive(to, O_WRONLY, 0600);
  if (out < 0) {
    int err = errno;
    ::close(in);
    return err;
  }
  int err = 0;
  std::vector<char> buffer(kCopyChunk);
  for (;;) {
    ssize_t n = ::read(in, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      err = errno;
      break;
    }
    if (n == 0 || !WriteAll(out, buffer.data(), static_cast<size_t>(n), err)) break;
  }
  struct stat old {};
  if (err == 0 && keepMode == TKeepMode::Yes && ::fstat(in, &old) == 0)
    (void)::fchmod(out, old.st_mode & 07777);
  if (err == 0 && ::fsync(out) != 0) err = errno;
  if (::close(out) != 0 && err == 0) err = errno;
  ::close(in);
  if (err != 0) ::unlink(to.c_str());
  return err;
}

TReplaceResult ReplaceByRename(const std::string& target, mode_t mode, const struct stat* old,
                               const TContentWriter& write) {
  TReplaceResult r;
  TSplitPath parts = SplitPath(target);
  std::string temp;
  int fd = -1;
  {
    TEndingSignalsHeld hold;
    for (int attempt = 0; attempt < kTempNameAttempts && fd < 0; ++attempt) {
      temp = SaveTempName(parts.dir, parts.name + parts.ext, TempRandom());
      fd = CreateExclusive(temp, O_WRONLY, 0600);
      if (fd < 0) r.err = errno;
      if (fd < 0 && r.err != EEXIST) break;
    }
    if (fd >= 0) RegisterTempFile(temp);
  }
  if (fd < 0) {
    r.stage = old && IsAccessError(r.err) ? TReplaceStage::NeedsInPlace : TReplaceStage::Create;
    return r;
  }
  auto fail = [&](TReplaceStage stage, int err) {
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    UnregisterTempFile(temp);
    r.stage = stage;
    r.err = err;
    return r;
  };
  struct stat made {};
  if (old && ::fstat(fd, &made) == 0 &&
      (made.st_uid != old->st_uid || made.st_gid != old->st_gid) &&
      ::fchown(fd, old->st_uid, old->st_gid) != 0)
    return fail(TReplaceStage::NeedsInPlace, errno);
  int err = 0;
  if (!write(fd, err)) return fail(TReplaceStage::Write, err);
  if (::fsync(fd) != 0) {
    err = errno;
    return fail(IsFullDiskError(err) ? TReplaceStage::Write : TReplaceStage::Close, err);
  }
  (void)::fchmod(fd, mode);
  int closing = ::close(fd);
  fd = -1;
  if (closing != 0) return fail(TReplaceStage::Close, errno);
  {
    // The rename and the registry must agree: a signal between them would delete a name that
    // is the user's file by then.
    TEndingSignalsHeld hold;
    if (::rename(temp.c_str(), target.c_str()) != 0) return fail(TReplaceStage::Close, errno);
    UnregisterTempFile(temp);
  }
  SyncDirectoryOf(target);
  return r;
}

TReplaceResult ReplaceInPlace(const std::string& target, mode_t mode, const struct stat& old,
                              const std::string& keptCopy, const TContentWriter& write) {
  TReplaceResult r;
  r.inPlace = true;
  TKeptContent kept;
  if (!kept.Keep(target, old, keptCopy, r.err)) {
    r.stage = TReplaceStage::KeepCopy;
    return r;
  }
  const int flags = O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY;
  int fd = ::open(target.c_str(), flags);
  bool madeWritable = false;
  if (fd < 0 && errno == EACCES && old.st_uid == ::geteuid()) {
    // A write-protected file of our own that the user chose to overwrite.
    madeWritable = ::chmod(target.c_str(), (old.st_mode & 07777) | S_IWUSR) == 0;
    if (madeWritable) fd = ::open(target.c_str(), flags);
  }
  if (fd < 0) {
    r.err = errno;
    if (madeWritable) (void)::chmod(target.c_str(), old.st_mode & 07777);
    r.stage = TReplaceStage::Create;
    return r;
  }
  TEndingSignalsHeld hold;
  int err = 0;
  bool ok = write(fd, err);
  const off_t reached = ::lseek(fd, 0, SEEK_CUR);
  TReplaceStage stage = TReplaceStage::Write;
  if (ok && (reached < 0 || ::ftruncate(fd, reached) != 0)) {
    ok = false;
    err = errno;
  }
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    err = errno;
    if (!IsFullDiskError(err)) stage = TReplaceStage::Close;
  }
  if (ok) {
    if ((old.st_mode & 07777) != mode || madeWritable) (void)::fchmod(fd, mode);
    if (::close(fd) != 0) {
      r.stage = TReplaceStage::Close;
      r.err = errno;
    }
    return r;
  }
  // Only what the new content reached was overwritten; beyond it the old bytes still stand.
  const off_t upto = reached < 0 ? old.st_size : std::min(reached, old.st_size);
  const bool restored = kept.PutBack(fd, upto, old.st_size);
  if (madeWritable) (void)::fchmod(fd, old.st_mode & 07777);
  ::close(fd);
  r.err = err;
  r.stage = stage;
  if (!restored) {
    r.stage = TReplaceStage::Restore;
    r.keptCopy = kept.Path();
    kept.Drop(TKeptContent::TDrop::KeepCopy);
  }
  return r;
}

}  // namespace quill

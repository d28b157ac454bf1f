/*
 * Replaces a file as a whole: the bytes go to a new temporary beside the target, are synced, and
 * the temporary is then renamed over it. The rename comes last, so a failure before it leaves the
 * old contents in place.
 */
#include "platform/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <random>

#include "platform/config_dirs.h"

namespace quill {
namespace {

std::string RandomSuffix() {
  static std::mt19937_64 gen{std::random_device{}()};
  static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string s = ".";
  // The size less one keeps the string's closing NUL out of the choice.
  for (int i = 0; i < 8; ++i) s += kChars[gen() % (sizeof(kChars) - 1)];
  return s + ".$$$";
}

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that returns 0 sets no errno, and the caller reads errno for the reason.
      if (n == 0) errno = ENOSPC;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

bool ReplaceFileContents(const std::string& path, std::span<const uint8_t> bytes, int* errnoOut) {
  auto fail = [&](int err) {
    if (errnoOut) *errnoOut = err;
    return false;
  };
  if (path.empty()) return fail(ENOENT);
  // A file of the user's configuration directory makes the directory on its first write.
  if (!PrepareConfigFileWrite(path)) return fail(errno != 0 ? errno : ENOTDIR);
  std::string target = path;
  struct stat st;
  const bool exists = ::stat(path.c_str(), &st) == 0;
  if (exists) {
    if (S_ISDIR(st.st_mode)) return fail(EISDIR);
    if (::access(path.c_str(), W_OK) != 0) return fail(errno);
    // Resolving links makes the rename replace the file itself, not the link to it, and puts the
    // temporary in the real file's directory, since rename cannot cross file systems.
    if (char* real = ::realpath(path.c_str(), nullptr)) {
      target = real;
      std::free(real);
    }
  }
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    temp = target + RandomSuffix();
    // O_EXCL refuses a name already taken, and the loop then tries another suffix.
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return fail(errno);
  }
  if (fd < 0) return fail(EEXIST);
  int err = 0;
  if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) err = errno;
  if (err == 0 && exists && ::fchmod(fd, st.st_mode & 07777) != 0) err = errno;
  // The descriptor is closed even after an error, but the first error is the one reported.
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err == 0 && ::rename(temp.c_str(), target.c_str()) != 0) err = errno;
  if (err != 0) {
    ::unlink(temp.c_str());
    return fail(err);
  }
  return true;
}

}  // namespace quill

/*
 * Offers DOS-style file services over POSIX calls. Failing system calls pass errno through Fail,
 * which stores the matching DOS code in one shared variable that callers read with LastDosError.
 * Path functions work on text alone, apart from asking for the current directory, while the
 * attribute and existence checks share StatPath, so even a simple probe for a missing file changes
 * the stored error. FindFiles combines the two sides: it splits the path, matches names by mask
 * and then checks what each one is.
 */
#include "platform/dos_files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/temp_names.h"

namespace quill {
namespace {

// Success does not reset this, so a value means something only after a reported failure or when
// ClearDosError was called beforehand.
TDosError gLastError = TDosError::None;

void Fail(int err) {
  gLastError = DosErrorFromErrno(err);
}

// Only the ASCII letters are folded, whatever the locale; other bytes must match exactly.
char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool GlobMatch(std::string_view mask, std::string_view name) {
  // Iterative "*" backtracking: linear in practice, never recursive.
  size_t m = 0, n = 0, starM = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (m < mask.size() && mask[m] == '*') {
      starM = m++;
      starN = n;
    } else if (m < mask.size() && (mask[m] == '?' || Lower(mask[m]) == Lower(name[n]))) {
      ++m;
      ++n;
    } else if (starM != std::string_view::npos) {
      // On a mismatch the last "*" takes one more character and matching resumes after it. With
      // "*.cc" and "a.c.cc", the ".c" at index 1 matches but the next "c" meets "."; the star
      // grows until it covers "a.c" and the rest fits.
      m = starM + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

// The copy supplies the terminating NUL that a string_view need not have. stat follows symbolic
// links, so the callers judge the link's target.
bool StatPath(std::string_view path, struct stat& st) {
  std::string p(path);
  if (::stat(p.c_str(), &st) != 0) {
    Fail(errno);
    return false;
  }
  return true;
}

}  // namespace

TDosError DosErrorFromErrno(int err) {
  switch (err) {
    case 0: return TDosError::None;
    case ENOENT: return TDosError::FileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG: return TDosError::PathNotFound;
    case EMFILE:
    case ENFILE: return TDosError::TooManyFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
    case EISDIR: return TDosError::AccessDenied;
    case EBADF: return TDosError::InvalidHandle;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return TDosError::DiskFull;
    default: return TDosError::GeneralFailure;
  }
}

TDosError LastDosError() {
  return gLastError;
}
void ClearDosError() {
  gLastError = TDosError::None;
}

std::string CurrentDirectory() {
  char buf[PATH_MAX];
  if (::getcwd(buf, sizeof buf) == nullptr) {
    Fail(errno);
    return "/";
  }
  return buf;
}

std::string ExpandPath(std::string_view path) {
  std::string full;
  if (path.empty() || path[0] != '/') {
    full = CurrentDirectory();
    full += '/';
  }
  full.append(path);
  // The parts are views into full, which must not change until they are joined again. A ".." at
  // the root is ignored, so "/../a" becomes "/a".
  std::vector<std::string_view> parts;
  std::string_view rest(full);
  while (!rest.empty()) {
    size_t slash = rest.find('/');
    std::string_view part = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  std::string out;
  for (auto p : parts) {
    out += '/';
    out.append(p);
  }
  return out.empty() ? "/" : out;
}

std::string RelativeToCurrent(std::string_view path) {
  std::string full = ExpandPath(path);
  std::string cwd = ExpandPath(CurrentDirectory());
  // The root needs its own case because it is the one expanded path that ends in a slash; the test
  // below would look for a second one.
  if (cwd == "/") return full.size() > 1 ? full.substr(1) : full;
  // The slash after the prefix matters: with /a/b as current directory, /a/b/x shows as x, but
  // /a/bc/x stays whole.
  if (full.size() > cwd.size() && full.compare(0, cwd.size(), cwd) == 0 && full[cwd.size()] == '/')
    return full.substr(cwd.size() + 1);
  return full;
}

TSplitPath SplitPath(std::string_view path) {
  TSplitPath out;
  size_t slash = path.rfind('/');
  std::string_view file = path;
  if (slash != std::string_view::npos) {
    out.dir.assign(path.substr(0, slash + 1));
    file = path.substr(slash + 1);
  }
  size_t dot = file.rfind('.');
  // A dot in first place belongs to the name, so ".profile" has no extension, while "a.tar.gz"
  // splits into "a.tar" and ".gz".
  if (dot == std::string_view::npos || dot == 0) {
    out.name.assign(file);
  } else {
    out.name.assign(file.substr(0, dot));
    out.ext.assign(file.substr(dot));
  }
  return out;
}

bool HasWildcards(std::string_view mask) {
  return mask.find_first_of("*?") != std::string_view::npos;
}

bool MatchMask(std::string_view mask, std::string_view name) {
  if (name.empty()) return false;
  if (GlobMatch(mask, name)) return true;
  bool nameHasDot = name.find('.') != std::string_view::npos;
  if (nameHasDot) return false;
  // As on DOS, "X.*" and "X." also find a name X without extension.
  if (mask.size() >= 2 && mask.substr(mask.size() - 2) == ".*")
    return GlobMatch(mask.substr(0, mask.size() - 2), name);
  if (mask.size() >= 1 && mask.back() == '.')
    return GlobMatch(mask.substr(0, mask.size() - 1), name);
  return false;
}

std::vector<std::string> FindFiles(std::string_view dirAndMask) {
  std::vector<std::string> found;
  TSplitPath split = SplitPath(dirAndMask);
  std::string mask = split.name + split.ext;
  const bool wildcards = HasWildcards(mask);
  // "." is only for opening; the results are built from split.dir, so a bare mask gives bare
  // names.
  std::string dir = split.dir.empty() ? std::string(".") : split.dir;
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) {
    Fail(errno);
    return found;
  }
  while (dirent* e = ::readdir(d)) {
    std::string_view name(e->d_name);
    if (name == "." || name == ".." || !MatchMask(mask, name)) continue;
    // A save temporary left by a killed process is opened only when asked for by name.
    if (wildcards && IsSaveTempName(name)) continue;
    std::string full = split.dir + std::string(name);
    // This also skips symbolic links that lead to directories.
    if (IsDirectory(full)) continue;
    found.push_back(std::move(full));
  }
  ::closedir(d);
  // Sorting is by byte value, so "Z" comes before "a".
  std::sort(found.begin(), found.end());
  // This replaces any code the checks in the loop left behind. A directory that could not be
  // opened returned earlier and keeps its own code.
  if (found.empty()) gLastError = TDosError::NoMoreFiles;
  return found;
}

bool FileExists(std::string_view path) {
  struct stat st;
  return StatPath(path, st) && !S_ISDIR(st.st_mode);
}

bool IsDirectory(std::string_view path) {
  struct stat st;
  return StatPath(path, st) && S_ISDIR(st.st_mode);
}

bool CanOpenForReading(std::string_view path) {
  struct stat st;
  if (!StatPath(path, st)) return false;
  // Read permission on a directory would satisfy access(), so directories are refused explicitly.
  if (S_ISDIR(st.st_mode)) {
    gLastError = TDosError::AccessDenied;
    return false;
  }
  std::string p(path);
  if (::access(p.c_str(), R_OK) != 0) {
    Fail(errno);
    return false;
  }
  return true;
}

bool IsReadOnly(std::string_view path) {
  struct stat st;
  if (!StatPath(path, st)) return false;
  return (st.st_mode & S_IWUSR) == 0;
}

bool SetReadOnly(std::string_view path, bool readOnly) {
  struct stat st;
  if (!StatPath(path, st)) return false;
  // The mask drops the file type bits and keeps the permission and special bits. Mode 0644 becomes
  // 0444 when made read-only, and 0644 again when undone.
  mode_t mode = st.st_mode & 07777;
  mode = readOnly ? (mode & ~S_IWUSR) : (mode | S_IWUSR);
  std::string p(path);
  if (::chmod(p.c_str(), mode) != 0) {
    Fail(errno);
    return false;
  }
  return true;
}

long long DiskFree(std::string_view path) {
  std::string p = ExpandPath(path);
  struct statvfs vfs;
  // A path that does not exist yet is shortened until statvfs succeeds: /mnt/new/a.txt, then
  // /mnt/new, then /mnt. ExpandPath guarantees a leading slash, so the climb ends at "/" at the
  // latest.
  while (::statvfs(p.c_str(), &vfs) != 0) {
    if (errno != ENOENT || p == "/") {
      Fail(errno);
      return -1;
    }
    size_t slash = p.rfind('/');
    p = slash == 0 ? std::string("/") : p.substr(0, slash);
  }
  return static_cast<long long>(vfs.f_bavail) * static_cast<long long>(vfs.f_frsize);
}

std::string ExecutableDirectory() {
  char buf[PATH_MAX];
  // readlink writes no terminating NUL, so the string is built from the returned length.
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) {
    Fail(errno);
    return {};
  }
  std::string exe(buf, static_cast<size_t>(n));
  size_t slash = exe.rfind('/');
  return slash == std::string::npos ? std::string() : exe.substr(0, slash + 1);
}

std::string GetEnv(std::string_view name) {
  std::string n(name);
  const char* v = std::getenv(n.c_str());
  return v ? std::string(v) : std::string();
}

bool HasExtension(std::string_view path) {
  return !SplitPath(path).ext.empty();
}

std::string WithDefaultExtension(std::string_view path, std::string_view ext) {
  std::string out(path);
  // A trailing dot counts as an extension: "X." stays as it is, while "X" with "txt" becomes
  // "X.txt".
  if (!HasExtension(path) && !ext.empty()) {
    out += '.';
    out.append(ext);
  }
  return out;
}

}  // namespace quill

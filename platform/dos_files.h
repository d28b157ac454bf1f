#pragma once
// File services of the program: paths, wildcard masks, directory searches, attributes, free
// disk space and DOS error codes, on top of the POSIX calls. Every failure is a value the
// caller must look at; nothing throws.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

// DOS error codes as the program reports them.
enum class TDosError : uint8_t {
  None = 0,
  FileNotFound = 2,
  PathNotFound = 3,
  TooManyFiles = 4,
  AccessDenied = 5,
  InvalidHandle = 6,
  NoMoreFiles = 18,
  WriteFault = 29,
  ReadFault = 30,
  GeneralFailure = 31,
  DiskFull = 39,
};

// errno -> DOS code: ENOENT 2, ENOTDIR 3, EMFILE/ENFILE 4, EACCES/EPERM/EROFS 5, EBADF 6,
// ENOSPC/EDQUOT disk full, EIO general failure (the critical-error prompt's read/write error).
TDosError DosErrorFromErrno(int err);
// The last DOS error the file services reported (cleared by ClearDosError).
TDosError LastDosError();
void ClearDosError();

// Absolute, lexically normalised path ("." and ".." folded, repeated "/" joined); symbolic
// links are not resolved. A relative path is taken from the current directory.
std::string ExpandPath(std::string_view path);
// The current directory ("/" on failure).
std::string CurrentDirectory();
// How a file name is shown: relative to the current directory when the file lies in it or
// below it, else the full path.
std::string RelativeToCurrent(std::string_view path);

// The directory part with a trailing "/" ("" for a bare name), the name, and the extension
// (from the last "." of the name on, "" when there is none).
struct TSplitPath {
  std::string dir, name, ext;
};
TSplitPath SplitPath(std::string_view path);

// DOS wildcard match of one name: "*" any run of characters, "?" one character; letters
// compare without regard to case. A mask without a "." also matches names that have none.
bool MatchMask(std::string_view mask, std::string_view name);
bool HasWildcards(std::string_view mask);

// The files (never directories) of the mask's directory whose names match its name part,
// sorted by name, each as directory part of the mask + the name as it is on disk. A mask with
// wildcards never lists a save temporary (IsSaveTempName). An unreadable directory gives an
// empty list and sets the last DOS error.
std::vector<std::string> FindFiles(std::string_view dirAndMask);

bool FileExists(std::string_view path);  // a file or anything but a directory
bool IsDirectory(std::string_view path);
bool CanOpenForReading(std::string_view path);

// Read-only = the owner may not write. Getting a missing file's attribute answers false and
// sets the last DOS error; setting changes only the owner's write bit.
bool IsReadOnly(std::string_view path);
[[nodiscard]] bool SetReadOnly(std::string_view path, bool readOnly);

// Free bytes of the file system holding path (its directory when it does not exist yet);
// -1 when it cannot be determined.
long long DiskFree(std::string_view path);

// The directory of the running executable with a trailing "/" (from /proc/self/exe), or ""
// when it cannot be found.
std::string ExecutableDirectory();
// A variable of the environment, "" when it is not set.
std::string GetEnv(std::string_view name);

// Default extensions: HasExtension looks at the name part only; WithDefaultExtension appends
// "." + ext when the name has none (ext given without the dot).
bool HasExtension(std::string_view path);
std::string WithDefaultExtension(std::string_view path, std::string_view ext);

}  // namespace quill

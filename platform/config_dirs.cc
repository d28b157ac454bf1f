/*
 * Works out the user's configuration directory from the environment and the data directories from
 * the executable's place and the build prefix. The directories returned end in a slash, and
 * FirstReadable relies on that when it appends a name directly.
 */
#include "platform/config_dirs.h"

#include <errno.h>
#include <sys/stat.h>

#include "platform/dos_files.h"

#ifndef QUILL_DATA_DIR
#define QUILL_DATA_DIR "/usr/local/share/quill"
#endif

namespace quill {
namespace {

std::string WithSlash(std::string dir) {
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

// A directory that already exists counts as success, also when another process made it first; a
// plain file of that name does not.
bool MakeDirectory(const std::string& dir, mode_t mode) {
  if (::mkdir(dir.c_str(), mode) == 0) return true;
  return errno == EEXIST && IsDirectory(dir);
}

}  // namespace

std::string UserConfigDirectory() {
  const std::string xdg = GetEnv("XDG_CONFIG_HOME");
  if (!xdg.empty() && xdg[0] == '/') return WithSlash(xdg) + "quill/";
  const std::string home = GetEnv("HOME");
  if (!home.empty() && home[0] == '/') return WithSlash(home) + ".config/quill/";
  return {};
}

std::vector<std::string> InstalledDataDirectories() {
  std::vector<std::string> dirs;
  auto add = [&dirs](const std::string& d) {
    if (d.empty() || !IsDirectory(d)) return;
    // Expanding before comparing lets two spellings meet: /usr/local/bin/../share/quill becomes
    // /usr/local/share/quill/, the same string as that prefix, and is listed once.
    const std::string full = WithSlash(ExpandPath(d));
    for (const std::string& have : dirs)
      if (have == full) return;
    dirs.push_back(full);
  };
  const std::string exe = ExecutableDirectory();
  if (!exe.empty()) add(exe + "../share/quill");
  add(QUILL_DATA_DIR);
  return dirs;
}

bool PrepareConfigFileWrite(std::string_view path) {
  const std::string dir = UserConfigDirectory();
  if (dir.empty() || path.substr(0, dir.size()) != dir) return true;
  if (IsDirectory(dir)) return true;
  // The parents as usual, the program's own directory private.
  for (size_t slash = dir.find('/', 1); slash != std::string::npos && slash + 1 < dir.size();
       slash = dir.find('/', slash + 1))
    if (!MakeDirectory(dir.substr(0, slash), 0755)) return false;
  // For /h/.config/quill/ the loop has made /h and /h/.config; this makes quill itself, named
  // without its trailing slash.
  return MakeDirectory(dir.substr(0, dir.size() - 1), 0700);
}

std::string FirstReadable(const std::vector<std::string>& dirs, std::string_view name) {
  for (const std::string& d : dirs) {
    std::string path = d + std::string(name);
    if (CanOpenForReading(path)) return path;
  }
  return {};
}

}  // namespace quill

/*
 * Turns a configured program name into a kind and into the command that starts it.
 * ClassifyProgramFile resolves the name and tests the file; CommandForProgram takes the resulting
 * kind, resolves the name again and, for kind Script, reads the "#!" line again. Nothing is kept
 * between the two calls, so each sees the file as it is at that moment.
 */
#include "devtools/program_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>

#include "platform/dos_files.h"

namespace quill {

namespace {

std::string PathOf(std::string_view name) {
  std::string path = ResolveProgram(name);
  return path.empty() ? std::string(name) : path;
}

bool EndsWithNoCase(std::string_view s, std::string_view tail) {
  // Guards the unsigned subtraction below. Only s is folded to lower case, so tail has to be given
  // in lower case.
  if (s.size() < tail.size()) return false;
  for (size_t i = 0; i < tail.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[s.size() - tail.size() + i])) != tail[i])
      return false;
  return true;
}

// The first line of a file when it begins with "#!" (without the "#!").
std::string ShebangOf(const std::string& path) {
  // O_NONBLOCK keeps the open from waiting on a FIFO without a writer; CommandForProgram comes
  // here without testing the file type.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return {};
  char buf[256];
  ssize_t n = ::read(fd, buf, sizeof buf);
  ::close(fd);
  if (n < 2 || buf[0] != '#' || buf[1] != '!') return {};
  std::string line(buf + 2, static_cast<size_t>(n) - 2);
  size_t end = line.find('\n');
  if (end != std::string::npos) line.erase(end);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  // A bare "#!" gives one blank, so the file still counts as a script; CommandForProgram finds no
  // interpreter in it and takes the shell.
  return line.empty() ? std::string(" ") : line;
}

}  // namespace

TProgramKind ClassifyProgramFile(std::string_view name) {
  if (name.empty()) return TProgramKind::NotSet;
  const std::string path = PathOf(name);
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return TProgramKind::Missing;
  // Directories usually carry execute permission too, so they must be sorted out before the X_OK
  // test.
  if (!S_ISREG(st.st_mode)) return TProgramKind::NotRunnable;
  if (::access(path.c_str(), X_OK) == 0) return TProgramKind::Executable;
  if (::access(path.c_str(), R_OK) != 0) return TProgramKind::NotRunnable;
  if (!ShebangOf(path).empty() || EndsWithNoCase(path, ".sh") || EndsWithNoCase(path, ".bat"))
    return TProgramKind::Script;
  return TProgramKind::NotRunnable;
}

std::string CommandShell() {
  std::string shell = GetEnv("SHELL");
  return shell.empty() ? std::string("/bin/sh") : shell;
}

TChildCommand CommandForProgram(std::string_view name, TProgramKind kind,
                                std::vector<std::string> args) {
  TChildCommand command;
  const std::string path = PathOf(name);
  if (kind != TProgramKind::Script) {
    command.program = path;
    command.args = std::move(args);
    return command;
  }
  std::string shebang = ShebangOf(path);
  size_t start = shebang.find_first_not_of(" \t");
  if (start != std::string::npos) {
    // As the system does: the interpreter and at most one argument after it.
    size_t end = shebang.find_first_of(" \t", start);
    // For "#!/usr/bin/env python3 -u" the program is "/usr/bin/env" and the single argument
    // "python3 -u", with its inner blank kept.
    command.program = shebang.substr(start, end == std::string::npos ? end : end - start);
    if (end != std::string::npos) {
      size_t argStart = shebang.find_first_not_of(" \t", end);
      if (argStart != std::string::npos) {
        size_t argEnd = shebang.find_last_not_of(" \t");
        command.args.push_back(shebang.substr(argStart, argEnd - argStart + 1));
      }
    }
  } else {
    command.program = CommandShell();
  }
  // The interpreter expects the script's path before the script's own arguments.
  command.args.push_back(path);
  for (std::string& a : args) command.args.push_back(std::move(a));
  return command;
}

std::string RunCommandMenuText(std::string_view name) {
  if (name.empty()) return {};
  size_t slash = name.rfind('/');
  std::string text(slash == std::string_view::npos ? name : name.substr(slash + 1));
  // A tilde would mark a hot key in a menu text.
  for (char& c : text)
    if (c == '~') c = '-';
  if (text.size() < 19) text.append(19 - text.size(), ' ');
  return text;
}

}  // namespace quill

// The temporary-file registry. Names live in fixed slots so that the exit and signal handlers
// can delete them without allocating.
#include "storage/swap_temp_files.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/temp_names.h"
#include "platform/terminal_restore.h"
#include "storage/swap_memory.h"

namespace quill {
namespace {

constexpr int kTempSlots = 64;

struct TTempSlot {
  char name[PATH_MAX];
  volatile sig_atomic_t used;
};
TTempSlot g_slots[kTempSlots];

bool g_cleanupInstalled = false;
struct sigaction g_previousTerm;
struct sigaction g_previousHup;

std::string Absolute(const std::string& name) {
  if (name.empty() || name[0] == '/') return name;
  char cwd[PATH_MAX];
  if (!::getcwd(cwd, sizeof cwd)) return name;
  std::string dir = cwd;
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir + name;
}

std::string WithSlash(std::string dir) {
  size_t start = dir.find_first_not_of(' ');
  dir = start == std::string::npos ? std::string() : dir.substr(start);
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

uint16_t RandomNumber() {
  return static_cast<uint16_t>(TempRandom() & 0xFFFF);
}

// Tries to create a fresh file in dir ("" = current directory).
std::string CreateIn(const std::string& dir, int& fd) {
  for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
    char base[16];
    std::snprintf(base, sizeof base, "DURO%04X.$$$", RandomNumber());
    std::string name = Absolute(dir + base);
    if (name.size() >= PATH_MAX) return {};
    fd = CreateExclusive(name, O_RDWR, 0600);
    if (fd >= 0) return name;
    if (errno != EEXIST) break;
  }
  fd = -1;
  return {};
}

void OnTerminatingSignal(int sig, siginfo_t* info, void* context) {
  DeleteTempFiles();
  const struct sigaction& previous = sig == SIGTERM ? g_previousTerm : g_previousHup;
  if ((previous.sa_flags & SA_SIGINFO) != 0) {
    if (previous.sa_sigaction) previous.sa_sigaction(sig, info, context);
    return;
  }
  if (previous.sa_handler == SIG_IGN) return;
  if (previous.sa_handler != SIG_DFL) {
    previous.sa_handler(sig);
    return;
  }
  // Default action: end the process by the signal itself.
  struct sigaction fallback;
  std::memset(&fallback, 0, sizeof fallback);
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  ::sigaction(sig, &fallback, nullptr);
  ::raise(sig);
}

// A signal the process ignores (nohup) stays ignored.
void HookSignal(int sig, struct sigaction& previous) {
  if (::sigaction(sig, nullptr, &previous) != 0) return;
  if ((previous.sa_flags & SA_SIGINFO) == 0 && previous.sa_handler == SIG_IGN) return;
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_sigaction = OnTerminatingSignal;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  ::sigaction(sig, &action, nullptr);
}

void DeleteAtExit() {
  DeleteTempFiles();
}

}  // namespace

std::string TempDirectoryFromEnvironment() {
  for (const char* var : {"TEMP", "TMP", "TMPDIR"}) {
    const char* value = std::getenv(var);
    if (!value) continue;
    std::string dir = WithSlash(value);
    if (!dir.empty()) return dir;
  }
  return "/tmp/";
}

std::string MakeTempFile(const std::string& preferredDir, int& fd) {
  fd = -1;
  std::string dir = preferredDir.empty() ? TempDirectoryFromEnvironment() : WithSlash(preferredDir);
  std::string name = CreateIn(dir, fd);
  if (name.empty()) name = CreateIn("", fd);
  return name;
}

std::string MakeTempName() {
  int fd = -1;
  std::string name = MakeTempFile("", fd);
  if (fd >= 0) ::close(fd);
  return name;
}

void RegisterTempFile(const std::string& name) {
  if (name.empty()) return;
  InstallTempFileCleanup();
  std::string full = Absolute(name);
  if (full.size() >= PATH_MAX) return;
  for (TTempSlot& slot : g_slots) {
    if (slot.used && std::strcmp(slot.name, full.c_str()) == 0) return;
  }
  for (TTempSlot& slot : g_slots) {
    if (slot.used) continue;
    std::memcpy(slot.name, full.c_str(), full.size() + 1);
    slot.used = 1;
    return;
  }
  // NOTE: a full registry keeps its earlier names; such a file is left behind at exit.
}

void UnregisterTempFile(const std::string& name) {
  std::string full = Absolute(name);
  for (TTempSlot& slot : g_slots) {
    if (slot.used && std::strcmp(slot.name, full.c_str()) == 0) slot.used = 0;
  }
}

std::vector<std::string> RegisteredTempFiles() {
  std::vector<std::string> names;
  for (const TTempSlot& slot : g_slots)
    if (slot.used) names.emplace_back(slot.name);
  return names;
}

// Only async-signal-safe calls: this runs from the signal handlers too.
void DeleteTempFiles() {
  for (TTempSlot& slot : g_slots) {
    if (!slot.used) continue;
    ::unlink(slot.name);
    slot.used = 0;
  }
}

void InstallTempFileCleanup() {
  if (g_cleanupInstalled) return;
  g_cleanupInstalled = true;
  // The platform's exit hooks cover the run-time error report and the terminal's own signal
  // handling; atexit and the handlers here cover a process that never took the terminal (and
  // a hook table that is full).
  (void)AddExitHook(DeleteTempFiles);
  std::atexit(DeleteAtExit);
  HookSignal(SIGTERM, g_previousTerm);
  HookSignal(SIGHUP, g_previousHup);
}

}  // namespace quill

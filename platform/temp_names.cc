/*
 * Draws random numbers, turns them into names for temporaries and creates files that must not
 * exist yet. TempRandom asks an installed source first, then getrandom, then a mix of clocks.
 * SaveTempName puts such a number into a name, and IsSaveTempName checks the same layout from the
 * end, so the two must change together.
 */
#include "platform/temp_names.h"

#include <fcntl.h>
#include <sys/random.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace quill {
namespace {

constexpr std::string_view kTempMarker = ".quill-";
constexpr size_t kHexDigits = 16;
// Kept well below the longest file name a directory allows (255).
constexpr size_t kMaxBaseName = 200;

std::function<uint64_t()>& Source() {
  static std::function<uint64_t()> source;
  return source;
}

// Used only when getrandom fails (a kernel without it): a mix of clocks, never the bare pid.
uint64_t FallbackRandom() {
  static uint64_t state = 0;
  struct timespec ts {};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  // The state carries over between calls, so two calls at the same clock reading still give
  // different values.
  state += 0x9E3779B97F4A7C15ull ^ (static_cast<uint64_t>(ts.tv_nsec) << 17) ^
           static_cast<uint64_t>(ts.tv_sec);
  uint64_t z = state;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Lower case only, as %016llx writes the digits.
bool IsHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

}  // namespace

uint64_t TempRandom() {
  if (Source()) return Source()();
  uint64_t value = 0;
  ssize_t n;
  do {
    n = ::getrandom(&value, sizeof value, 0);
  } while (n < 0 && errno == EINTR);
  return n == static_cast<ssize_t>(sizeof value) ? value : FallbackRandom();
}

void SetTempRandomSource(std::function<uint64_t()> source) {
  Source() = std::move(source);
}

int CreateExclusive(const std::string& path, int flags, mode_t mode) {
  return ::open(path.c_str(), flags | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
}

std::string SaveTempName(std::string_view dir, std::string_view baseName, uint64_t random) {
  char hex[kHexDigits + 1];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(random));
  std::string name(dir);
  name += '.';
  // With the base cut, the longest name is 1 + 200 + 7 + 16 + 1 = 225 bytes.
  name.append(baseName.substr(0, kMaxBaseName));
  name.append(kTempMarker);
  name.append(hex, kHexDigits);
  name += '~';
  return name;
}

bool IsSaveTempName(std::string_view name) {
  // The tail is 7 + 16 + 1 = 24 characters; with the leading dot the shortest name accepted has
  // 25, its base being empty.
  const size_t tail = kTempMarker.size() + kHexDigits + 1;
  if (name.size() < 1 + tail || name.front() != '.' || name.back() != '~') return false;
  std::string_view end = name.substr(name.size() - tail);
  if (end.substr(0, kTempMarker.size()) != kTempMarker) return false;
  for (char c : end.substr(kTempMarker.size(), kHexDigits))
    if (!IsHex(c)) return false;
  return true;
}

}  // namespace quill

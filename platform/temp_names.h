#pragma once
// Names of the program's temporary files. They come from the system's random source (never
// from the process id or a counter, which anyone could guess), and files are created
// exclusively: an existing entry of the name, a symbolic link included, is never opened,
// followed or reused; the caller draws a new name instead.
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace quill {

// How often a caller draws a new name before it gives up.
inline constexpr int kTempNameAttempts = 100;

// 64 random bits from the system's source (getrandom), or from the source a test installed.
uint64_t TempRandom();
// Replaces the random source (tests: a seeded sequence); an empty function restores the
// system's.
void SetTempRandomSource(std::function<uint64_t()> source);

// Opens path as a new file with O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC added to flags;
// -1 with errno set otherwise (EEXIST whenever any entry of that name exists).
[[nodiscard]] int CreateExclusive(const std::string& path, int flags, mode_t mode);

// The temporary a save writes beside a file: in the directory `dir` (with its "/", or ""),
// "." + baseName + ".quill-" + 16 hexadecimal digits + "~".
std::string SaveTempName(std::string_view dir, std::string_view baseName, uint64_t random);
// True for a name (without directory) of that form. Wildcard masks never match such a name,
// so a temporary left behind by a killed process is never opened as a text by accident.
bool IsSaveTempName(std::string_view name);

}  // namespace quill

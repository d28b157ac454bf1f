#pragma once
// The macro file (.MAC): a stream of the file header, the list's type number 1024 and the
// macro resource (resource header, the sorted collection of records, the start-up macro and
// the descriptions). See docs/MACROS.md for the byte layout. Reading checks everything and
// takes all of a file or nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "macros/macro_list.h"

namespace quill {

class TStream;

inline constexpr std::string_view kMacroFileHeader = "Quilloran Editor 2.1 Makrodatei";
inline constexpr std::string_view kMacroResourceHeader = "Quillora Editor 2.2 Makroressource";
inline constexpr std::string_view kMacroResourceHeader21 = "Quilloran Editor 2.1 Makroressource";
inline constexpr uint16_t kMacroListStreamType = 1024;

enum class TMacroReadResult {
  Ok,
  BadHeader,   // not a macro file
  BadContent,  // the list cannot be read: damaged, truncated or out of its limits
  NoMemory,    // the list was read but memory is low afterwards (or ran out while reading)
};

struct TMacroFileContent {
  std::unique_ptr<TMacroList> list;
  bool hasStartupMacro = false;  // false for a 2.1 resource: StartupMacro keeps its value
  int16_t startupMacro = -1;
};

// Reads a macro file from s. On Ok, content.list holds the macros; otherwise it is empty and
// nothing of the file was kept.
TMacroReadResult ReadMacroStream(TStream& s, TMacroFileContent& content);
// Writes the whole file to s (its status tells whether that worked).
void WriteMacroStream(TStream& s, TMacroList& list, int16_t startupMacro);

// The same on files: a file that cannot be opened counts as BadHeader.
TMacroReadResult ReadMacroFile(const std::string& path, TMacroFileContent& content);
// Writes through a temporary file beside path, renamed over it only when complete, so that a
// failed write (full disk, no permission) leaves the old file as it was and no partial file.
bool WriteMacroFile(const std::string& path, TMacroList& list, int16_t startupMacro);

}  // namespace quill

#pragma once
// The command line: parameters beginning with "-" are switches, every other parameter is a
// file mask. This file holds the pure parts (help text, cursor, palette and report switches,
// masks); the configuration-file search is in config_search.h.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

using TArgs = std::vector<std::string>;

inline constexpr const char* kBannerLine = "Quillora Editor   Version 2.43";

// Only the first parameter is examined: "?..." or "-?", "-H", "-h" (and "--help").
bool IsHelpRequest(const TArgs& args);
bool IsVersionRequest(const TArgs& args);
// The help text, one CP437 line per element.
const std::vector<std::string>& HelpTextLines();

bool IsSwitch(std::string_view param);
// "-N" anywhere: masks without matches are not reported.
bool NoReportSwitch(const TArgs& args);

// The cursor request of "-Z" (line 0..16384) and "-S" (column 0..254); the last valid switch
// of each kind wins. Every bad one yields its German message.
struct TCursorRequest {
  bool lineGiven = false, columnGiven = false;
  int line = 1, column = 1;
  std::vector<std::string> errors;
  bool Any() const { return lineGiven || columnGiven; }
};
TCursorRequest ParseCursorSwitches(const TArgs& args);

// The standard palette of "-C": colour, LCD (black and white) or monochrome; the last wins.
enum class TPaletteChoice { None, Color, BlackWhite, Monochrome };
TPaletteChoice ParsePaletteSwitch(const TArgs& args);

// The file masks in command-line order.
std::vector<std::string> FileMasks(const TArgs& args);
// A "." that begins the mask or its file part and is followed by a character other than "."
// and "/" gets a "*" in front: ".c" means "*.c", "src/.h" means "src/*.h".
std::string ApplyLeadingDotRule(std::string_view mask);

}  // namespace quill

#pragma once
// How a text window names its file: the window title (relative to the current directory,
// shortened with "...", the twin suffix), the icon title and the position indicator text.
#include <string>
#include <string_view>

namespace quill {

// The name shown for fullName seen from currentDir: relative inside or below it, else the
// full path; an extension of a lone dot is dropped.
std::string DisplayName(std::string_view fullName, std::string_view currentDir);

// Leading directories give way to "..." until the name fits maxLength (the base name itself
// is never cut).
std::string ShortenName(std::string_view name, int maxLength);

// The whole title of a text window of `windowWidth` columns; twinNumber > 0 adds ":n".
std::string TextWindowTitle(std::string_view fullName, std::string_view currentDir, int windowWidth,
                            int twinNumber);

// The icon title of a text window: name and extension, ":n" for a twin.
std::string TextIconTitle(std::string_view fullName, int twinNumber);

// The 13-character indicator of the bottom frame line: three flag characters (modified,
// column blocks, line drawing), then " line:col " centred in frame characters.
std::string IndicatorText(int line, int col, bool modified, bool columnBlocks, bool lineDraw,
                          bool active);

inline constexpr char kClipboardName[] = "Zwischenablage";

}  // namespace quill

#pragma once
// Small string rules shared by the line-store operations: trimming, padding to the maximum
// line length, and splitting an over-long composition into lines.
#include <string>
#include <string_view>
#include <vector>

namespace quill {

// Without trailing blanks (character 32 only).
std::string_view Trimmed(std::string_view s);
// Filled with blanks up to width (a longer s is returned unchanged).
std::string Padded(std::string_view s, size_t width);
// At most n characters.
inline std::string_view CutTo(std::string_view s, size_t n) {
  return s.substr(0, n);
}
// The characters from column first to column last (1-based, inclusive) as far as s has them.
std::string_view Columns(std::string_view s, int first, int last);

// Splits text into lines of at most maxLength characters: each piece is the next maxLength
// characters, trimmed, and the blanks trimmed off begin the next piece (nothing is lost but
// trailing blanks). A piece of blanks only is consumed whole and gives an empty line.
std::vector<std::string> SplitLongText(std::string_view text, size_t maxLength);

}  // namespace quill

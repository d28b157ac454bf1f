/*
 * Trims, pads, cuts and splits line text; a returned view points into the caller's text, which
 * must outlive it.
 */
#include "storage/line_text.h"

namespace quill {

std::string_view Trimmed(std::string_view s) {
  size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return s.substr(0, n);
}

std::string Padded(std::string_view s, size_t width) {
  std::string out(s);
  if (out.size() < width) out.append(width - out.size(), ' ');
  return out;
}

std::string_view Columns(std::string_view s, int first, int last) {
  if (first < 1) first = 1;
  if (last < first) return {};
  size_t from = static_cast<size_t>(first - 1);
  if (from >= s.size()) return {};
  // A last column beyond the end is harmless, since substr stops at the end of s.
  return s.substr(from, static_cast<size_t>(last - first + 1));
}

std::vector<std::string> SplitLongText(std::string_view text, size_t maxLength) {
  std::vector<std::string> pieces;
  if (text.size() <= maxLength) {
    pieces.emplace_back(text);
    return pieces;
  }
  size_t pos = 0;
  while (pos < text.size()) {
    std::string_view chunk = text.substr(pos, maxLength);
    std::string_view piece = Trimmed(chunk);
    pieces.emplace_back(piece);
    if (pos + chunk.size() == text.size()) break;  // the last piece
    // With maxLength 5, "ab   cd" gives "ab" and then "   cd". A blank chunk advances by its full
    // size, as its empty piece would never move pos.
    pos += piece.empty() ? chunk.size() : piece.size();
  }
  return pieces;
}

}  // namespace quill

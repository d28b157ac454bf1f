/*
 * Turns a file's full name into the texts a text window shows for it, and builds the position
 * indicator. A window title goes through DisplayName, which makes the path relative and drops a
 * lone final dot, then through ShortenName, and gets its twin digit last. An icon title keeps just
 * the base name but follows the same dot and digit rules. The functions share no state.
 */
#include "editor/window_title.h"

#include <algorithm>

namespace quill {
namespace {

std::string DropLoneDot(std::string name) {
  const size_t slash = name.rfind('/');
  const size_t dot = name.rfind('.');
  if (!name.empty() && name.back() == '.' && dot != std::string::npos &&
      (slash == std::string::npos || dot > slash) && dot + 1 == name.size()) {
    // "name." shows as "name"; "." and ".." are directory names, not extensions.
    const size_t base = slash == std::string::npos ? 0 : slash + 1;
    const std::string_view baseName(name.data() + base, name.size() - base);
    if (baseName != "." && baseName != "..") name.pop_back();
  }
  return name;
}

}  // namespace

std::string DisplayName(std::string_view fullName, std::string_view currentDir) {
  std::string dir(currentDir);
  // The closing slash makes the match end at a directory boundary, so /home/ann does not claim
  // /home/anna/x.c. An empty directory becomes "/" and is handled as the root.
  if (dir.empty() || dir.back() != '/') dir += '/';
  std::string name(fullName);
  if (dir != "/" && name.size() > dir.size() && name.compare(0, dir.size(), dir) == 0)
    name.erase(0, dir.size());
  else if (dir == "/" && name.size() > 1 && name[0] == '/')
    name.erase(0, 1);
  return DropLoneDot(std::move(name));
}

std::string ShortenName(std::string_view name, int maxLength) {
  std::string s(name);
  if (maxLength < 0) maxLength = 0;
  if (static_cast<int>(s.size()) <= maxLength) return s;
  size_t pos = 0;
  for (;;) {
    // Searching from pos + 1 passes over a leading slash and drops one more directory per round.
    // With maxLength 15, "/home/ann/src/main.cc" gives ".../ann/src/main.cc" (19), then
    // ".../src/main.cc" (15), which fits.
    const size_t slash = s.find('/', pos + 1);
    const size_t last = s.rfind('/');
    if (slash == std::string::npos || last == std::string::npos || slash > last) {
      // Only the base name is left after the last directory.
      if (last == std::string::npos) return s;
      return "..." + s.substr(last);
    }
    std::string candidate = "..." + s.substr(slash);
    if (static_cast<int>(candidate.size()) <= maxLength) return candidate;
    pos = slash;
  }
}

std::string TextWindowTitle(std::string_view fullName, std::string_view currentDir, int windowWidth,
                            int twinNumber) {
  // The suffix is added after shortening, so it is never cut: 80 columns allow 65 characters plus
  // ":n". Below 15 columns the limit is negative and ShortenName takes it as 0.
  std::string t = ShortenName(DisplayName(fullName, currentDir), windowWidth - 15);
  if (twinNumber > 0) t += ":" + std::to_string(twinNumber % 10);
  return t;
}

std::string TextIconTitle(std::string_view fullName, int twinNumber) {
  std::string name(fullName);
  const size_t slash = name.rfind('/');
  if (slash != std::string::npos) name.erase(0, slash + 1);
  name = DropLoneDot(std::move(name));
  if (twinNumber > 0) name += ":" + std::to_string(twinNumber % 10);
  return name;
}

std::string IndicatorText(int line, int col, bool modified, bool columnBlocks, bool lineDraw,
                          bool active) {
  const char frame = active ? '\xCD' : '\xC4';  // double or single line
  std::string s;
  s += modified ? '\x0F' : frame;
  s += columnBlocks ? 'S' : frame;
  s += lineDraw ? 'Z' : frame;
  const std::string pos = " " + std::to_string(line) + ":" + std::to_string(col) + " ";
  const int room = 13 - static_cast<int>(s.size());
  // For 12:5 the position text has 6 characters, leaving 4 of the 10 as padding, 2 on each side;
  // an odd one goes right. A longer position gets no padding and widens the result beyond 13.
  const int padding = std::max(0, room - static_cast<int>(pos.size()));
  const int left = padding / 2;
  s.append(static_cast<size_t>(left), frame);
  s += pos;
  s.append(static_cast<size_t>(padding - left), frame);
  return s.substr(0, std::max<size_t>(13, 3 + pos.size()));
}

}  // namespace quill

/*
 * Reads a small key=value file and answers lookups from it with defaults. A lookup goes through
 * Available, which loads the lines the first time it finds the file; String searches them with
 * IniLookup, and Switch and Number interpret the text String returns. Loading runs from
 * LoadIniFile through ReadIniBytes, which bounds the input, to ParseIniText, which picks the lines
 * to store. A failed load leaves no lines, so lookups fall back to their defaults. The free
 * functions at the end share one static TIniFile.
 */
#include "app/ini_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>

#include "app/config_search.h"
#include "platform/dos_files.h"

namespace quill {

namespace {

bool IsComment(std::string_view line) {
  return line.empty() || line[0] == ';';
}

// Reads only what the stored lines can use: each line's first 80 characters, and nothing
// after the 30th setting line (a huge or binary file is not read to its end).
bool ReadIniBytes(int fd, std::vector<std::string>& lines) {
  std::string text;
  size_t lineLength = 0, settingLines = 0;
  bool lineIsSetting = false;
  char buffer[4096];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    for (ssize_t i = 0; i < n; ++i) {
      char c = buffer[i];
      if (c == '\r') continue;
      if (c == '\n') {
        text += c;
        // Counted at the line feed, so the 30th setting line is complete when reading stops;
        // comments and empty lines do not use up the limit.
        if (lineIsSetting && ++settingLines >= kIniMaxLines) {
          lines = ParseIniText(text);
          return true;
        }
        lineLength = 0;
        lineIsSetting = false;
        continue;
      }
      // The first character decides the kind of the line. An empty line never gets here and keeps
      // the false set at the previous line feed.
      if (lineLength == 0) lineIsSetting = c != ';';
      if (lineLength++ < kIniMaxLineLength) text += c;
    }
  }
  lines = ParseIniText(text);
  return true;
}

}  // namespace

std::vector<std::string> ParseIniText(std::string_view text) {
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < text.size() && lines.size() < kIniMaxLines) {
    size_t end = text.find('\n', pos);
    // A final line feed does not hide the last line: in "A=1", LF, ";x", LF the second feed ends
    // the text, so ";x" counts as last and is stored.
    bool last = end == std::string_view::npos || end + 1 >= text.size();
    if (end == std::string_view::npos) end = text.size();
    std::string line;
    for (size_t i = pos; i < end; ++i)
      if (text[i] != '\r') line += text[i];
    pos = end + 1;
    if (line.empty()) continue;
    if (IsComment(line) && !last) continue;
    if (line.size() > kIniMaxLineLength) line.resize(kIniMaxLineLength);
    lines.push_back(std::move(line));
  }
  return lines;
}

std::string IniLookup(const std::vector<std::string>& lines, std::string_view key,
                      std::string_view def) {
  for (const std::string& line : lines) {
    size_t eq = line.find('=');
    std::string_view lineKey, value;
    if (eq == std::string::npos) {
      // "IRQ7" without "=" has the key IRQ and an empty value, which Number then turns into its
      // default.
      lineKey = std::string_view(line).substr(0, line.size() - 1);
    } else {
      lineKey = std::string_view(line).substr(0, eq);
      value = std::string_view(line).substr(eq + 1);
    }
    if (lineKey == key) return std::string(value);
  }
  return std::string(def);
}

bool ParseIniNumber(std::string_view text, long& value) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  double mantissa = 0;
  int digits = 0, fractionDigits = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits)
    mantissa = mantissa * 10 + (text[i] - '0');
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++fractionDigits)
      mantissa = mantissa * 10 + (text[i] - '0');
  }
  if (digits + fractionDigits == 0) return false;
  // The fraction digits already sit in the mantissa, so they come off the exponent: "1.5e2" is 15
  // with exponent -1 + 2 = 1, giving 150.
  int exponent = -fractionDigits;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negExp = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negExp = text[i++] == '-';
    int e = 0, expDigits = 0;
    // From 10000 on, further digits are read but not added, so e stays below 100000 and cannot
    // overflow.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++expDigits)
      e = e < 10000 ? e * 10 + (text[i] - '0') : e;
    if (expDigits == 0) return false;
    exponent += negExp ? -e : e;
  }
  if (i != text.size()) return false;
  double v = mantissa * std::pow(10.0, exponent);
  // The limit applies to the magnitude, before the sign, so -2147483648 is refused too.
  if (!std::isfinite(v) || v > 2147483647.0) return false;
  // The sign is put on after rounding: -2.5 becomes 3, then -3.
  long rounded = static_cast<long>(std::floor(v + 0.5));
  value = negative ? -rounded : rounded;
  return true;
}

TIniFile::TIniFile(std::string path) : path_(std::move(path)) {}

bool TIniFile::Available() {
  if (!FileExists(path_) || IsDirectory(path_)) return false;
  if (!loaded_) {
    // Set before the reading, so a failed load is not tried again. Existence is still tested at
    // each lookup: while the file is gone, the defaults apply.
    loaded_ = true;
    LoadIniFile(path_, lines_);
  }
  return true;
}

const std::vector<std::string>& TIniFile::Lines() {
  Available();
  return lines_;
}

std::string TIniFile::String(std::string_view key, std::string_view def) {
  if (!Available()) return std::string(def);
  return IniLookup(lines_, key, def);
}

bool TIniFile::Switch(std::string_view key, bool def) {
  // A missing key becomes "AUS" and so gives false even when def is true; def is left for other
  // values, such as "an" in small letters.
  std::string value = String(key, "AUS");
  if (value == "AN") return true;
  if (value == "AUS") return false;
  return def;
}

long TIniFile::Number(std::string_view key, long def) {
  long value = def;
  return ParseIniNumber(String(key, std::to_string(def)), value) ? value : def;
}

bool LoadIniFile(const std::string& path, std::vector<std::string>& lines) {
  lines.clear();
  // Non-blocking so that a FIFO under the name cannot stall the start.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0 && errno == ENOENT) {
    // O_EXCL spares a file that appeared in the meantime; the second open below reads whichever
    // file is there.
    int out = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (out >= 0) {
      std::string line = std::string(kIniCreatedLine) + "\r\n";
      bool written = ::write(out, line.data(), line.size()) == static_cast<ssize_t>(line.size());
      if (::close(out) != 0 || !written) ::unlink(path.c_str());
    }
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  }
  if (fd < 0) return false;
  struct stat st;
  // Tests the open descriptor, not the path, so the answer holds for the very file that is read
  // next.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  bool ok = ReadIniBytes(fd, lines);
  ::close(fd);
  if (!ok) lines.clear();
  return ok;
}

TIniFile& AppIniFile() {
  // The path is worked out at the first call and kept for the rest of the run.
  static TIniFile ini(IniFilePath(CurrentDataPlaces()));
  return ini;
}

std::string IniString(std::string_view key, std::string_view def) {
  return AppIniFile().String(key, def);
}
bool IniSwitch(std::string_view key, bool def) {
  return AppIniFile().Switch(key, def);
}
long IniNumber(std::string_view key, long def) {
  return AppIniFile().Number(key, def);
}

}  // namespace quill

/*
 * Finds the source file and line for a segment:offset address in the line number sections of a MAP
 * file. LookupMapFile opens the file and LookupMapAddress reads it once from front to back, first
 * up to a section heading, then entry by entry, remembering the last entry passed. An address
 * belongs to the entry with the greatest offset not above it, which shows only when the following
 * entry is read. Addresses are compared as text too, so callers pass them in the form
 * NormalizeRuntimeAddress produces.
 */
#include "devtools/map_lookup.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <optional>
#include <vector>

#include "platform/dos_files.h"

namespace quill {
namespace {

constexpr size_t kMaxMapLine = 255;
constexpr std::string_view kSectionMark = "Line numbers";

// A hexadecimal number of 1 to 4 digits.
std::optional<uint16_t> Hex(std::string_view s) {
  // Four digits at most, so the value always fits into 16 bits.
  if (s.empty() || s.size() > 4) return std::nullopt;
  unsigned v = 0;
  for (char c : s) {
    const int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                  : (c >= 'a' && c <= 'f')                    ? c - 'a' + 10
                  : (c >= 'A' && c <= 'F')                    ? c - 'A' + 10
                                                              : -1;
    if (d < 0) return std::nullopt;
    v = v * 16 + static_cast<unsigned>(d);
  }
  return static_cast<uint16_t>(v);
}

// Five digits can exceed 16 bits, so the range is checked as well: 65535 is accepted, 65536 is
// not.
std::optional<uint16_t> Decimal(std::string_view s) {
  if (s.empty() || s.size() > 5) return std::nullopt;
  unsigned v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + static_cast<unsigned>(c - '0');
  }
  if (v > 0xFFFF) return std::nullopt;
  return static_cast<uint16_t>(v);
}

// Returns the text between the first "(" and the next ")": "Line numbers for MAIN(main.pas)
// segment CODE" gives "main.pas". Without such a pair the name is empty, and the lookup can still
// succeed.
std::string SectionFile(std::string_view line) {
  const size_t open = line.find('(');
  if (open == std::string_view::npos) return {};
  const size_t close = line.find(')', open + 1);
  if (close == std::string_view::npos) return {};
  return std::string(line.substr(open + 1, close - open - 1));
}

// The segment is not kept, because LookupMapAddress looks for it in the text of the line before it
// asks for the entries.
struct TEntry {
  uint16_t line;
  uint16_t offset;
};

// The entries of a line: a decimal number followed by an address SSSS:OOOO; other words
// are passed over.
std::vector<TEntry> Entries(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
    if (j > i) words.push_back(line.substr(i, j - i));
    i = j;
  }
  std::vector<TEntry> entries;
  for (size_t w = 0; w + 1 < words.size(); ++w) {
    const std::optional<uint16_t> number = Decimal(words[w]);
    const std::string_view a = words[w + 1];
    if (!number || a.size() != 9 || a[4] != ':') continue;
    const std::optional<uint16_t> offset = Hex(a.substr(5));
    if (!offset || !Hex(a.substr(0, 4))) continue;
    entries.push_back({*number, *offset});
    ++w;
  }
  return entries;
}

// Lines may end in CR LF, so the CR is removed before the length is cut. Whatever stands beyond
// kMaxMapLine characters is not searched.
bool ReadLine(std::istream& in, std::string& line) {
  if (!std::getline(in, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > kMaxMapLine) line.resize(kMaxMapLine);
  return true;
}

}  // namespace

// Pads both parts to four digits and converts them to upper case: "1a:2f" becomes "001A:002F". An
// empty part is refused. Only four characters after the colon are read, so "1:23456" gives
// "0001:2345". On failure normalized is left untouched.
bool NormalizeRuntimeAddress(std::string_view input, std::string& normalized) {
  const size_t colon = input.find(':');
  if (colon == std::string_view::npos || colon + 1 > 5) return false;
  const std::string_view seg = input.substr(0, colon);
  const std::string_view ofs =
      input.substr(colon + 1, std::min<size_t>(4, input.size() - colon - 1));
  if (!Hex(seg) || !Hex(ofs)) return false;
  std::string s(4 - seg.size(), '0');
  s += seg;
  s += ':';
  s += std::string(4 - ofs.size(), '0');
  s += ofs;
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  normalized = s;
  return true;
}

// The address must have the form SSSS:OOOO with upper-case digits; a string shorter than five
// characters would make substr throw. progress may be empty, otherwise it is called once for each
// line read.
TMapLookupResult LookupMapAddress(std::istream& map, std::string_view address,
                                  const std::function<void()>& progress) {
  TMapLookupResult result;
  std::string line;
  bool inSection = false;
  while (ReadLine(map, line)) {
    if (progress) progress();
    if (line.find(kSectionMark) != std::string::npos) {
      inSection = true;
      break;
    }
  }
  if (!inSection) {
    result.status = TMapLookupStatus::NoLineNumbers;
    return result;
  }
  std::string file = SectionFile(line);
  const std::string segColon = std::string(address.substr(0, 4)) + ":";
  const uint16_t ofs = Hex(address.substr(5, 4)).value_or(0);
  // Set until the first entry of a section has been taken as the starting point. This keeps an
  // offset left over from the section before from forming a range with the first entry of the new
  // one.
  bool newSection = true;
  uint16_t currentLine = 0, currentOffset = 0;
  while (ReadLine(map, line)) {
    if (progress) progress();
    bool found = false;
    if (line.find(segColon) != std::string::npos) {
      const std::vector<TEntry> entries = Entries(line);
      size_t first = 0;
      if (newSection && !entries.empty()) {
        currentLine = entries[0].line;
        currentOffset = entries[0].offset;
        newSection = false;
        first = 1;
      }
      for (size_t i = first; i < entries.size() && !found; ++i) {
        if (currentOffset <= ofs && ofs < entries[i].offset) {
          found = true;
        } else {
          currentLine = entries[i].line;
          currentOffset = entries[i].offset;
        }
      }
    }
    // The last entry of a section has no successor to close its range, so it is found only if its
    // address stands literally in the line. By then the loop has made the last entry of the line
    // the current one.
    if (!found && line.find(address) != std::string::npos) found = true;
    if (found) {
      result.status = TMapLookupStatus::Found;
      result.file = file;
      result.line = currentLine;
      return result;
    }
    if (line.find(kSectionMark) != std::string::npos) {
      file = SectionFile(line);
      newSection = true;
    }
  }
  result.status = TMapLookupStatus::NotFound;
  return result;
}

TMapLookupResult LookupMapFile(const std::string& path, std::string_view address,
                               const std::function<void()>& progress) {
  // Checked separately because opening a directory as an ifstream can succeed on some systems; the
  // search would then report missing line numbers where opening is the real problem.
  if (IsDirectory(path)) return {TMapLookupStatus::OpenFailed, {}, 0};
  std::ifstream in(path, std::ios::binary);
  if (!in) return {TMapLookupStatus::OpenFailed, {}, 0};
  return LookupMapAddress(in, address, progress);
}

}  // namespace quill

/*
 * Compiles help text in one pass over the lines, followed by a check of the cross-references. Each
 * line is first converted to code page 437, so that from then on one byte is one screen column,
 * and then either opens a new entry or goes through ParseTextLine into the latest one. References
 * are collected as pending, because a topic may be mentioned before it is defined. The first error
 * ends the work with ok still false and no image.
 */
#include "textui/help_compiler.h"

#include <charconv>
#include <map>
#include <set>

#include "platform/cp437.h"
#include "textui/help_file.h"

namespace quill {
namespace {

// The help text's byte of a character: the printable characters of code page 437 only (the
// PC glyphs of the control codes would become controls in the text).
int Cp437Of(char32_t cp) {
  const int byte = UnicodeToCp437(cp);
  if (cp >= 0x80 && byte < 0x80) return -1;
  return byte;
}

std::string LineError(size_t line, const std::string& what) {
  return "line " + std::to_string(line) + ": " + what;
}

bool ParseContexts(std::string_view list, std::vector<uint16_t>& out) {
  while (!list.empty()) {
    size_t comma = list.find(',');
    std::string_view item = list.substr(0, comma);
    unsigned value = 0;
    auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), value);
    // from_chars stops at the first character that is no digit, so the comparison with the item's
    // end rejects "601x". Numbers above 65535 are refused because contexts are stored in 16 bits.
    if (ec != std::errc() || end != item.data() + item.size() || value > 0xFFFF || item.empty())
      return false;
    out.push_back(static_cast<uint16_t>(value));
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return !out.empty();
}

// Remembers where a reference was written, so the check after the last line can still report its
// source line.
struct PendingRef {
  size_t sourceLine;
  uint16_t target;
};

// Splits one CP437 text line into shown text and cross-references.
bool ParseTextLine(const std::string& cp, uint16_t lineIndex, size_t sourceLine, THelpTopic& topic,
                   std::vector<PendingRef>& pending, std::string& error) {
  std::string shown;
  for (size_t i = 0; i < cp.size(); ++i) {
    char c = cp[i];
    // Doubled braces are tested first, or "{{" would be taken for the start of a reference. The
    // text "a{{b" becomes "a{b".
    if ((c == '{' || c == '}') && i + 1 < cp.size() && cp[i + 1] == c) {
      shown += c;
      ++i;
      continue;
    }
    if (c == '}') {
      error = LineError(sourceLine, "unmatched '}' (write '}}')");
      return false;
    }
    if (c != '{') {
      shown += c;
      continue;
    }
    size_t close = cp.find('}', i);
    // Searching backwards from the brace finds the last colon, so the shown text may contain
    // colons itself. In "See {Keys:1153}." i is 4, colon 9 and close 14, giving the text "Keys"
    // and the target 1153. The test colon < i rejects a colon that stands before the opening
    // brace.
    size_t colon = cp.rfind(':', close);
    if (close == std::string::npos || colon == std::string::npos || colon < i) {
      error = LineError(sourceLine, "cross-reference needs the form {Text:context}");
      return false;
    }
    std::string text = cp.substr(i + 1, colon - i - 1);
    std::vector<uint16_t> target;
    if (text.empty() ||
        !ParseContexts(std::string_view(cp).substr(colon + 1, close - colon - 1), target) ||
        target.size() != 1) {
      error = LineError(sourceLine, "bad cross-reference");
      return false;
    }
    // Checked before the casts below: column and length are kept in 8 bits, and the limit of 120
    // keeps both in range.
    if (shown.size() + text.size() > kHelpSourceMaxColumns) {
      error = LineError(sourceLine,
                        "line longer than " + std::to_string(kHelpSourceMaxColumns) + " columns");
      return false;
    }
    THelpCrossRef ref;
    ref.line = lineIndex;
    // The column counts shown text, not source text, so braces and targets earlier in the line do
    // not shift it.
    ref.column = static_cast<uint8_t>(shown.size());
    ref.length = static_cast<uint8_t>(text.size());
    ref.target = target[0];
    topic.refs.push_back(ref);
    pending.push_back({sourceLine, target[0]});
    shown += text;
    // Leaves i on the closing brace, and the loop's own increment steps past it.
    i = close;
  }
  if (shown.size() > kHelpSourceMaxColumns) {
    error = LineError(sourceLine,
                      "line longer than " + std::to_string(kHelpSourceMaxColumns) + " columns");
    return false;
  }
  topic.lines.push_back(std::move(shown));
  return true;
}

}  // namespace

bool Utf8ToCp437(std::string_view utf8, std::string& out, size_t& badOffset) {
  // After a failure out holds the text converted so far, and badOffset points to the first byte of
  // the offending character. On success badOffset is left as it was.
  out.clear();
  for (size_t i = 0; i < utf8.size();) {
    auto b = static_cast<uint8_t>(utf8[i]);
    char32_t cp;
    size_t len;
    // The high bits of the first byte tell the length of the sequence, and the masks keep its
    // payload bits. A continuation byte in this place matches no branch and is refused.
    if (b < 0x80) {
      cp = b;
      len = 1;
    } else if ((b & 0xE0) == 0xC0) {
      cp = b & 0x1F;
      len = 2;
    } else if ((b & 0xF0) == 0xE0) {
      cp = b & 0x0F;
      len = 3;
    } else if ((b & 0xF8) == 0xF0) {
      cp = b & 0x07;
      len = 4;
    } else {
      badOffset = i;
      return false;
    }
    // A sequence cut off by the end of the text is caught here, before its missing bytes are read.
    if (i + len > utf8.size()) {
      badOffset = i;
      return false;
    }
    for (size_t k = 1; k < len; ++k) {
      auto c = static_cast<uint8_t>(utf8[i + k]);
      if ((c & 0xC0) != 0x80) {
        badOffset = i;
        return false;
      }
      // Each further byte adds six bits: C3 A9 starts with 0x03 and ends as 0x03 << 6 | 0x29 =
      // 0xE9.
      cp = (cp << 6) | (c & 0x3F);
    }
    int byte = Cp437Of(cp);
    // The second test refuses an ASCII character written in two bytes, such as C1 81 for 0x41.
    if (byte < 0 || (len == 2 && cp < 0x80)) {
      badOffset = i;
      return false;
    }
    out += static_cast<char>(byte);
    i += len;
  }
  return true;
}

THelpCompileResult CompileHelpSource(std::string_view source) {
  THelpCompileResult result;
  std::vector<THelpEntry> entries;
  std::set<uint16_t> defined;
  std::vector<PendingRef> pending;
  size_t lineNo = 0;
  while (!source.empty()) {
    ++lineNo;
    size_t nl = source.find('\n');
    std::string_view raw = source.substr(0, nl);
    // A last line without a newline uses up the rest of the source; otherwise the newline is
    // dropped along with its line.
    source.remove_prefix(nl == std::string_view::npos ? source.size() : nl + 1);
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    // Comments are skipped before the conversion, so they may hold characters that code page 437
    // lacks. They still count in the line numbers.
    if (!raw.empty() && raw.front() == ';') continue;
    std::string cp;
    size_t bad = 0;
    if (!Utf8ToCp437(raw, cp, bad)) {
      result.error = LineError(lineNo, "column " + std::to_string(bad + 1) +
                                           ": not UTF-8 or no code page 437 character");
      return result;
    }
    if (cp.rfind(".topic", 0) == 0) {
      std::string_view rest = std::string_view(cp).substr(6);
      while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
      // For ".topic 601,602 Title" rest is "601,602 Title" and sp is 7, so the contexts come
      // before the blank and the title after it. Without a blank the title stays empty.
      size_t sp = rest.find(' ');
      THelpEntry entry;
      if (!ParseContexts(rest.substr(0, sp), entry.contexts)) {
        result.error = LineError(lineNo, "bad context list in .topic");
        return result;
      }
      for (uint16_t c : entry.contexts) {
        // insert reports false for a number already present, which also catches one listed twice
        // in the same .topic line.
        if (!defined.insert(c).second) {
          result.error = LineError(lineNo, "context " + std::to_string(c) + " defined twice");
          return result;
        }
      }
      entry.topic.title =
          sp == std::string_view::npos ? std::string() : std::string(rest.substr(sp + 1));
      if (entry.topic.title.size() > 70) {
        result.error = LineError(lineNo, "title too long");
        return result;
      }
      entries.push_back(std::move(entry));
      continue;
    }
    if (entries.empty()) {
      // Blank lines are allowed before the first topic; other text there has no topic to belong
      // to.
      if (cp.find_first_not_of(' ') == std::string::npos) continue;
      result.error = LineError(lineNo, "text before the first .topic");
      return result;
    }
    THelpTopic& topic = entries.back().topic;
    // Line indexes are passed on in 16 bits, so the topic is refused before the cast below could
    // wrap.
    if (topic.lines.size() >= 0xFFFF) {
      result.error = LineError(lineNo, "topic too long");
      return result;
    }
    if (!ParseTextLine(cp, static_cast<uint16_t>(topic.lines.size()), lineNo, topic, pending,
                       result.error))
      return result;
  }
  if (entries.empty()) {
    result.error = "no topics";
    return result;
  }
  // Blank lines at the end of a topic only lengthen its scroll range.
  for (THelpEntry& e : entries)
    while (!e.topic.lines.empty() &&
           e.topic.lines.back().find_first_not_of(' ') == std::string::npos &&
           (e.topic.refs.empty() || e.topic.refs.back().line + 1u < e.topic.lines.size()))
      e.topic.lines.pop_back();
  // By now every context is known, so references to later topics resolve too. The earliest
  // unresolved one in the source is reported.
  for (const PendingRef& ref : pending) {
    if (!defined.count(ref.target)) {
      result.error =
          LineError(ref.sourceLine,
                    "reference to context " + std::to_string(ref.target) + " which has no topic");
      return result;
    }
  }
  result.image = BuildHelpImage(entries);
  result.ok = true;
  return result;
}

}  // namespace quill

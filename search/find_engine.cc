/*
 * Finds the next occurrence of the search text in a store, line by line in either direction.
 * FindNext derives a start and an end from scope, origin and direction, crops the first and last
 * lines to them and passes each line to a TLineMatcher. A hit is translated back to columns of the
 * whole line and left in the TFindPlace with the moved cursor, so a further call with fbCursor
 * goes on from there. Settings and counters come from the shared SearchSettings and SearchState.
 */
#include "search/find_engine.h"

#include <algorithm>
#include <array>

#include "search/case_tables.h"
#include "storage/text_store.h"

namespace quill {
namespace {

// Slots of TFindPlace::range. FindNext only writes them; the search itself runs on its own
// variables.
enum { kStartLine, kStartCol, kEndLine, kEndCol, kLine, kCol };

int LengthOfLine(TTextStore& store, int line, std::string& buf) {
  store.GetLine(line - 1, buf);
  return static_cast<int>(buf.size());
}

uint16_t Word(int v) {
  return static_cast<uint16_t>(std::clamp(v, 0, 0xFFFF));
}

}  // namespace

namespace {

// Finds a pattern in lines as they are stored: with a case table the line's characters are
// compared through it (the pattern is already mapped), so no line is copied or mapped.
// Horspool's skips over the mapped characters; without a table the library's search.
class TLineMatcher {
 public:
  // Holds a view of the pattern, so the caller's string must outlive the matcher.
  TLineMatcher(std::string_view pattern, const TCaseTable* table, bool wholeWords)
      : pattern_(pattern), table_(table), wholeWords_(wholeWords) {
    const size_t n = pattern_.size();
    delimiterPattern_ = n == 1 && IsWordDelimiter(static_cast<uint8_t>(pattern_[0]));
    if (table_ && n > 1) {
      // A character missing from the pattern lets the window jump its full length. For "ABAC" the
      // skips are A 1, B 2 and 4 for the rest, C included, as the last position is left out.
      // Capping at 255 costs speed but misses nothing.
      skip_.fill(static_cast<uint8_t>(std::min<size_t>(n, 255)));
      for (size_t i = 0; i + 1 < n; ++i)
        skip_[static_cast<uint8_t>(pattern_[i])] =
            static_cast<uint8_t>(std::min<size_t>(n - 1 - i, 255));
    }
  }

  // MatchInLine's result for the line.
  int Match(std::string_view line, bool backward) const {
    const size_t n = pattern_.size();
    if (n == 0 || n > line.size()) return 0;
    int result = 0;
    size_t from = 0;
    for (;;) {
      const size_t pos = Find(line, from);
      if (pos == std::string_view::npos) break;
      const bool acceptable = !wholeWords_ || delimiterPattern_ ||
                              ((pos == 0 || Delimiter(line[pos - 1])) &&
                               (pos + n == line.size() || Delimiter(line[pos + n])));
      // The scan resumes behind the occurrence, so hits never overlap: "aa" in "aaa" is found at 1
      // only, backward too.
      from = pos + n;
      if (acceptable) {
        result = static_cast<int>(pos) + 1;
        if (!backward) break;
      }
    }
    return result;
  }

 private:
  uint8_t Map(char c) const {
    // Unsigned first, because a plain char may be negative and would index outside the table.
    const auto u = static_cast<uint8_t>(c);
    return table_ ? (*table_)[u] : u;
  }
  bool Delimiter(char c) const { return IsWordDelimiter(Map(c)); }

  // The first occurrence at or after from.
  size_t Find(std::string_view line, size_t from) const {
    const size_t n = pattern_.size();
    if (!table_) return line.find(pattern_, from);
    const auto* t = reinterpret_cast<const uint8_t*>(line.data());
    const auto* p = reinterpret_cast<const uint8_t*>(pattern_.data());
    const TCaseTable& map = *table_;
    if (n == 1) {
      for (size_t i = from; i < line.size(); ++i)
        if (map[t[i]] == p[0]) return i;
      return std::string_view::npos;
    }
    const uint8_t last = p[n - 1];
    // i is the window's last character. "ABAC" in "xxabac" starts at i = 3, where B skips 2 to i =
    // 5; C matches there and the comparison confirms position 2.
    for (size_t i = from + n - 1; i < line.size();) {
      const uint8_t c = map[t[i]];
      if (c == last) {
        const size_t at = i - (n - 1);
        size_t j = 0;
        while (j + 1 < n && map[t[at + j]] == p[j]) ++j;
        if (j + 1 == n) return at;
      }
      // Each skip is at least 1, so the loop ends.
      i += skip_[c];
    }
    return std::string_view::npos;
  }

  std::string_view pattern_;
  const TCaseTable* table_;
  bool wholeWords_;
  bool delimiterPattern_ = false;
  std::array<uint8_t, 256> skip_{};
};

}  // namespace

int MatchInLine(std::string_view pattern, std::string_view line, bool wholeWords, bool backward) {
  // No table is passed, so the comparison is exact; to ignore case, both strings must be mapped
  // beforehand.
  return TLineMatcher(pattern, nullptr, wholeWords).Match(line, backward);
}

int LastLineLength(TTextStore& store, TFindPlace& place) {
  const uint32_t stamp = SearchState().CommandStamp;
  // Stamp 0 never counts as cached, so a new place or one reset by ReplaceFound reads the line
  // again.
  if (place.lastLineStamp != stamp || stamp == 0) {
    std::string buf;
    place.lastLineLength = LengthOfLine(store, std::max(1, store.Count()), buf);
    place.lastLineStamp = stamp;
  }
  return place.lastLineLength;
}

bool FindNext(TTextStore& store, TFindPlace& p, TFindHost* host) {
  const TSearchSettings& s = SearchSettings();
  TSearchState& st = SearchState();
  st.SearchDone = true;
  std::string text;
  const int lastLine = std::max(1, store.Count());
  if (p.blockMarked) {
    // Block columns may lie beyond the text: column 40 on a line of 10 characters becomes 11, just
    // behind its end. This must come before b and e are copied below.
    p.blockBegin.col = std::min(p.blockBegin.col, LengthOfLine(store, p.blockBegin.line, text) + 1);
    p.blockEnd.col = std::min(p.blockEnd.col, LengthOfLine(store, p.blockEnd.line, text) + 1);
  }
  auto notFound = [&] {
    store.Status = tsNotFound;
    if (host) host->NotFound(st.LastOpFind || !st.ReplaceAllMode);
    return false;
  };
  const bool back = s.Backward();
  const bool marked = s.FindScope == fsMarked;
  const bool fromCursor = s.FindOrigin == fbCursor;
  const TTextPos cur = p.cursor, b = p.blockBegin, e = p.blockEnd;
  if (marked && (!p.blockMarked || !(b < e))) return notFound();
  // Nothing of the block lies ahead of the cursor in the search direction.
  if (marked && fromCursor && !back && !(cur < e)) return notFound();
  if (marked && fromCursor && back && !(b < cur)) return notFound();
  if (!marked && fromCursor && !back && cur.line >= lastLine && LastLineLength(store, p) < cur.col)
    return notFound();

  TTextPos start;
  if (!fromCursor) {
    if (marked)
      start = back ? e : b;
    else
      start = back ? TTextPos{lastLine, LastLineLength(store, p) + 1} : TTextPos{1, 1};
  } else if (marked) {
    // A cursor outside the block is moved to the edge where the search enters it.
    if (!back)
      start = cur < b ? b : cur;
    else
      start = !(cur < e) ? e : cur;
  } else {
    start = cur;
  }
  start.line = std::clamp(start.line, 1, lastLine);
  int endLine, endCol = 0;
  if (marked) {
    endLine = back ? b.line : e.line;
    // Here endCol is inclusive while the block end is exclusive. A block ending in column 1 gives
    // 0, so nothing of its last line is searched.
    endCol = e.col - 1;
  } else {
    endLine = back ? 1 : lastLine;
    if (!back) endCol = LastLineLength(store, p);
  }

  std::string pattern = s.FindText.substr(0, kSearchTextMax);
  // Only the pattern is mapped here; the matcher maps the lines' characters as it compares.
  if (!s.MatchCase()) MapThrough(UpCaseTable, pattern);
  int line = start.line;
  // From start column 5, forward drops the first 4 characters and backward keeps just those 4.
  int col = back ? start.col : start.col - 1;
  p.range[kStartLine] = Word(start.line);
  p.range[kStartCol] = Word(start.col);
  p.range[kEndLine] = Word(endLine);
  p.range[kEndCol] = Word(endCol);
  if (pattern.empty() || (!back && line > endLine) || (back && line < endLine)) {
    p.range[kLine] = Word(line);
    p.range[kCol] = 0;
    return notFound();
  }

  const TLineMatcher matcher(pattern, s.MatchCase() ? nullptr : &UpCaseTable, s.WholeWords());
  auto keep = [](std::string_view& v, int k) {
    v = v.substr(0, static_cast<size_t>(std::max(0, k)));
  };
  auto drop = [](std::string_view& v, int k) {
    // Limited to the view's size, as remove_prefix beyond it is undefined.
    v.remove_prefix(std::min(v.size(), static_cast<size_t>(std::max(0, k))));
  };
  int passes = 0;
  bool firstPass = true;
  int matchLine = 0;
  for (;;) {
    if (++passes % 25 == 0 && host) host->Progress();
    // The line where it is stored: valid until the next swap-memory call, and matching makes
    // none.
    std::string_view lineText =
        line >= 1 && line <= store.Count() ? store.StrAt(line - 1) : std::string_view();
    int offset = 0;  // characters cut off at the left
    if (!back) {
      // The right side is cut first because endCol counts from the line's start. From column 5 to
      // 8, keeping 8 and then dropping 4 leaves columns 5 to 8; the reverse order would reach
      // column 12.
      if (line == endLine) keep(lineText, endCol);
      if (firstPass) {
        drop(lineText, col);
        offset = col;
      }
    } else {
      if (firstPass) keep(lineText, col - 1);
      if (marked && line == b.line) {
        drop(lineText, b.col - 1);
        offset = b.col - 1;
      }
    }
    // line moves on before the match is tested, so range records the line to scan next while
    // scanned keeps the one searched.
    const int scanned = line;
    line += back ? -1 : 1;
    const int pos = matcher.Match(lineText, back);
    // With 4 characters dropped, position 3 in the cropped text is column 7. Backward adds the
    // offset on later passes too, since the block's first line may come last.
    col = pos == 0 ? 0 : pos + (back || firstPass ? offset : 0);
    firstPass = false;
    if (col != 0) {
      matchLine = scanned;
      break;
    }
    if (scanned == endLine || (!back && line > lastLine) || (back && line < 1)) {
      p.range[kLine] = Word(line);
      p.range[kCol] = 0;
      return notFound();
    }
  }
  p.range[kLine] = Word(line);
  p.range[kCol] = Word(col);
  const int n = static_cast<int>(pattern.size());
  p.found = TFoundText{matchLine, col, col + n, true};
  // Either cursor excludes this match from the next search, which keeps repeated calls moving.
  p.cursor = back ? TTextPos{matchLine, col} : TTextPos{matchLine, col + n};
  ++st.FoundCount;
  return true;
}

}  // namespace quill

#include "search/find_engine.h"

#include <algorithm>

#include "search/case_tables.h"
#include "storage/text_store.h"

namespace quill {
namespace {

enum { kStartLine, kStartCol, kEndLine, kEndCol, kLine, kCol };

int LengthOfLine(TTextStore& store, int line, std::string& buf) {
  store.GetLine(line - 1, buf);
  return static_cast<int>(buf.size());
}

void Keep(std::string& s, int n) {
  if (n < 0) n = 0;
  if (static_cast<size_t>(n) < s.size()) s.resize(static_cast<size_t>(n));
}

void Drop(std::string& s, int n) {
  if (n <= 0) return;
  s.erase(0, std::min(s.size(), static_cast<size_t>(n)));
}

uint16_t Word(int v) {
  return static_cast<uint16_t>(std::clamp(v, 0, 0xFFFF));
}

}  // namespace

int MatchInLine(std::string_view pattern, std::string_view line, bool wholeWords, bool backward) {
  const size_t n = pattern.size();
  if (n == 0 || n > line.size()) return 0;
  const bool delimiterPattern = n == 1 && IsWordDelimiter(static_cast<uint8_t>(pattern[0]));
  auto boundaryAt = [&](size_t i) {  // i: index of a character beside the candidate
    return IsWordDelimiter(static_cast<uint8_t>(line[i]));
  };
  int result = 0;
  size_t from = 0;
  for (;;) {
    const size_t pos = line.find(pattern, from);
    if (pos == std::string_view::npos) break;
    const bool acceptable =
        !wholeWords || delimiterPattern ||
        ((pos == 0 || boundaryAt(pos - 1)) && (pos + n == line.size() || boundaryAt(pos + n)));
    from = pos + n;
    if (acceptable) {
      result = static_cast<int>(pos) + 1;
      if (!backward) break;
    }
  }
  return result;
}

int LastLineLength(TTextStore& store, TFindPlace& place) {
  const uint32_t stamp = SearchState().CommandStamp;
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
    endCol = e.col - 1;
  } else {
    endLine = back ? 1 : lastLine;
    if (!back) endCol = LastLineLength(store, p);
  }

  std::string pattern = s.FindText.substr(0, kSearchTextMax);
  if (!s.MatchCase()) MapThrough(UpCaseTable, pattern);
  int line = start.line;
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

  int passes = 0;
  bool firstPass = true;
  int matchLine = 0;
  for (;;) {
    if (++passes % 25 == 0 && host) host->Progress();
    store.GetLine(line - 1, text);
    int offset = 0;  // characters cut off at the left
    if (!back) {
      if (line == endLine) Keep(text, endCol);
      if (firstPass) {
        Drop(text, col);
        offset = col;
      }
    } else {
      if (firstPass) Keep(text, col - 1);
      if (marked && line == b.line) {
        Drop(text, b.col - 1);
        offset = b.col - 1;
      }
    }
    if (!s.MatchCase()) MapThrough(UpCaseTable, text);
    const int scanned = line;
    line += back ? -1 : 1;
    const int pos = MatchInLine(pattern, text, s.WholeWords(), back);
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
  p.cursor = back ? TTextPos{matchLine, col} : TTextPos{matchLine, col + n};
  ++st.FoundCount;
  return true;
}

}  // namespace quill

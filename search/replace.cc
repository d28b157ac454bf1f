/*
 * Replaces found text in a store and runs the loop that finds, asks and replaces. RunReplaceLoop
 * gets each match from FindNext, lets the host confirm it if the settings ask for that, and calls
 * ReplaceFound, which writes the line built by ComposeReplacement. All of them work on one
 * TFindPlace: ReplaceFound needs the hit FindNext left there and moves cursor and block so that
 * the next FindNext continues beyond the replacement.
 */
#include "search/replace.h"

#include <algorithm>

#include "common/commands.h"
#include "storage/text_store.h"

namespace quill {
namespace {

// Length without trailing blanks; a line of blanks only counts as 1.
int TrimmedLength(std::string_view s) {
  const size_t last = s.find_last_not_of(' ');
  if (last == std::string_view::npos) return s.empty() ? 0 : 1;
  return static_cast<int>(last) + 1;
}

std::string_view Columns(std::string_view s, int from, int to) {  // 1-based, inclusive
  if (from < 1) from = 1;
  if (to > static_cast<int>(s.size())) to = static_cast<int>(s.size());
  if (to < from) return {};
  return s.substr(static_cast<size_t>(from - 1), static_cast<size_t>(to - from + 1));
}

}  // namespace

// Splits the new line into the text before the match, the replacement and the text after it. "foo
// bar baz" with columns 5 to 8 replaced by "x" gives "foo ", "x" and " baz".
TReplacePieces ComposeReplacement(std::string_view line, int foundCol, int foundEndCol,
                                  std::string_view replacement) {
  std::string rest(line);
  if (foundCol >= 1 && static_cast<size_t>(foundCol - 1) < rest.size())
    rest.erase(static_cast<size_t>(foundCol - 1),
               static_cast<size_t>(std::max(0, foundEndCol - foundCol)));
  const int k = TrimmedLength(rest);
  TReplacePieces p;
  p.head = std::string(Columns(rest, 1, foundCol - 1));
  // Nothing but blanks follows the match, so blanks ending the replacement would end the line.
  // "foo bar" with "bar" replaced by "x " becomes "foo x".
  if (k < foundCol && !replacement.empty() && replacement.back() == ' ') {
    const size_t last = replacement.find_last_not_of(' ');
    if (last == std::string_view::npos)
      p.head = rest;
    else
      p.middle = std::string(replacement.substr(0, last + 1));
  } else {
    p.middle = std::string(replacement);
    p.tail = std::string(Columns(rest, foundCol, std::max(k, foundCol)));
  }
  // The line never ends in blanks (the last non-empty piece loses its trailing blanks).
  for (std::string* piece : {&p.tail, &p.middle, &p.head}) {
    const size_t keep = piece->find_last_not_of(' ');
    if (keep != std::string::npos) {
      piece->resize(keep + 1);
      break;
    }
    // A piece of blanks only is dropped, and trimming goes on with the piece before it.
    piece->clear();
  }
  return p;
}

bool ReplaceFound(TTextStore& store, TFindPlace& place, bool backward) {
  const TSearchSettings& s = SearchSettings();
  const TFoundText f = place.found;
  const int index = f.line - 1;
  const std::string old = store.GetLine(index);
  const TReplacePieces pieces = ComposeReplacement(old, f.col, f.endCol, s.ReplaceText);
  const int countBefore = store.Count();
  store.ReplaceLine(index, pieces.head, pieces.middle, pieces.tail);
  // Returns before counter, block and cursor are touched, so the place still describes the old
  // match.
  if (store.Status == tsNoMemory) return false;
  ++SearchState().ReplacedCount;
  const int added = store.Count() - countBefore;
  // Four characters in columns 5 to 9 replaced by six give d = 2: a block end at 12 moves to 14,
  // one at 9 stays.
  const int d = static_cast<int>(s.ReplaceText.size()) - (f.endCol - f.col);
  if (place.blockBegin.line == f.line && place.blockBegin.col >= f.endCol)
    place.blockBegin.col += d;
  if (place.blockEnd.line == f.line && place.blockEnd.col > f.endCol) place.blockEnd.col += d;
  if (added > 0) {
    // The line was wrapped: what followed it moved down.
    if (place.blockBegin.line > f.line) place.blockBegin.line += added;
    if (place.blockEnd.line > f.line) place.blockEnd.line += added;
  }
  // Forward continues behind the inserted text, so replacing "a" by "aa" does not match its own
  // result again.
  int col = backward ? f.col : f.col + static_cast<int>(s.ReplaceText.size());
  int line = f.line;
  // After a wrap the cursor follows the replacement onto its continuation line.
  for (int k = 0; k < added; ++k) {
    const int len = static_cast<int>(store.GetLine(line - 1).size());
    // Column 75 on a first part of 60 characters becomes column 15 of the next line; column 61
    // would stay at the end of the first.
    if (col <= len + 1) break;
    col -= len;
    ++line;
  }
  place.cursor = {line, col};
  if (f.line >= countBefore || added > 0) place.lastLineStamp = 0;  // the last line changed
  return true;
}

void RunReplaceLoop(TTextStore& store, TFindPlace& place, TReplaceHost& host) {
  TSearchSettings& s = SearchSettings();
  TSearchState& st = SearchState();
  host.Busy();
  // Saved because FindOrigin is switched below for the further matches.
  const TSearchSettings saved = s;
  int questions = 0;
  // One decision on the current match; false when the loop must end at once.
  auto decide = [&]() -> bool {
    // Without confirmation every match counts as answered with yes.
    uint16_t answer = cmYes;
    if (s.Confirm()) {
      host.ShowMatch(place);
      answer = host.Confirm(place, ++questions);
      // The 0 of a dialog that could not run ends the loop here as well. After cmNo the cursor
      // stays where FindNext put it, so that match is passed over.
      if (answer != cmYes && answer != cmNo) {
        st.SearchCancelled = true;
        return false;
      }
    }
    if (answer == cmYes && !ReplaceFound(store, place, s.Backward())) {
      st.SearchCancelled = true;
      return false;
    }
    return true;
  };
  bool found = FindNext(store, place, &host);
  if (found) {
    if (!decide()) return;
    if (st.ReplaceAllMode) {
      // Otherwise a search with origin at the start would begin again from there after each
      // replacement.
      s.FindOrigin = fbCursor;
      host.Busy();
      found = FindNext(store, place, &host);
      host.BusyEnd();
      while (found) {
        if (!decide()) return;
        found = FindNext(store, place, &host);
      }
    }
  }
  // ReplaceText is carried across the restore, so a value set during the loop survives it.
  const std::string replaceText = s.ReplaceText;
  s = saved;
  s.ReplaceText = replaceText;
  place.found.shown = false;
}

}  // namespace quill

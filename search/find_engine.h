#pragma once
// Find next: the search of one text for the next occurrence of the search settings' text,
// over a TTextStore and the few view fields it reads and writes (cursor, block, the found
// text and the search cursor). Positions are 1-based lines and columns; block and found end
// columns are exclusive.
#include <cstdint>
#include <string>
#include <string_view>

#include "editor/text_view_state.h"
#include "search/search_settings.h"

namespace quill {

class TTextStore;

// The view fields find next works on.
struct TFindPlace {
  TTextPos cursor;
  TTextPos blockBegin;
  TTextPos blockEnd;
  bool blockMarked = false;
  TFoundText found;
  // SearchStartLine, SearchStartCol, SearchEndLine, SearchEndCol, SearchLine, SearchCol.
  uint16_t range[6] = {};
  // The length of the last line, valid while lastLineStamp equals the command stamp.
  int lastLineLength = 0;
  uint32_t lastLineStamp = 0;
};

// What find next tells its caller while it runs.
class TFindHost {
 public:
  virtual ~TFindHost() = default;
  // Every 25th scanned line.
  virtual void Progress() {}
  // Nothing was found; report tells whether "Text nicht gefunden." is due.
  virtual void NotFound(bool report) { (void)report; }
};

// The position (1-based) of the pattern in line, or 0. With wholeWords a match must stand
// between delimiters or the edges of line (a one-character delimiter pattern always does);
// backward gives the last match of the left-to-right enumeration.
int MatchInLine(std::string_view pattern, std::string_view line, bool wholeWords, bool backward);

// Searches store for the next occurrence. True: place.found holds it, the cursor stands
// after it (forward) or on its first column (backward) and FoundCount went up. False: the
// store's Status is tsNotFound and the cursor stays.
bool FindNext(TTextStore& store, TFindPlace& place, TFindHost* host = nullptr);

// The length of the last line of store, through the place's cache.
int LastLineLength(TTextStore& store, TFindPlace& place);

}  // namespace quill

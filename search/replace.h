#pragma once
// Replacing found text: the new line for one replacement and the replace loop that finds,
// asks and replaces (once, or all the way to the end of the search range).
#include <cstdint>
#include <string>
#include <string_view>

#include "search/find_engine.h"

namespace quill {

// The three pieces of the line that replaces `line` when the columns
// foundCol..foundEndCol-1 are replaced by replacement. Blanks that would trail the line are
// not kept.
struct TReplacePieces {
  std::string head, middle, tail;
  std::string Joined() const { return head + middle + tail; }
};
TReplacePieces ComposeReplacement(std::string_view line, int foundCol, int foundEndCol,
                                  std::string_view replacement);

// What the replace loop asks of its caller beside find next's reports.
class TReplaceHost : public TFindHost {
 public:
  // The status-line busy text and its spinner, and its end.
  virtual void Busy() {}
  virtual void BusyEnd() {}
  // Shows the match (place.found, place.cursor) before the question.
  virtual void ShowMatch(const TFindPlace& place) { (void)place; }
  // The question for one match: cmYes, cmNo, cmCancel, or 0 when it could not be asked.
  // nth counts the questions of this loop from 1.
  virtual uint16_t Confirm(const TFindPlace& place, int nth) {
    (void)place;
    (void)nth;
    return 0;
  }
};

// Replaces place.found in store and moves cursor and block as a replacement does. Returns
// false when the store could not take the line (memory).
bool ReplaceFound(TTextStore& store, TFindPlace& place, bool backward);

// The replace loop with the search settings: one occurrence, or every one when
// ReplaceAllMode is set. FoundCount and ReplacedCount count up; a cancelled question sets
// SearchCancelled.
void RunReplaceLoop(TTextStore& store, TFindPlace& place, TReplaceHost& host);

}  // namespace quill

#pragma once
// A TSearchResultList holds the entries of a result window: places in texts, each kept as
// one string in swap memory, "<file>(<line>): <text>" or "<file>(<line>,<column>): <text>",
// ordered by file name (plain byte order), then numerically by line. Without Duplicates a
// line is listed once. The find in all open texts and the message evaluation fill it; the
// result window shows it and follows the texts' changes through it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "textui/collection.h"

namespace quill {

// One entry taken apart. Lines and columns count from 1; column 0 means "not given".
struct TResultEntry {
  std::string file;
  int line = 0;
  int column = 0;
  std::string text;

  friend bool operator==(const TResultEntry&, const TResultEntry&) = default;
};

// The entry's string (cut to 255 characters when stored).
std::string FormatResultEntry(const TResultEntry& entry);
// Takes an entry's string apart. The file name ends at the first "(" that opens "(digits)"
// or "(digits,digits)"; without one, at the first "(" (line 0 when no digits follow).
// False when there is no "(" at all: file is then the whole string.
bool ParseResultEntry(std::string_view s, TResultEntry& entry);
// The file-name part and line of an entry's string, as ParseResultEntry finds them.
bool SplitResultKey(std::string_view s, std::string_view& file, int& line);

// Status values of the list.
inline constexpr uint16_t kResultListOk = 0;
inline constexpr uint16_t kResultStopMark = 5;

enum class TResultDuplicates : uint8_t { No, Yes };

class TSearchResultList : public TSortedCollection {
 public:
  explicit TSearchResultList(TResultDuplicates duplicates = TResultDuplicates::No);
  ~TSearchResultList() override;

  // 0, the stop mark (no more entries wanted), or the info of a failed insertion
  // (kCollectionNoRoom: the table is full or swap memory ran out).
  uint16_t Status = kResultListOk;
  // Set at creation; the first text of a find in all files clears it after its dialog. A
  // failed insertion clears it too. Stored as the list's valid flag.
  bool DialogPending = true;

  bool StopMarked() const { return Status == kResultStopMark; }
  void SetStopMark() { Status = kResultStopMark; }
  // The table holds as many entries as a collection can.
  bool Full() const { return Count() >= kMaxCollectionSize; }

  // Copies the entry into swap memory and inserts it in order. False when it was not taken:
  // its line is listed already (without Duplicates), or there was no room (Status says so).
  bool Add(std::string_view entry);
  bool Add(const TResultEntry& entry) { return Add(FormatResultEntry(entry)); }
  // Adds many entries at once, in one pass over the table; returns how many were taken.
  int AddAll(const std::vector<std::string>& entries);

  // A copy of the entry at index (run-time error 213 outside 0..Count-1).
  std::string TextAt(int index);
  TResultEntry EntryAt(int index);
  // The index of the first entry of file at or after line (Count when there is none).
  int LowerBound(std::string_view file, int line);

  // Moves the entries of fileName with a change of its text at (line, column), by lineDelta
  // lines or, on that line right of column, by columnDelta columns (as cmTextChanged tells;
  // line here 1-based). Entries of lines that were removed leave the list; lines joined to
  // the changed line bring their entries to it. True when any entry changed.
  bool FollowTextChange(std::string_view fileName, int line, int column, int lineDelta,
                        int columnDelta);

  int Compare(TItem key1, TItem key2) override;
  void FreeItem(TItem item) override;
  // An overflow or a lack of memory: Status := info, DialogPending := false. An index error
  // stays a programming error (run-time error 213).
  void Error(int code, int info) override;
  // Stream form: the sorted collection's form with every item as a length-prefixed string,
  // then Status (16 bits) and DialogPending (8 bits).
  TItem GetItem(TStream& s) override;
  void PutItem(TStream& s, TItem item) override;
  bool Load(TStream& s) override;
  void Store(TStream& s) override;

 private:
  // The index of the first entry whose key is not below (file, line), or (upper) above it.
  int Slot(std::string_view file, int line, bool upper);
  // Replaces the entries [from, to) by the ones given (already in order).
  void Splice(int from, int to, const std::vector<TItem>& items);
};

// Stream type 1026; registered once (the result window registers it with its own types).
inline constexpr uint16_t kSearchResultListStreamType = 1026;
void RegisterResultListStreamType();

}  // namespace quill

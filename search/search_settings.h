#pragma once
// The search settings record (kept for the whole session, never saved) and the run-time
// state of the find and replace commands.
#include <cstddef>
#include <cstdint>
#include <string>

namespace quill {

inline constexpr uint16_t foMatchCase = 0x0001;
inline constexpr uint16_t foWholeWords = 0x0002;
inline constexpr uint16_t foConfirm = 0x0004;
inline constexpr uint16_t fdForward = 0, fdBackward = 1;
inline constexpr uint16_t fsGlobal = 0, fsMarked = 1;
inline constexpr uint16_t fbCursor = 0, fbStart = 1;

inline constexpr size_t kSearchTextMax = 254;
// A text field of a dialog record: length byte and 254 characters.
inline constexpr size_t kSearchTextField = kSearchTextMax + 1;
// FindText and the four words, as the Find dialog transfers them.
inline constexpr size_t kFindRecordSize = kSearchTextField + 4 * 2;
// FindText, ReplaceText and the four words, as the Replace dialog transfers them.
inline constexpr size_t kReplaceRecordSize = 2 * kSearchTextField + 4 * 2;

struct TSearchSettings {
  std::string FindText;
  uint16_t FindOptions = foConfirm;
  uint16_t FindDirection = fdForward;
  uint16_t FindScope = fsGlobal;
  uint16_t FindOrigin = fbStart;
  std::string ReplaceText;

  bool Backward() const { return FindDirection == fdBackward; }
  bool MatchCase() const { return (FindOptions & foMatchCase) != 0; }
  bool WholeWords() const { return (FindOptions & foWholeWords) != 0; }
  bool Confirm() const { return (FindOptions & foConfirm) != 0; }

  // Dialog records (texts cut to 254 characters).
  void PutFindRecord(void* rec) const;
  void GetFindRecord(const void* rec);
  void PutReplaceRecord(void* rec) const;
  void GetReplaceRecord(const void* rec);
};

struct TSearchState {
  bool SearchDone = false;
  bool LastOpFind = true;
  bool ReplaceAllMode = false;
  bool SearchCancelled = false;
  bool RedrawAfterFind = true;
  // 32 bits: a find in all files can count more than 65535 hits.
  uint32_t FoundCount = 0;
  uint32_t ReplacedCount = 0;
  uint32_t CommandStamp = 0;
};

TSearchSettings& SearchSettings();
TSearchState& SearchState();
// Both back to their values at program start.
void ResetSearch();
// Sets CommandStamp from the tick counter; two commands never get the same stamp, also
// within one tick.
void NewCommandStamp();

}  // namespace quill

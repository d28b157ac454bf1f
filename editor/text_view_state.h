#pragma once
// The state of one text view as plain data, and the program-wide editor state the views
// share. Lines and columns here are 1-based (view positions) unless a name says otherwise.
#include <cstdint>
#include <string>

namespace quill {

inline constexpr int kMaxViewCol = 254;
inline constexpr int kMaxTextLines = 16380;

// What the next Draw must do.
inline constexpr uint8_t rmNone = 0, rmCursorLine = 2, rmCursorOnly = 4, rmScrolled = 8, rmAll = 16;

struct TTextPos {
  int line = 1;
  int col = 1;
  friend bool operator==(const TTextPos&, const TTextPos&) = default;
  friend bool operator<(const TTextPos& a, const TTextPos& b) {
    return a.line != b.line ? a.line < b.line : a.col < b.col;
  }
};

// A remembered place: cursor and scroll position.
struct TViewMarker {
  int line = 1;
  int col = 1;
  int leftCol = 1;
  int topLine = 1;
  bool set = false;
};

struct TFoundText {
  int line = 0;
  int col = 0;
  int endCol = 0;
  bool shown = false;
};

struct TScrollCache {
  int x = -1, y = -1, width = 0, height = 0;  // global place of the last complete draw
  int leftCol = 0;
  int topLine = 0;
};

struct TTextViewState {
  uint8_t RedrawMode = rmAll;
  int CurLine = 1;
  int CurCol = 1;
  int TopLine = 1;
  int LeftCol = 1;
  int FetchCol = 1;
  TViewMarker Marker0;
  std::string OrigLine;
  bool LineTouched = false;
  uint8_t Spare = 0;
  bool Valid = false;
  bool PrevShift = false;
  bool LineDraw = false;
  uint8_t LineDrawKind = 0;
  std::string LineDrawChar = " ";
  TTextPos BlockBegin;
  TTextPos BlockEnd;
  bool BlockShown = false;
  // The positions Ctrl-K B and Ctrl-K K marked and the block they gave: a column block holds
  // them with its columns in order, so the next mark pairs with the position really marked
  // (while the block is still the one they gave).
  struct TBlockMarks {
    TTextPos begin, end, blockBegin, blockEnd;
    bool set = false;
  } BlockMarks;
  TFoundText Found;
  TTextPos Anchor;
  uint16_t SearchRange[6] = {};
  bool SavedInsert = false;
  bool Drawing = false;
  bool MessageShown[2] = {};
  bool VerticalMove = false;
  bool IndentHold = false;
  int DesiredCol = 1;
  int IndentHoldLine = 0;
  TScrollCache ScrollCache;
  int ErrorLine = 0;
  bool ErrorLineShown = false;
  std::string WorkLine;  // padded to 254 while a command runs
  int WorkLen = 0;
  bool LineDone = false;
  bool ShiftSelect = false;
  bool NoRedraw = false;
  // The counter that Ctrl-M types (and whether it counts in hexadecimal).
  int32_t Counter = 0;
  bool CounterHex = false;
  // The 1-based line WorkLine was loaded from (follows line insertions and deletions).
  int WorkLineNo = 1;
};

// Program-wide state of the editor that is not an option of the options file.
struct TEditorState {
  bool InsertMode = true;
  bool ColumnBlocks = false;
};
TEditorState& EditorState();

}  // namespace quill

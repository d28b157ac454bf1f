#pragma once
// The nine global position markers, shared by all text windows. Each remembers where it was
// set and in which file.
#include <array>
#include <functional>
#include <string>

#include "editor/text_view_state.h"

namespace quill {

struct TGlobalMarker {
  TViewMarker pos;
  std::string fileName;
};

inline constexpr int kGlobalMarkers = 9;

// Marker n (1..9); index 0 is unused.
TGlobalMarker& GlobalMarker(int n);
void ClearGlobalMarkers();

// Sets marker n from a view's position.
void SetGlobalMarker(int n, const TTextViewState& state, const std::string& fileName);

// Moves a position (1-based) with a change of the text at (changeLine, changeCol): inserted
// lines push it down, deleted lines pull it up (to the change when it lay inside them), and
// on the changed line it moves by colDelta when it lay right of the change. A change at
// column 1 with a line delta inserts or removes whole lines.
void AdjustForTextChange(int& line, int& col, int changeLine, int changeCol, int lineDelta,
                         int colDelta);
// The line part of AdjustForTextChange alone, for column blocks, whose columns stay: lines
// inserted or deleted before the position move it; a position on a deleted line or on a
// line joined to the change line goes to the change line.
void AdjustLineForTextChange(int& line, int changeLine, int changeCol, int lineDelta);

// Moves the markers of fileName with a text change at (line, col) (1-based) by lineDelta
// lines or, on that line after col, by colDelta columns.
void AdjustGlobalMarkers(const std::string& fileName, int line, int col, int lineDelta,
                         int colDelta);

// Follows a text that changed its name.
void RenameGlobalMarkers(const std::string& oldName, const std::string& newName);

// Other keepers of positions in texts (the error list of message evaluation) follow every
// change and every rename through these; each runs once per change, with the global markers.
struct TPositionFollower {
  std::function<void(const std::string& fileName, int line, int col, int lineDelta, int colDelta)>
      changed;
  std::function<void(const std::string& oldName, const std::string& newName)> renamed;
};
void AddPositionFollower(TPositionFollower follower);

}  // namespace quill

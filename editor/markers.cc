#include "editor/markers.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "common/program_context.h"

namespace quill {
namespace {

struct TMarkers {
  std::array<TGlobalMarker, kGlobalMarkers + 1> markers;
};

std::array<TGlobalMarker, kGlobalMarkers + 1>& Markers() {
  return Context().Service<TMarkers>().markers;
}

std::vector<TPositionFollower>& Followers() {
  static std::vector<TPositionFollower> followers;
  return followers;
}

}  // namespace

TGlobalMarker& GlobalMarker(int n) {
  return Markers()[static_cast<size_t>(std::clamp(n, 0, kGlobalMarkers))];
}

void ClearGlobalMarkers() {
  Markers().fill(TGlobalMarker{});
}

void SetGlobalMarker(int n, const TTextViewState& s, const std::string& fileName) {
  if (n < 1 || n > kGlobalMarkers) return;
  TGlobalMarker& m = GlobalMarker(n);
  m.pos = {s.CurLine, s.CurCol, s.LeftCol, s.TopLine, true};
  m.fileName = fileName;
}

void AdjustForTextChange(int& line, int& col, int L, int c, int ld, int cd) {
  if (ld == 0) {
    // Within one line: columns right of the change move; a deleted part collapses to it.
    if (line == L && col > c) col = std::max(c, col + cd);
    return;
  }
  if (line < L) return;
  if (ld > 0) {
    if (c > 1 && line == L) {
      if (col < c) return;
      col = cd + (col - c) + 1;  // the rest of the line follows the inserted block
    }
    line += ld;
    return;
  }
  if (c == 1) {
    // Whole lines L..L-ld-1 removed.
    if (line <= L - ld - 1) {
      line = L;
      col = 1;
    } else {
      line += ld;
    }
    return;
  }
  if (line == L && col < c) return;
  const int lastDeleted = L - ld;
  const int endCol = -cd;  // the last deleted column on lastDeleted
  if (line < lastDeleted || (line == lastDeleted && col <= endCol)) {
    line = L;
    col = c;
  } else if (line == lastDeleted) {
    line = L;
    col = c + (col - endCol - 1);
  } else {
    line += ld;
  }
}

void AdjustLineForTextChange(int& line, int L, int c, int ld) {
  if (ld == 0 || line < L) return;
  if (ld > 0) {
    // A split at column c > 1 leaves the change line where it is.
    if (line > L || c == 1) line += ld;
    return;
  }
  // c == 1: lines L..L-ld-1 removed; otherwise lines L+1..L-ld joined to line L.
  const int lastGone = c == 1 ? L - ld - 1 : L - ld;
  line = line <= lastGone ? L : line + ld;
}

void AdjustGlobalMarkers(const std::string& fileName, int line, int col, int lineDelta,
                         int colDelta) {
  for (int n = 1; n <= kGlobalMarkers; ++n) {
    TGlobalMarker& m = GlobalMarker(n);
    if (!m.pos.set || m.fileName != fileName) continue;
    AdjustForTextChange(m.pos.line, m.pos.col, line, col, lineDelta, colDelta);
  }
  for (const TPositionFollower& f : Followers())
    if (f.changed) f.changed(fileName, line, col, lineDelta, colDelta);
}

void RenameGlobalMarkers(const std::string& oldName, const std::string& newName) {
  for (int n = 1; n <= kGlobalMarkers; ++n) {
    TGlobalMarker& m = GlobalMarker(n);
    if (m.fileName == oldName) m.fileName = newName;
  }
  for (const TPositionFollower& f : Followers())
    if (f.renamed) f.renamed(oldName, newName);
}

void AddPositionFollower(TPositionFollower follower) {
  Followers().push_back(std::move(follower));
}

}  // namespace quill

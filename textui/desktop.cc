/*
 * Draws the patterned background and arranges the windows in front of it. When the desktop changes
 * size, windows are moved back inside, and shrunk if they can be resized. Tile and Cascade collect
 * the visible tileable views, check the planned sizes against their minimum sizes and only then
 * move them, so a false result leaves the layout untouched.
 */
#include "textui/desktop.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "textui/window.h"

namespace quill {

char TDeskTop::defaultBkgrnd = '\xB0';

TBackground::TBackground(const TRect& bounds, char aPattern) : TView(bounds), pattern(aPattern) {
  growMode = gfGrowHiX | gfGrowHiY;
}

void TBackground::Draw() {
  TDrawBuffer b;
  b.MoveChar(0, pattern, MapColor(1), size.x);
  WriteLine(0, 0, size.x, size.y, b);
}

const TPalette* TBackground::GetPalette() const {
  static const TPalette p("\x01", 1);
  return &p;
}

TDeskTop::TDeskTop(const TRect& bounds) : TGroup(bounds) {
  growMode = gfGrowHiX | gfGrowHiY;
  background = new TBackground(GetExtent(), defaultBkgrnd);
  Insert(background);
}

void TDeskTop::HandleEvent(TEvent& event) {
  TGroup::HandleEvent(event);
  if (event.what != evCommand) return;
  switch (event.message.command) {
    case cmNext:
      if (Valid(cmReleasedFocus)) SelectNext(false);
      ClearEvent(event);
      break;
    case cmPrev:
      // Puts the current window behind the others but still in front of the background, which
      // would cover it otherwise. A refusal by Valid still consumes the command.
      if (Valid(cmReleasedFocus) && current) current->PutInFrontOf(background);
      ClearEvent(event);
      break;
    default: break;
  }
}

void TDeskTop::ChangeBounds(const TRect& bounds) {
  Lock();
  // Runs first because KeepWindowsInside reads the new size.
  TGroup::ChangeBounds(bounds);
  KeepWindowsInside();
  Unlock();
}

void TDeskTop::KeepWindowsInside() {
  for (TView* v : std::vector<TView*>(SubViews())) {
    if (v == background) continue;
    TRect r = v->GetBounds();
    // A window that cannot be resized (a dialog) keeps its layout: only moved, its top-left
    // corner kept on the desktop and the rest clipped.
    auto* win = dynamic_cast<TWindow*>(v);
    const bool fixedSize = win && !(win->flags & wfGrow);
    int w = fixedSize ? r.Width() : std::min(r.Width(), size.x);
    int h = fixedSize ? r.Height() : std::min(r.Height(), size.y);
    // The inner max keeps the upper bound from falling below 0, the lower one, which std::clamp
    // does not allow: a fixed window 67 wide on a desktop of 60 lands at x 0.
    int x = std::clamp(r.a.x, 0, std::max(0, size.x - w));
    int y = std::clamp(r.a.y, 0, std::max(0, size.y - h));
    TRect n(x, y, x + w, y + h);
    if (!(n == r)) v->Locate(n);
  }
}

namespace {

bool Tileable(TView* v) {
  return (v->options & ofTileable) && (v->state & sfVisible);
}

// Finds a grid close to square whose product may fall short of n: 7 gives 3 and 2. The larger
// number goes to y when favorY is set, else to x.
void MostEqualDivisors(int n, int& x, int& y, bool favorY) {
  int i = static_cast<int>(std::sqrt(static_cast<double>(n)));
  if (i < 1) i = 1;
  if (n % i != 0 && n % (i + 1) == 0) ++i;
  if (i < n / i) i = n / i;
  if (favorY) {
    x = n / i;
    y = i;
  } else {
    y = n / i;
    x = i;
  }
}

// Multiplying before dividing makes the last divider fall exactly on hi: 0..80 in three parts
// gives 0, 26, 53, 80.
int DividerLoc(int lo, int hi, int num, int pos) {
  return (hi - lo) * pos / num + lo;
}

}  // namespace

bool TDeskTop::Tile(const TRect& r) {
  std::vector<TView*> windows;
  for (TView* v : SubViews())
    if (Tileable(v)) windows.push_back(v);
  int n = static_cast<int>(windows.size());
  if (n == 0) return true;
  int numCols, numRows;
  MostEqualDivisors(n, numCols, numRows, !tileColumnsFirst);
  if (r.Width() / numCols == 0 || r.Height() / numRows == 0) return false;
  int leftOver = n % numCols;
  auto tileRect = [&](int pos) {
    // The first d windows fill the columns of numRows tiles; the leftOver columns on the right
    // take one more each. Five windows in a 2 by 2 grid give d = 2, so column 0 holds two and
    // column 1 three.
    int d = (numCols - leftOver) * numRows;
    int x, y;
    if (pos < d) {
      x = pos / numRows;
      y = pos % numRows;
    } else {
      x = (pos - d) / (numRows + 1) + (numCols - leftOver);
      y = (pos - d) % (numRows + 1);
    }
    TRect t;
    t.a.x = DividerLoc(r.a.x, r.b.x, numCols, x);
    t.b.x = DividerLoc(r.a.x, r.b.x, numCols, x + 1);
    int rows = pos >= d ? numRows + 1 : numRows;
    t.a.y = DividerLoc(r.a.y, r.b.y, rows, y);
    t.b.y = DividerLoc(r.a.y, r.b.y, rows, y + 1);
    return t;
  };
  // The front window gets the first tile (top left), the others follow in Z-order.
  for (int i = 0; i < n; ++i) {
    TRect t = tileRect(i);
    TPoint min, max;
    windows[i]->SizeLimits(min, max);
    if (t.Width() < min.x || t.Height() < min.y) return false;
  }
  Lock();
  for (int i = 0; i < n; ++i) {
    TRect t = tileRect(i);
    windows[i]->Locate(t);
  }
  Unlock();
  return true;
}

bool TDeskTop::Cascade(const TRect& r) {
  std::vector<TView*> windows;
  for (TView* v : SubViews())
    if (Tileable(v)) windows.push_back(v);
  int n = static_cast<int>(windows.size());
  if (n == 0) return true;
  for (TView* v : windows) {
    TPoint min, max;
    v->SizeLimits(min, max);
    if (r.Width() - (n - 1) < min.x || r.Height() - (n - 1) < min.y) return false;
  }
  Lock();
  // The first window in the list gets the largest offset: three windows get 2, 1 and 0. The lower
  // right corner is shared, so the first one is the smallest, and the check above tests its size
  // against every minimum.
  int offset = n - 1;
  for (TView* v : windows) {
    TRect t = r;
    t.a.x += offset;
    t.a.y += offset;
    v->Locate(t);
    --offset;
  }
  Unlock();
  return true;
}

}  // namespace quill

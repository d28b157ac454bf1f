/*
 * Shows one help topic at a time in a scrolling view and lets the user walk its cross-references
 * by keyboard or mouse. Each change of topic ends in ShowTopic, which sets the context, topic
 * copy, selection and scroll position together; SwitchToTopic records the old context in the
 * shared backList first, while PreviousTopic takes one off. Draw and RefAt both convert between
 * view and topic coordinates with delta, so they must agree. The window adds the frame and scroll
 * bars, fits itself to the desktop and closes on Esc.
 */
#include "textui/help_viewer.h"

#include <algorithm>

#include "textui/desktop.h"
#include "textui/program.h"
#include "textui/scroll_bar.h"

namespace quill {
namespace {

// The three entries are the colours Draw asks for as 1 to 3: plain text, a reference and the
// selected reference.
const TPalette kHelpViewerPalette("\x06\x07\x08", 3);
const TPalette kHelpWindowPalette("\x49\x4A\x4B\x4C\x4D\x4E\x4F\x50", 8);

int TopicWidth(const THelpTopic& t) {
  size_t w = 0;
  for (const std::string& l : t.lines) w = std::max(w, l.size());
  return static_cast<int>(w);
}

}  // namespace

std::vector<uint16_t> THelpViewer::backList;
const THelpFile* THelpWindow::streamFile = nullptr;

THelpTopic MissingHelpTopic(const THelpFile* file) {
  THelpTopic t;
  t.title = "Keine Hilfe verf\x81gbar";
  t.lines = {" Keine Hilfe verf\x81gbar", "", " Zu diesem Thema gibt es keine Hilfe."};
  if (file && file->GetTopic(kHelpIndexContext)) {
    t.lines.push_back(" Siehe den Hilfe-Index.");
    // Points into the line just added, which has index 3: "Hilfe-Index" starts at column 11 and is
    // 11 characters long. Both numbers must follow any change to that text. Without an index topic
    // the link is left out, as it would only lead back here.
    t.refs.push_back({3, 11, 11, kHelpIndexContext});
  }
  return t;
}

THelpViewer::THelpViewer(const TRect& bounds, TScrollBar* aHScrollBar, TScrollBar* aVScrollBar,
                         const THelpFile* file, uint16_t context)
    : TScroller(bounds, aHScrollBar, aVScrollBar), file_(file) {
  options |= ofSelectable;
  growMode = gfGrowHiX | gfGrowHiY;
  // Calls ShowTopic and not SwitchToTopic, so opening a viewer adds nothing to backList.
  ShowTopic(context, 0, {0, 0});
}

const TPalette* THelpViewer::GetPalette() const {
  return &kHelpViewerPalette;
}

void THelpViewer::ShowTopic(uint16_t context, int selected, TPoint aDelta) {
  context_ = context;
  const THelpTopic* t = file_ ? file_->GetTopic(context) : nullptr;
  // The viewer keeps its own copy, so a topic from the file and the made-up one are handled alike
  // afterwards.
  topic_ = t ? *t : MissingHelpTopic(file_);
  // selected_ is -1 exactly when the topic has no references; the other methods test for that
  // before they index refs.
  selected_ =
      topic_.refs.empty() ? -1 : std::clamp(selected, 0, static_cast<int>(topic_.refs.size()) - 1);
  // The limits must describe the new topic before the scroll below, not the one shown until now.
  SetLimit(TopicWidth(topic_), static_cast<int>(topic_.lines.size()));
  // The topic opens where asked (its top when newly shown); Tab brings a reference into view.
  ScrollTo(aDelta.x, aDelta.y);
  DrawView();
}

void THelpViewer::SwitchToTopic(uint16_t context) {
  backList.push_back(context_);
  // Keeps the newest 64 contexts: the 65th push drops the oldest.
  if (backList.size() > 64) backList.erase(backList.begin());
  ShowTopic(context, 0, {0, 0});
}

bool THelpViewer::PreviousTopic() {
  if (backList.empty()) return false;
  uint16_t context = backList.back();
  backList.pop_back();
  // The topic left here is not recorded, so there is no way forward again, and the earlier topic
  // opens at its top with its first reference selected.
  ShowTopic(context, 0, {0, 0});
  return true;
}

void THelpViewer::SelectRef(int index) {
  if (topic_.refs.empty()) return;
  int n = static_cast<int>(topic_.refs.size());
  // Wraps at both ends. The remainder of a negative number is negative in C++, hence the added n:
  // with 3 references, index -1 gives (-1 + 3) % 3 = 2, and index 3 gives 0.
  selected_ = ((index % n) + n) % n;
  MakeRefVisible();
  DrawView();
}

void THelpViewer::MakeRefVisible() {
  if (selected_ < 0) return;
  const THelpCrossRef& ref = topic_.refs[static_cast<size_t>(selected_)];
  TPoint d = delta;
  if (ref.line < d.y)
    d.y = ref.line;
  else if (ref.line >= d.y + size.y)
    d.y = ref.line - size.y + 1;
  if (ref.column < d.x)
    d.x = ref.column;
  else if (ref.column + ref.length > d.x + size.x)
    d.x = ref.column + ref.length - size.x;
  ScrollTo(d.x, d.y);
}

void THelpViewer::ChangeBounds(const TRect& bounds) {
  TScroller::ChangeBounds(bounds);
  DrawView();
}

int THelpViewer::RefAt(TPoint local) const {
  int line = local.y + delta.y;
  int col = local.x + delta.x;
  for (size_t i = 0; i < topic_.refs.size(); ++i) {
    const THelpCrossRef& r = topic_.refs[i];
    // The end column is exclusive, so of two references that touch, only the one under the mouse
    // matches.
    if (r.line == line && col >= r.column && col < r.column + r.length) return static_cast<int>(i);
  }
  return -1;
}

void THelpViewer::Draw() {
  uint8_t normal = static_cast<uint8_t>(GetColor(1));
  uint8_t keyword = static_cast<uint8_t>(GetColor(2));
  uint8_t selectedColor = static_cast<uint8_t>(GetColor(3));
  for (int y = 0; y < size.y; ++y) {
    TDrawBuffer b;
    b.MoveChar(0, ' ', normal, size.x);
    int line = delta.y + y;
    if (line < static_cast<int>(topic_.lines.size())) {
      const std::string& text = topic_.lines[static_cast<size_t>(line)];
      // string_view::substr throws when the start lies past the end, so a line scrolled wholly out
      // to the left is skipped and stays blank.
      if (delta.x < static_cast<int>(text.size()))
        b.MoveStr(0,
                  std::string_view(text).substr(static_cast<size_t>(delta.x),
                                                static_cast<size_t>(size.x)),
                  normal);
      for (size_t i = 0; i < topic_.refs.size(); ++i) {
        const THelpCrossRef& r = topic_.refs[i];
        if (r.line != line) continue;
        // Clips the reference to the view: scrolled to column 10, one at column 8 with length 5
        // covers cells 0 to 2. When it is wholly outside, from is not below to and nothing is
        // coloured.
        int from = std::max(0, r.column - delta.x);
        int to = std::min(size.x, r.column + r.length - delta.x);
        if (from < to)
          b.MoveChar(from, 0, static_cast<int>(i) == selected_ ? selectedColor : keyword,
                     to - from);
      }
    }
    WriteLine(0, y, size.x, 1, b);
  }
  if (selected_ >= 0) {
    const THelpCrossRef& r = topic_.refs[static_cast<size_t>(selected_)];
    // The cursor marks the selected reference, in view coordinates.
    SetCursor(r.column - delta.x, r.line - delta.y);
  }
}

void THelpViewer::HandleEvent(TEvent& event) {
  TScroller::HandleEvent(event);
  switch (event.what) {
    case evKeyDown:
      switch (event.keyDown.keyCode) {
        case kbTab: SelectRef(selected_ + 1); break;
        case kbShiftTab: SelectRef(selected_ - 1); break;
        case kbEnter:
        case kbGrayEnter:
          // The target is passed by value, so it survives the replacement of topic_ inside
          // SwitchToTopic.
          if (selected_ >= 0) SwitchToTopic(topic_.refs[static_cast<size_t>(selected_)].target);
          break;
        case kbAltF1: PreviousTopic(); break;
        case kbUp: ScrollTo(delta.x, delta.y - 1); break;
        case kbDown: ScrollTo(delta.x, delta.y + 1); break;
        case kbLeft: ScrollTo(delta.x - 1, delta.y); break;
        case kbRight: ScrollTo(delta.x + 1, delta.y); break;
        // Paging keeps one line in common with the page before, 15 lines for a height of 16, but
        // moves at least one line in a very low view.
        case kbPgUp: ScrollTo(delta.x, delta.y - std::max(1, size.y - 1)); break;
        case kbPgDn: ScrollTo(delta.x, delta.y + std::max(1, size.y - 1)); break;
        case kbHome:
        case kbCtrlPgUp: ScrollTo(0, 0); break;
        case kbEnd:
        case kbCtrlPgDn: ScrollTo(0, limit.y); break;
        // Returns before ClearEvent, so keys not handled here, Esc among them, stay available to
        // the window.
        default: return;
      }
      ClearEvent(event);
      break;
    case evMouseDown: {
      int ref = RefAt(MakeLocal(event.mouse.where));
      if (ref >= 0) {
        bool follow = event.mouse.doubleClick;
        // Selecting may scroll the view but leaves topic_ alone, so ref is still a valid index
        // when a double click follows it.
        SelectRef(ref);
        if (follow) SwitchToTopic(topic_.refs[static_cast<size_t>(ref)].target);
      }
      ClearEvent(event);
      break;
    }
    case evCommand:
      if (event.message.command == cmHelpPreviousTopic) {
        PreviousTopic();
        ClearEvent(event);
      }
      break;
    default: break;
  }
}

THelpWindow::THelpWindow(const THelpFile* file, uint16_t context)
    : THelpWindow(TRect(0, 0, 60, 18), file, context) {
  options |= ofCentered;
}

THelpWindow::THelpWindow(const TRect& bounds, const THelpFile* file, uint16_t context)
    : TWindow(bounds, "Hilfe", wnNoNumber) {
  helpCtx = kHelpWindowContext;
  TRect r = GetExtent();
  // Leaves two columns and one row free on each side for the frame and scroll bars: a 60 by 18
  // window gets a 56 by 16 viewer.
  r.Grow(-2, -1);
  TScrollBar* vbar = StandardScrollBar(sbVertical | sbHandleKeyboard);
  TScrollBar* hbar = StandardScrollBar(sbHorizontal | sbHandleKeyboard);
  viewer = new THelpViewer(r, hbar, vbar, file, context);
  Insert(viewer);
}

const TPalette* THelpWindow::GetPalette() const {
  return &kHelpWindowPalette;
}

namespace {

// The desktop when the window runs beside it in the program's group, else null.
TView* DeskBeside(const TView* w) {
  TView* desk = TProgram::deskTop;
  return w->owner && desk && desk->owner == w->owner ? desk : nullptr;
}

}  // namespace

void THelpWindow::SizeLimits(TPoint& min, TPoint& max) {
  TWindow::SizeLimits(min, max);
  // Only the upper limit is replaced; the minimum stays that of TWindow.
  if (TView* desk = DeskBeside(this)) max = desk->size;
}

void THelpWindow::Zoom() {
  TView* desk = DeskBeside(this);
  if (!desk) {
    TWindow::Zoom();
    return;
  }
  TRect area = desk->GetBounds();
  // Both rectangles are in the same owner's coordinates, which DeskBeside has made sure of, so
  // they can be compared directly. The old bounds must be saved before Locate changes them.
  if (GetBounds() != area) {
    zoomRect = GetBounds();
    Locate(area);
  } else {
    // Passes a copy, so nothing done to the argument can reach zoomRect.
    TRect r = zoomRect;
    Locate(r);
  }
}

void THelpWindow::HandleEvent(TEvent& event) {
  TWindow::HandleEvent(event);
  if (event.what == evKeyDown && event.keyDown.keyCode == kbEsc) {
    // The event is cleared first because this window may be gone after Close; nothing may touch a
    // member after that call.
    ClearEvent(event);
    // Records the topic being closed, so that going back later can bring it up again.
    if (viewer) THelpViewer::backList.push_back(viewer->Context());
    if (state & sfModal) {
      EndModal(cmClose);
    } else {
      Close();  // may destroy this window
    }
  }
}

}  // namespace quill

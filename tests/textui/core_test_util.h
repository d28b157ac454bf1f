#pragma once
// Shared pieces of the windowing-core tests: an application that records the commands that
// reach it, and a window with a simple interior view.
#include <string>
#include <vector>

#include "tests/support/headless_app.h"
#include "textui/desktop.h"
#include "textui/menu_bar.h"
#include "textui/scroll_bar.h"
#include "textui/status_line.h"
#include "textui/window.h"

namespace quill::coretest {

class TRecordingApp : public TApplication {
 public:
  explicit TRecordingApp(TDisplay& d) : TApplication(d) {}
  void HandleEvent(TEvent& event) override {
    TApplication::HandleEvent(event);
    if (event.what == evCommand) {
      commands.push_back(event.message.command);
      ClearEvent(event);
    }
  }
  std::vector<uint16_t> commands;
};

// Fills its area with one character in colour 6 (the window's normal text).
class TFillView : public TView {
 public:
  TFillView(const TRect& r, char c) : TView(r), ch(c) {
    options |= ofSelectable;
    growMode = gfGrowHiX | gfGrowHiY;
  }
  void Draw() override {
    TDrawBuffer b;
    b.MoveChar(0, ch, MapColor(6), size.x);
    WriteLine(0, 0, size.x, size.y, b);
  }
  void HandleEvent(TEvent& event) override {
    TView::HandleEvent(event);
    if (event.what == evKeyDown && event.keyDown.charCode >= ' ') {
      typed.push_back(static_cast<char>(event.keyDown.charCode));
      ClearEvent(event);
    }
  }
  char ch;
  std::string typed;
};

inline TWindow* NewWindow(const TRect& r, const char* title, int number, char fill = ' ') {
  TWindow* w = new TWindow(r, title, number);
  w->options |= ofTileable;
  TRect inner = w->GetExtent();
  inner.Grow(-1, -1);
  w->Insert(new TFillView(inner, fill));
  return w;
}

}  // namespace quill::coretest

#pragma once
// Test helper: an application over a headless display. Script keys and mouse actions, call
// Run (which returns when the script is used up), then look at rows, texts and attributes
// of the screen as the last flush left it.
#include <cstdint>
#include <string>

#include "platform/headless_display.h"
#include "textui/program.h"

namespace quill::testing {

template <class App = TApplication>
class THeadlessApp {
 public:
  explicit THeadlessApp(int width = 80, int height = 25) : display(width, height), app(display) {
    app.InitViews();
  }

  // Script.
  void Key(TKeyCode code, uint16_t shift = 0) { display.PushKey(code, shift); }
  void Press(int x, int y, uint8_t button = mbLeftButton) {
    display.PushMouse(TMouseAction::Press, x, y, button);
  }
  void Move(int x, int y) { display.PushMouse(TMouseAction::Move, x, y); }
  void Release(int x, int y, uint8_t button = mbLeftButton) {
    display.PushMouse(TMouseAction::Release, x, y, button);
  }
  void Click(int x, int y, uint8_t button = mbLeftButton) {
    Press(x, y, button);
    Release(x, y, button);
  }
  void Drag(int fromX, int fromY, int toX, int toY) {
    Press(fromX, fromY);
    Move(toX, toY);
    Release(toX, toY);
  }
  void Resize(int width, int height) { display.PushResize(width, height); }
  void Checkpoint(std::function<void()> check) { display.PushCheckpoint(std::move(check)); }

  // Runs the event loop over the script (also when nothing is scripted: one idle pass).
  void Run() { app.Run(); }

  // Screen access (after Run, or inside a checkpoint).
  std::string Row(int y) const { return display.Row(y); }
  std::string RowAttrs(int y) const { return display.RowAttrs(y); }
  std::string Text(int x, int y, int length) const { return Row(y).substr(x, length); }
  uint8_t Attr(int x, int y) const { return display.Screen().At(x, y).attr; }
  uint8_t Char(int x, int y) const { return display.Screen().At(x, y).ch; }
  // Attributes of length cells from (x, y), two hex digits each.
  std::string Attrs(int x, int y, int length) const {
    return RowAttrs(y).substr(static_cast<size_t>(x) * 2, static_cast<size_t>(length) * 2);
  }
  const TScreenBuffer& Screen() const { return display.Screen(); }

  THeadlessDisplay display;
  App app;
};

}  // namespace quill::testing

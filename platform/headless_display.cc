/*
 * Plays scripted input to an event loop and keeps the last flushed frame, so a program can run
 * without a terminal. The Push methods append to a queue that ReadInput empties from the front.
 * Size and button state change when an item is pushed, not when it is read.
 */
#include "platform/headless_display.h"

namespace quill {

THeadlessDisplay::THeadlessDisplay(int width, int height)
    : width_(width), height_(height), screen_(width, height) {}

void THeadlessDisplay::Flush(const TScreenBuffer& buffer) {
  screen_ = buffer;
  ++flushes;
}

// Checkpoints run in passing, and at most one event is delivered per call. An item leaves the
// queue before its check runs, so the check may itself push input.
bool THeadlessDisplay::ReadInput(std::vector<TInputEvent>& out, int /*timeoutMs*/) {
  while (!queue_.empty()) {
    Item item = std::move(queue_.front());
    queue_.pop_front();
    if (item.check) {
      item.check();
      continue;
    }
    out.push_back(std::move(item.event));
    return true;
  }
  return false;
}

void THeadlessDisplay::PushKey(TKeyCode code, uint16_t shift) {
  queue_.push_back({TInputEvent::Key(code, shift), {}});
}

void THeadlessDisplay::PushMouse(TMouseAction action, int x, int y, uint8_t button, uint16_t shift,
                                 bool doubleClick) {
  TInputEvent e;
  e.kind = TInputKind::Mouse;
  e.mouse.action = action;
  e.mouse.x = x;
  e.mouse.y = y;
  e.mouse.shiftState = shift;
  e.mouse.doubleClick = doubleClick;
  // Pressing left and then right gives buttons 1, then 3.
  if (action == TMouseAction::Press) {
    e.mouse.button = button;
    heldButtons_ |= button;
  } else if (action == TMouseAction::Release) {
    e.mouse.button = button;
    heldButtons_ &= static_cast<uint8_t>(~button);
  }
  e.mouse.buttons = heldButtons_;
  queue_.push_back({e, {}});
}

void THeadlessDisplay::PushPaste(std::string_view cp437) {
  TInputEvent e;
  e.kind = TInputKind::Paste;
  e.paste = std::string(cp437);
  queue_.push_back({e, {}});
}

// An empty check must not be passed: ReadInput would deliver the item as a key event with code 0.
void THeadlessDisplay::PushCheckpoint(std::function<void()> check) {
  queue_.push_back({TInputEvent{}, std::move(check)});
}

void THeadlessDisplay::PushResize(int width, int height) {
  width_ = width;
  height_ = height;
  TInputEvent e;
  e.kind = TInputKind::Resize;
  e.width = width;
  e.height = height;
  queue_.push_back({e, {}});
}

}  // namespace quill

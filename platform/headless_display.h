#pragma once
// A THeadlessDisplay is a fixed-size screen for tests: scripted input in, cell buffer out.
#include <deque>
#include <functional>
#include <string_view>

#include "platform/display.h"

namespace quill {

class THeadlessDisplay : public TDisplay {
 public:
  explicit THeadlessDisplay(int width = 80, int height = 25);

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void Flush(const TScreenBuffer& buffer) override;
  void Invalidate() override { ++invalidations; }
  bool ReadInput(std::vector<TInputEvent>& out, int timeoutMs) override;
  bool Scripted() const override { return true; }
  bool InputExhausted() const override { return queue_.empty(); }
  // Scripted clicks carry their double-click flag; the delay is only kept to be looked at.
  void SetDoubleClickTicks(uint32_t ticks) override { doubleClickTicks = ticks; }
  uint32_t doubleClickTicks = 0;
  // The dimmer: whether the display claims it can, and the brightness it was set to; the bell.
  bool SetBrightness(int fortieths) override {
    if (!canDim) return false;
    brightness = fortieths;
    return true;
  }
  void Beep() override { ++beeps; }
  bool canDim = true;
  int brightness = 40;
  int beeps = 0;
  // Pictures: the protocol a test lets the display claim, and what was shown.
  TPictureProtocol PictureProtocol() const override { return pictureProtocol; }
  void ShowPicture(std::string_view draw) override { pictures.emplace_back(draw); }
  void EndPicture(std::string_view remove) override {
    (void)remove;
    ++picturesEnded;
  }
  TPictureProtocol pictureProtocol = TPictureProtocol::None;
  std::vector<std::string> pictures;
  int picturesEnded = 0;

  // Script.
  void PushKey(TKeyCode code, uint16_t shift = 0);
  void PushInput(const TInputEvent& event) { queue_.push_back({event, {}}); }
  void PushMouse(TMouseAction action, int x, int y, uint8_t button = mbLeftButton,
                 uint16_t shift = 0, bool doubleClick = false);
  void PushPaste(std::string_view cp437);
  // Runs test code when the event loop reaches this point of the script (for example to look
  // at the screen while a modal dialog is open). It delivers no event.
  void PushCheckpoint(std::function<void()> check);
  // Changes the size at once and queues the resize event.
  void PushResize(int width, int height);
  bool InputPending() const { return !queue_.empty(); }
  size_t PendingCount() const { return queue_.size(); }

  // What the last flush put on the screen.
  const TScreenBuffer& Screen() const { return screen_; }
  std::string Text() const { return screen_.ToString(); }
  std::string Row(int y) const { return screen_.RowText(y); }
  std::string RowAttrs(int y) const { return screen_.RowAttrs(y); }
  int flushes = 0;
  int invalidations = 0;

 private:
  int width_, height_;
  uint8_t heldButtons_ = 0;
  TScreenBuffer screen_;
  struct Item {
    TInputEvent event;
    std::function<void()> check;
  };
  std::deque<Item> queue_;
};

}  // namespace quill

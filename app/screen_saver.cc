/*
 * Covers the screen once no event has come for the set time and uncovers it at the next one. Step
 * drives everything: it first ends a showing saver, then moves the message if that is due, then
 * tests whether to start, while TicksUntilDue applies the same tests without changing anything.
 * lastActivity_ holds the start of the current wait, and startFailed_ stops further tries until an
 * event is read. StartSaver, Move and StopSaver share message_ and black_, which are null while
 * not in use and which the saver itself removes and deletes.
 */
#include "app/screen_saver.h"

#include <algorithm>

#include "common/commands.h"
#include "common/options.h"
#include "platform/clock.h"
#include "textui/draw_buffer.h"
#include "textui/event.h"
#include "textui/program.h"
#include "textui/static_text.h"
#include "textui/window.h"

namespace quill {

namespace {

// A view over the whole screen in black: character 0 with attribute 0 in every cell.
class TBlackView : public TView {
 public:
  explicit TBlackView(const TRect& bounds) : TView(bounds) { growMode = gfGrowHiX | gfGrowHiY; }
  void Draw() override {
    TDrawBuffer b;
    for (int x = 0; x < size.x && x < TDrawBuffer::kMaxWidth; ++x) b[x] = TCell{0, 0};
    WriteLine(0, 0, size.x, size.y, b);
  }
};

constexpr int kMessageWidth = 37, kMessageHeight = 3;
// The fraction of the brightness the dimmer leaves: 25 of 40 steps down.
constexpr int kDimmedFortieths = 40 - 25;
// The values equal TScreenSaverSettings::Type, which the dialog fills from the position of its
// radio button, so both must change together.
constexpr uint8_t kMovingMessage = 0, kDimmer = 1, kBlackScreen = 2;

// The message: a small window below the program's least window size.
class TSaverMessage : public TWindow {
 public:
  TSaverMessage() : TWindow(TRect(0, 0, kMessageWidth, kMessageHeight), "", wnNoNumber) {}
  // Start-up sets MinWinSize to 37 by 6, so the 3-row message needs its own minimum.
  void SizeLimits(TPoint& min, TPoint& max) override {
    TWindow::SizeLimits(min, max);
    min = {kMessageWidth, kMessageHeight};
  }
};

TWindow* MakeMessageWindow() {
  auto* w = new TSaverMessage();
  w->flags = 0;
  w->palette = wpCyanWindow;
  w->options &= static_cast<uint16_t>(~(ofSelectable | ofTopSelect));
  w->state &= static_cast<uint16_t>(~sfShadow);
  w->Insert(new TStaticText(TRect(2, 1, 36, 2), "Quillora Editor Bildschirmschoner"));
  return w;
}

}  // namespace

TScreenSaver::TScreenSaver() : random_(static_cast<uint32_t>(MonotonicMs())) {}

TScreenSaver::~TScreenSaver() {
  if (active_) StopSaver();
}

std::optional<uint32_t> TScreenSaver::TicksUntilDue(uint32_t now,
                                                    const TScreenSaverSettings& settings) const {
  if (active_) {
    if (type_ != kMovingMessage || !message_) return std::nullopt;
    // With 50 ticks gone since the last move, 130 of the 180 are left.
    const uint32_t elapsed = ElapsedTicks(lastMove_, now);
    return elapsed >= kMoveTicks ? 0 : kMoveTicks - elapsed;
  }
  // After a failed start the wait has already passed, so without this test the answer would stay 0
  // until the next event.
  if (!settings.On || startFailed_) return std::nullopt;
  // Starts once more than the waiting time has passed.
  const uint32_t wait = static_cast<uint32_t>(settings.Minutes) * kTicksPerMinute + 1;
  const uint32_t elapsed = ElapsedTicks(lastActivity_, now);
  return elapsed >= wait ? 0 : wait - elapsed;
}

void TScreenSaver::Step(TEvent& event, const TScreenSaverSettings& settings, bool fromProgram) {
  // Taken before the event may be emptied below: a swallowed key must still count as activity.
  const bool read = event.what != evNothing;
  if (read) startFailed_ = false;
  if (active_ && read) {
    const uint8_t type = type_;
    StopSaver();
    // The key that wakes the screen is not passed on (after the dimmer it is).
    if (!fromProgram && type != kDimmer && (event.what == evKeyDown || event.what == evCommand))
      event = TEvent{};
    // Restarted before the start test below, which would otherwise still find the old wait over
    // and start the saver again in this same step.
    lastActivity_ = TickCount();
  }
  // The restart at the end comes after the start test, so time spent in a child would otherwise
  // count as waiting.
  if ((event.what == evCommand || event.what == evBroadcast) &&
      event.message.command == cmChildReturned)
    lastActivity_ = TickCount();
  const uint32_t now = TickCount();
  if (active_ && type_ == kMovingMessage && ElapsedTicks(lastMove_, now) >= kMoveTicks) Move();
  if (settings.On && !active_ && !startFailed_ &&
      ElapsedTicks(lastActivity_, now) > static_cast<uint32_t>(settings.Minutes) * kTicksPerMinute)
    StartSaver(settings.Type);
  if (read) lastActivity_ = TickCount();
}

bool TScreenSaver::InsertBlack() {
  TProgram* app = TProgram::application;
  if (!app) return false;
  black_ = new TBlackView(app->GetExtent());
  app->Insert(black_);
  return true;
}

void TScreenSaver::StartSaver(uint8_t type) {
  TProgram* app = TProgram::application;
  if (!app) return;
  switch (type) {
    case kMovingMessage: {
      TWindow* w = MakeMessageWindow();
      if (!w->Valid(cmValid)) {
        // Tried again at the next event.
        delete w;
        startFailed_ = true;
        return;
      }
      message_ = w;
      active_ = true;
      type_ = type;
      InsertBlack();
      // The message has no owner yet, so its first place is set without Hide and Show.
      Move();
      app->Insert(message_);
      return;
    }
    case kDimmer:
      // Only a colour screen has colours to dim; elsewhere the dimmer does nothing.
      if (!app->Display().SetBrightness(kDimmedFortieths)) {
        startFailed_ = true;
        return;
      }
      active_ = true;
      type_ = type;
      app->RedrawAll();
      return;
    case kBlackScreen:
      active_ = true;
      type_ = type;
      InsertBlack();
      return;
    // An unknown type counts as a failed start, so it is not tried again at every step.
    default: startFailed_ = true; return;
  }
}

void TScreenSaver::Move() {
  lastMove_ = TickCount();
  TProgram* app = TProgram::application;
  if (!message_ || !app) return;
  // A random place that keeps the window inside: column 0 .. width - 38, row 0 .. height - 6.
  const int columns = std::max(1, app->size.x - kMessageWidth);
  // Both counts are at least 1, so the remainders below never divide by zero. At 80 by 25, x runs
  // 0..42 and y 0..19.
  const int rows = std::max(1, app->size.y - 5);
  const int x = static_cast<int>(random_() % static_cast<uint32_t>(columns));
  const int y = static_cast<int>(random_() % static_cast<uint32_t>(rows));
  const bool shown = message_->owner != nullptr;
  if (shown) message_->Hide();
  message_->MoveTo(x, y);
  if (shown) message_->Show();
}

void TScreenSaver::StopSaver() {
  TProgram* app = TProgram::application;
  switch (type_) {
    case kMovingMessage:
    case kBlackScreen:
      if (message_) {
        if (message_->owner) message_->owner->Remove(message_);
        delete message_;
        message_ = nullptr;
      }
      if (black_) {
        if (black_->owner) black_->owner->Remove(black_);
        delete black_;
        black_ = nullptr;
      }
      break;
    case kDimmer:
      if (app) {
        // Full brightness, against the 15 of 40 that the dimmer sets.
        app->Display().SetBrightness(40);
        app->RedrawAll();
      }
      break;
    default: break;
  }
  active_ = false;
}

}  // namespace quill

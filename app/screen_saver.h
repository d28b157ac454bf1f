#pragma once
// The screen saver: after the waiting time of the settings without any event it covers the
// screen (a moving message on black, a dimmed screen or a black screen) until the next event.
// The key that ends the moving message or the black screen does not reach the program; a
// mouse click does, and so does everything after the dimmer.
#include <cstdint>
#include <optional>
#include <random>

namespace quill {

struct TEvent;
struct TScreenSaverSettings;
class TView;
class TWindow;

class TScreenSaver {
 public:
  TScreenSaver();
  ~TScreenSaver();
  TScreenSaver(const TScreenSaver&) = delete;
  TScreenSaver& operator=(const TScreenSaver&) = delete;

  // The start of the waiting time (the end of start-up).
  void Start(uint32_t now) { lastActivity_ = now; }
  // The step at the end of every event reading. fromProgram: the event came from inside the
  // program (a playing macro): it ends the saver but is never dropped.
  void Step(TEvent& event, const TScreenSaverSettings& settings, bool fromProgram = false);
  // The ticks until the saver starts or its message moves (0: now); nullopt when nothing is
  // to happen without an event.
  std::optional<uint32_t> TicksUntilDue(uint32_t now, const TScreenSaverSettings& settings) const;
  bool Active() const { return active_; }
  // The message window while the moving message is shown.
  const TWindow* MessageWindow() const { return message_; }

  // Ticks between two moves of the message.
  static constexpr uint32_t kMoveTicks = 180;

 private:
  void StartSaver(uint8_t type);
  void StopSaver();
  void Move();
  bool InsertBlack();

  bool active_ = false;
  bool startFailed_ = false;
  uint8_t type_ = 0;
  uint32_t lastActivity_ = 0;
  uint32_t lastMove_ = 0;
  TWindow* message_ = nullptr;
  TView* black_ = nullptr;
  std::minstd_rand random_;
};

}  // namespace quill

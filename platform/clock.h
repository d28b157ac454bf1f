#pragma once
// The BIOS tick counter stand-in: 18.2065 ticks a second from the monotonic clock, starting at
// the ticks since local midnight. Tests replace the source so that nothing ever sleeps.
#include <cstdint>
#include <functional>

namespace quill {

inline constexpr double kTicksPerSecond = 18.2065;
inline constexpr uint32_t kTicksPerMinute = 1080;

uint32_t TickCount();
// Milliseconds of the monotonic clock (the key decoder's time base).
uint64_t MonotonicMs();

// Replaces both clocks (nullptr restores the real ones).
void SetTickSource(std::function<uint32_t()> source);
void SetMsSource(std::function<uint64_t()> source);

// A clock for tests: ticks and milliseconds advanced by hand.
class TManualClock {
 public:
  TManualClock();
  ~TManualClock();
  TManualClock(const TManualClock&) = delete;
  TManualClock& operator=(const TManualClock&) = delete;
  void AdvanceMs(uint64_t ms);
  void AdvanceTicks(uint32_t ticks);
  void SetTicks(uint32_t ticks) { ticks_ = ticks; }
  uint32_t ticks() const { return ticks_; }
  uint64_t ms() const { return ms_; }

 private:
  uint32_t ticks_ = 0;
  uint64_t ms_ = 0;
  double fraction_ = 0;
};

}  // namespace quill

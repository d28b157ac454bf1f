#pragma once
// The BIOS tick counter stand-in: 18.2065 ticks a second from the monotonic clock, counting the
// ticks since local midnight and starting again at 0 at midnight as the BIOS count does. The
// time of day and the date come from the system's local time. Tests replace the sources so that
// nothing ever sleeps.
#include <cstdint>
#include <functional>

namespace quill {

inline constexpr double kTicksPerSecond = 18.2065;
inline constexpr uint32_t kTicksPerMinute = 1080;
// The tick count of one day: at midnight the count starts again at 0.
inline constexpr uint32_t kBiosTicksPerDay = 0x1800B0;

uint32_t TickCount();
// Milliseconds of the monotonic clock (the key decoder's time base).
uint64_t MonotonicMs();

// The ticks from stamp to now. A count that went back (midnight) has run through the end of the
// day; a stamp beyond the day's count comes from a count that never starts again (32-bit
// difference).
uint32_t ElapsedTicks(uint32_t stamp, uint32_t now);
// stamp + ticks on a count that starts again at midnight (when stamp belongs to a day).
uint32_t TicksAfter(uint32_t stamp, uint32_t ticks);

// The local date and time of day (DOS "get date" and "get time").
struct TLocalTime {
  int year = 1980;
  int month = 1;   // 1..12
  int day = 1;     // 1..31
  int hour = 0;    // 0..23
  int minute = 0;  // 0..59
  int second = 0;  // 0..59
  int SecondOfDay() const { return hour * 3600 + minute * 60 + second; }
  bool operator==(const TLocalTime&) const = default;
};
TLocalTime LocalTime();
// Days of a month by the calendar (February 29 days in leap years of the Gregorian calendar).
int DaysInMonth(int year, int month);

// Replaces the clocks (nullptr restores the real ones).
void SetTickSource(std::function<uint32_t()> source);
void SetMsSource(std::function<uint64_t()> source);
void SetLocalTimeSource(std::function<TLocalTime()> source);

// A clock for tests: ticks and milliseconds advanced by hand. After SetLocalTime the clock is a
// wall clock too: the ticks are those since midnight of the date set, the time of day follows
// the ticks, and past the day's count the ticks start again at 0 on the next day.
class TManualClock {
 public:
  TManualClock();
  ~TManualClock();
  TManualClock(const TManualClock&) = delete;
  TManualClock& operator=(const TManualClock&) = delete;
  void AdvanceMs(uint64_t ms);
  void AdvanceTicks(uint32_t ticks);
  void AdvanceSeconds(int seconds);
  void SetTicks(uint32_t ticks) { ticks_ = ticks; }
  void SetLocalTime(const TLocalTime& time);
  uint32_t ticks() const { return ticks_; }
  uint64_t ms() const { return ms_; }
  TLocalTime Local() const;

 private:
  void WrapAtMidnight();

  uint32_t ticks_ = 0;
  uint64_t ms_ = 0;
  double fraction_ = 0;
  bool wall_ = false;
  int year_ = 1980, month_ = 1, day_ = 1;
};

}  // namespace quill

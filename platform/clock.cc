/*
 * Supplies the program's time in three forms: ticks that start again at midnight, milliseconds
 * that only run forward, and the local date and time. Each reading function asks a replaceable
 * global source first and falls back to the system's clocks. TManualClock installs itself as all
 * three sources for as long as it lives, so time moves only when it is told to. Until SetLocalTime
 * is called its ticks run on without a midnight; afterwards they wrap and carry the date along.
 */
#include "platform/clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace quill {
namespace {

// A static inside the function exists from the first call on, so a source can be set even while
// other globals are still being constructed.
std::function<uint32_t()>& TickSource() {
  static std::function<uint32_t()> source;
  return source;
}
std::function<uint64_t()>& MsSource() {
  static std::function<uint64_t()> source;
  return source;
}
std::function<TLocalTime()>& LocalSource() {
  static std::function<TLocalTime()> source;
  return source;
}

uint32_t RealTicks() {
  using namespace std::chrono;
  // The first call fixes the time of day, and from then on only the steady clock adds to it. Later
  // changes of the system's time therefore cannot make the ticks jump.
  static const uint64_t startMs =
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  static const uint32_t startTicks = [] {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
    return static_cast<uint32_t>(seconds * kTicksPerSecond);
  }();
  uint64_t nowMs = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  const uint64_t ticks = startTicks + static_cast<uint64_t>(static_cast<double>(nowMs - startMs) *
                                                            kTicksPerSecond / 1000.0);
  return static_cast<uint32_t>(ticks % kBiosTicksPerDay);
}

TLocalTime RealLocalTime() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  TLocalTime t;
  t.year = local.tm_year + 1900;
  t.month = local.tm_mon + 1;
  t.day = local.tm_mday;
  t.hour = local.tm_hour;
  t.minute = local.tm_min;
  t.second = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second shows as :59
  return t;
}

uint32_t TicksOfSecond(int secondOfDay) {
  // Rounded up so that Local, which cuts off, returns the same second. At 18.2 ticks a second,
  // second 1 becomes tick 19, which reads as 1; tick 18 would still read as 0.
  return static_cast<uint32_t>(std::ceil(secondOfDay * kTicksPerSecond));
}

}  // namespace

uint32_t TickCount() {
  return TickSource() ? TickSource()() : RealTicks();
}

uint64_t MonotonicMs() {
  if (MsSource()) return MsSource()();
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// A smaller now means midnight has passed: from 100 ticks before midnight to tick 50 makes 150. A
// stamp of a full day or more comes from a counter that does not wrap at midnight, where the plain
// unsigned difference holds.
uint32_t ElapsedTicks(uint32_t stamp, uint32_t now) {
  if (now >= stamp) return now - stamp;
  if (stamp < kBiosTicksPerDay) return now + (kBiosTicksPerDay - stamp);
  return now - stamp;
}

uint32_t TicksAfter(uint32_t stamp, uint32_t ticks) {
  if (stamp >= kBiosTicksPerDay) return stamp + ticks;
  // 10 ticks before midnight plus 30 gives tick 20. The sum is 64 bits wide so that a large tick
  // count cannot overflow before the remainder is taken.
  const uint64_t sum = static_cast<uint64_t>(stamp) + ticks;
  return static_cast<uint32_t>(sum % kBiosTicksPerDay);
}

TLocalTime LocalTime() {
  return LocalSource() ? LocalSource()() : RealLocalTime();
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // A month out of range gets 31 days and never reaches the table.
  if (month < 1 || month > 12) return 31;
  if (month != 2) return kDays[month - 1];
  // 2000 is a leap year, 1900 is not.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return leap ? 29 : 28;
}

void SetTickSource(std::function<uint32_t()> source) {
  TickSource() = std::move(source);
}
void SetMsSource(std::function<uint64_t()> source) {
  MsSource() = std::move(source);
}
void SetLocalTimeSource(std::function<TLocalTime()> source) {
  LocalSource() = std::move(source);
}

// The sources keep a pointer to this object, which must stay at its address. They are global: a
// second clock replaces the first, and the end of either brings back the system's clocks.
TManualClock::TManualClock() {
  SetTickSource([this] { return ticks_; });
  SetMsSource([this] { return ms_; });
  SetLocalTimeSource([this] { return Local(); });
}

TManualClock::~TManualClock() {
  SetTickSource(nullptr);
  SetMsSource(nullptr);
  SetLocalTimeSource(nullptr);
}

void TManualClock::AdvanceMs(uint64_t ms) {
  ms_ += ms;
  // The part of a tick left over is kept for the next call; otherwise many short steps would never
  // add up to a tick.
  fraction_ += ms * kTicksPerSecond / 1000.0;
  auto whole = static_cast<uint32_t>(fraction_);
  ticks_ += whole;
  fraction_ -= whole;
  WrapAtMidnight();
}

void TManualClock::AdvanceTicks(uint32_t ticks) {
  ticks_ += ticks;
  ms_ += static_cast<uint64_t>(ticks * 1000.0 / kTicksPerSecond);
  WrapAtMidnight();
}

void TManualClock::AdvanceSeconds(int seconds) {
  ms_ += static_cast<uint64_t>(seconds) * 1000;
  // Read before ticks_ changes. 23:59:50 plus 20 seconds gives 86410, so the loop moves the date
  // on by one day and leaves second 10.
  int target = Local().SecondOfDay() + seconds;
  while (wall_ && target >= 86400) {
    target -= 86400;
    // Puts the clock exactly at midnight, so that WrapAtMidnight advances the date and leaves tick
    // 0.
    ticks_ = kBiosTicksPerDay;
    WrapAtMidnight();
  }
  ticks_ = wall_ ? TicksOfSecond(target) : ticks_ + TicksOfSecond(seconds);
}

void TManualClock::SetLocalTime(const TLocalTime& time) {
  wall_ = true;
  year_ = time.year;
  month_ = time.month;
  day_ = time.day;
  ticks_ = TicksOfSecond(time.SecondOfDay());
  fraction_ = 0;
}

TLocalTime TManualClock::Local() const {
  TLocalTime t;
  t.year = year_;
  t.month = month_;
  t.day = day_;
  int seconds = static_cast<int>(ticks_ % kBiosTicksPerDay / kTicksPerSecond);
  // Should the last ticks of a day divide to 86400, this keeps the time from showing as 24:00:00.
  if (seconds > 86399) seconds = 86399;
  t.hour = seconds / 3600;
  t.minute = seconds / 60 % 60;
  t.second = seconds % 60;
  return t;
}

void TManualClock::WrapAtMidnight() {
  // Loops because one advance may span several days; each pass moves the date by one, so December
  // 31 turns into January 1 of the next year.
  while (wall_ && ticks_ >= kBiosTicksPerDay) {
    ticks_ -= kBiosTicksPerDay;
    if (++day_ > DaysInMonth(year_, month_)) {
      day_ = 1;
      if (++month_ > 12) {
        month_ = 1;
        ++year_;
      }
    }
  }
}

}  // namespace quill

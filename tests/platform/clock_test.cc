// The tick count that starts again at midnight, the intervals counted across it, and the test
// clock that keeps the date and the time of day with the ticks.
#include "platform/clock.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

struct TElapsedCase {
  const char* name;
  uint32_t stamp, now, elapsed;
};

TEST(Clock, ElapsedTicksCountAcrossMidnight) {
  const TElapsedCase cases[] = {
      {"same tick", 500, 500, 0},
      {"forward", 500, 1580, 1080},
      {"across midnight", kBiosTicksPerDay - 10, 5, 15},
      {"stamp at the last tick", kBiosTicksPerDay - 1, 0, 1},
      {"count that never starts again", 0xFFFFFFF0u, 0x10, 0x20},
  };
  for (const TElapsedCase& c : cases) EXPECT_EQ(ElapsedTicks(c.stamp, c.now), c.elapsed) << c.name;
}

TEST(Clock, TicksAfterStartAgainAtMidnight) {
  EXPECT_EQ(TicksAfter(100, 1080), 1180u);
  EXPECT_EQ(TicksAfter(kBiosTicksPerDay - 10, 25), 15u);
  EXPECT_EQ(TicksAfter(kBiosTicksPerDay - 10, 10), 0u);
  // A count beyond the day never starts again.
  EXPECT_EQ(TicksAfter(kBiosTicksPerDay + 5, 10), kBiosTicksPerDay + 15);
}

TEST(Clock, DaysInMonthFollowTheGregorianCalendar) {
  const struct {
    int year, month, days;
  } cases[] = {{2023, 1, 31}, {2023, 2, 28}, {2024, 2, 29}, {2000, 2, 29},
               {1900, 2, 28}, {2100, 2, 28}, {2023, 4, 30}, {2023, 12, 31}};
  for (const auto& c : cases)
    EXPECT_EQ(DaysInMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
}

TEST(Clock, RealTickCountStaysWithinADay) {
  // Without a test clock: the ticks since local midnight.
  EXPECT_LT(TickCount(), kBiosTicksPerDay);
  const TLocalTime t = LocalTime();
  EXPECT_GE(t.month, 1);
  EXPECT_LE(t.month, 12);
  EXPECT_LE(t.day, DaysInMonth(t.year, t.month));
}

TEST(ManualClock, LocalTimeFollowsTheTicksAndTheDateChangesAtMidnight) {
  TManualClock clock;
  clock.SetLocalTime(
      {.year = 2023, .month = 12, .day = 31, .hour = 23, .minute = 59, .second = 30});
  EXPECT_EQ(LocalTime().SecondOfDay(), 86370);
  EXPECT_EQ(TickCount(), clock.ticks());
  EXPECT_GT(TickCount(), kBiosTicksPerDay - 18 * 31);
  clock.AdvanceSeconds(29);
  EXPECT_EQ(LocalTime(), (TLocalTime{2023, 12, 31, 23, 59, 59}));
  clock.AdvanceSeconds(2);
  EXPECT_EQ(LocalTime(), (TLocalTime{2024, 1, 1, 0, 0, 1}));
  EXPECT_LT(TickCount(), 40u);
  // By ticks: the count starts again at 0 and the date moves on.
  clock.SetLocalTime({.year = 2024, .month = 2, .day = 29, .hour = 23, .minute = 59, .second = 59});
  clock.AdvanceTicks(40);
  EXPECT_EQ(LocalTime().day, 1);
  EXPECT_EQ(LocalTime().month, 3);
  EXPECT_LT(TickCount(), 40u);
}

}  // namespace
}  // namespace quill

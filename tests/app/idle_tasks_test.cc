// The idle tasks of the program events: their order within a pass, their times across
// midnight, a task that is running while its message box runs the pass again, and the views
// that get the second tick.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/commands.h"
#include "common/program_context.h"
#include "common/program_events.h"
#include "common/time_views.h"
#include "platform/clock.h"
#include "textui/event.h"
#include "textui/view.h"

namespace quill {
namespace {

class IdleTasks : public ::testing::Test {
 protected:
  TContextScope context;
  TManualClock clock;
  std::vector<std::string> ran;

  int Add(const std::string& name, uint32_t due, TIdleStep step, uint32_t every = 0) {
    return Events().AddIdleTask(
        {.name = name,
         .due = due,
         .run = [this, name, every](uint32_t now) -> std::optional<uint32_t> {
           ran.push_back(name);
           if (every == 0) return std::nullopt;
           return TicksAfter(now, every);
         },
         .step = step});
  }
};

TEST_F(IdleTasks, DueTasksRunByTheirStepsThenByTheirTimes) {
  clock.SetTicks(1000);
  Add("other", 990, TIdleStep::Other);
  Add("tick", 1000, TIdleStep::SecondTick);
  Add("print late", 995, TIdleStep::Print);
  Add("print", 999, TIdleStep::Print);
  Add("alarm later", 1001, TIdleStep::Alarm);
  Events().RunIdleTasks(TickCount());
  EXPECT_EQ(ran, (std::vector<std::string>{"print late", "print", "tick", "other"}));
  // Done tasks are gone; the one not yet due stays.
  EXPECT_EQ(Events().TicksUntilNextIdleTask(TickCount()), 1u);
}

TEST_F(IdleTasks, TheWaitEndsWhenTheEarliestTaskIsDue) {
  clock.SetTicks(100);
  EXPECT_FALSE(Events().TicksUntilNextIdleTask(TickCount()));
  const int id = Add("later", 150, TIdleStep::Other, 50);
  Add("soon", 120, TIdleStep::Other, 50);
  EXPECT_EQ(Events().TicksUntilNextIdleTask(TickCount()), 20u);
  clock.AdvanceTicks(25);
  EXPECT_EQ(Events().TicksUntilNextIdleTask(TickCount()), 0u);
  Events().RunIdleTasks(TickCount());
  EXPECT_EQ(ran, (std::vector<std::string>{"soon"}));
  EXPECT_EQ(Events().TicksUntilNextIdleTask(TickCount()), 25u);  // "later" at 150
  Events().RescheduleIdleTask(id, 300);
  EXPECT_EQ(Events().TicksUntilNextIdleTask(TickCount()), 50u);  // "soon" again at 175
  Events().RemoveIdleTask(id);
  EXPECT_FALSE(Events().HasIdleTask(id));
}

// A task whose interval runs across midnight: due times past the end of the day are given as
// the count after it started again (as a print queue does), or not (plain now + interval).
TEST_F(IdleTasks, IntervalsAcrossMidnightEndWhenTheirTimeHasPassed) {
  const struct {
    const char* name;
    bool wrapped;
  } cases[] = {{"due given after the start again", true},
               {"due given past the end of the day", false}};
  for (const auto& c : cases) {
    ran.clear();
    clock.SetLocalTime(
        {.year = 2024, .month = 1, .day = 31, .hour = 23, .minute = 59, .second = 59});
    const uint32_t start = TickCount();
    // 60 ticks after start, either way.
    const uint32_t due = c.wrapped ? TicksAfter(start, 60) : start + 60;
    Events().AddIdleTask(
        {.name = c.name, .due = due, .run = [this](uint32_t) -> std::optional<uint32_t> {
           ran.push_back("ran");
           return std::nullopt;
         }});
    // Before midnight it is not due, nor right after the count started again.
    clock.AdvanceTicks(30);
    ASSERT_LT(TickCount(), start);
    Events().RunIdleTasks(TickCount());
    EXPECT_TRUE(ran.empty()) << c.name;
    EXPECT_EQ(Events().TicksUntilNextIdleTask(TickCount()), 30u) << c.name;
    clock.AdvanceTicks(29);
    Events().RunIdleTasks(TickCount());
    EXPECT_TRUE(ran.empty()) << c.name;
    clock.AdvanceTicks(1);
    Events().RunIdleTasks(TickCount());
    EXPECT_EQ(ran.size(), 1u) << c.name;
  }
}

TEST_F(IdleTasks, AnOverdueTaskRunsAtOnceAndARunningOneIsNotRunAgain) {
  clock.SetTicks(5000);
  int depth = 0, runs = 0;
  Events().AddIdleTask({.name = "box",
                        .due = 4990,  // overdue
                        .run = [&](uint32_t now) -> std::optional<uint32_t> {
                          ++runs;
                          ++depth;
                          // Its message box runs the idle pass again.
                          if (depth == 1) {
                            clock.AdvanceTicks(100);
                            Events().RunIdleTasks(TickCount());
                            // While it runs it does not keep the wait short.
                            EXPECT_FALSE(Events().TicksUntilNextIdleTask(TickCount()));
                          }
                          --depth;
                          return TicksAfter(now, 10);
                        }});
  Events().RunIdleTasks(TickCount());
  EXPECT_EQ(runs, 1);
  // Its next time counts from when it finished: now + 10 lay in the past by then.
  EXPECT_EQ(Events().TicksUntilNextIdleTask(TickCount()), 0u);
}

TEST_F(IdleTasks, ASleepingTaskNeitherRunsNorWakesAndOneThatFollowsEventsNeverWakes) {
  clock.SetTicks(100);
  bool jobs = false;
  int printed = 0, followed = 0;
  Events().AddIdleTask({.name = "print",
                        .due = 100,
                        .run = [&](uint32_t now) -> std::optional<uint32_t> {
                          ++printed;
                          return TicksAfter(now, 5);
                        },
                        .asleep = [&] { return !jobs; }});
  Events().AddIdleTask({.name = "follow",
                        .due = 100,
                        .run = [&](uint32_t now) -> std::optional<uint32_t> {
                          ++followed;
                          return now;
                        },
                        .wakes = false});
  // Nothing to print: no wake-up at all, though "follow" runs at every pass.
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(Events().TicksUntilNextIdleTask(TickCount()));
    clock.AdvanceTicks(1000);
    Events().RunIdleTasks(TickCount());
  }
  EXPECT_EQ(printed, 0);
  EXPECT_EQ(followed, 3);
  // A job came (an event): the step is due at once, then every 5 ticks.
  jobs = true;
  EXPECT_EQ(Events().TicksUntilNextIdleTask(TickCount()), 0u);
  Events().RunIdleTasks(TickCount());
  EXPECT_EQ(printed, 1);
  EXPECT_EQ(Events().TicksUntilNextIdleTask(TickCount()), 5u);
}

// A view that counts the second ticks it gets.
class TTickCounter : public TView {
 public:
  TTickCounter() : TView(TRect(0, 0, 1, 1)) {}
  ~TTickCounter() override { TimeViews().Leave(this); }
  void HandleEvent(TEvent& event) override {
    if (event.what == evBroadcast && event.message.command == cmSecondTick) ++ticks;
  }
  int ticks = 0;
};

TEST_F(IdleTasks, TimeViewsGetTheSecondTickOnlyWhileEntered) {
  clock.SetTicks(100);
  TTickCounter a, b;
  EXPECT_FALSE(Events().TicksUntilNextIdleTask(TickCount()));
  TimeViews().Enter(&a);
  TimeViews().Enter(&a);
  TimeViews().Enter(&b);
  EXPECT_EQ(TimeViews().Count(), 2u);
  // The next multiple of 18 after 100 is 108.
  EXPECT_EQ(Events().TicksUntilNextIdleTask(TickCount()), 8u);
  clock.AdvanceTicks(8);
  Events().RunIdleTasks(TickCount());
  EXPECT_EQ(a.ticks, 1);
  EXPECT_EQ(b.ticks, 1);
  EXPECT_EQ(Events().TicksUntilNextIdleTask(TickCount()), 18u);
  // A pass late by a few ticks still sends the tick, and the next one is at 144.
  clock.AdvanceTicks(21);
  Events().RunIdleTasks(TickCount());
  EXPECT_EQ(a.ticks, 2);
  EXPECT_EQ(Events().TicksUntilNextIdleTask(TickCount()), 15u);
  TimeViews().Leave(&a);
  clock.AdvanceTicks(15);
  Events().RunIdleTasks(TickCount());
  EXPECT_EQ(a.ticks, 2);
  EXPECT_EQ(b.ticks, 3);
  TimeViews().Leave(&b);
  // Nobody left: nothing wakes the program for the tick.
  EXPECT_FALSE(Events().TicksUntilNextIdleTask(TickCount()));
}

TEST_F(IdleTasks, ShutdownWritersRunByTheirStepsAndFlags) {
  std::vector<std::string> written;
  auto writer = [&](const char* name, TShutdownStep step, bool wanted, bool beforeRuns) {
    Events().AddShutdownWriter({.name = name,
                                .wanted = [wanted] { return wanted; },
                                .write = [&written, name] { written.push_back(name); },
                                .beforeRuns = beforeRuns,
                                .step = step});
  };
  // Registered in another order than they must run.
  writer("fonts", TShutdownStep::Fonts, true, true);
  writer("macros", TShutdownStep::Macros, true, true);
  writer("history", TShutdownStep::Other, true, false);
  writer("options", TShutdownStep::Options, true, true);
  writer("desktop", TShutdownStep::Desktop, false, true);
  Events().RunShutdownWriters(false);
  EXPECT_EQ(written, (std::vector<std::string>{"options", "macros", "fonts", "history"}));
  written.clear();
  Events().RunShutdownWriters(true);
  EXPECT_EQ(written, (std::vector<std::string>{"options", "macros", "fonts"}));
}

}  // namespace
}  // namespace quill

// The autosave of the running program, driven by the test clock: it fires once more than N
// minutes have passed (also across midnight), writes ".BA$" backups, asks first when the
// settings say so, and asks nothing when no text is loaded.
#include <gtest/gtest.h>

#include <cstdio>

#include "app/config_search.h"
#include "app/editor_app.h"
#include "app_test_util.h"
#include "common/options.h"
#include "common/program_context.h"
#include "idle_test_util.h"

namespace quill {
namespace {

using testing::FileExistsAt;
using testing::PassTicks;
using testing::ReadFileAt;

// Checks to the tick when the editor's autosave fires and what it leaves on disk. A test queues
// keys, clock steps and checkpoints on the headless display, and app.Run() plays them in that
// order; the checkpoints copy what they see into locals that are checked after Run. The last test
// asks IdleWait directly how long the program may sleep. Configuration files and options are
// shared state, so TearDown resets both for the next test.
class IdleAutosave : public ::testing::Test {
 protected:
  void TearDown() override {
    ConfigFiles() = TConfigFiles();
    Options() = BuiltInOptions();
  }
  void UseAutosave(int minutes, bool ask) {
    Options().Env.AutoSave = true;
    Options().Env.AskAutoSave = ask;
    Options().AutoSaveMinutes = static_cast<uint8_t>(minutes);
    Options().PackWords();
  }
  std::string Path(const std::string& name) const { return dir.path() + "/" + name; }

  TContextScope context;
  TManualClock clock;
  TScratchDir dir;
  THeadlessDisplay display{80, 25};
};

struct TAutosaveCase {
  const char* name;
  int minutes;
  bool lateEvening;  // the interval runs across midnight
};

TEST_F(IdleAutosave, FiresOnceTheMinutesHavePassedAndWritesBaDollarBackups) {
  const TAutosaveCase cases[] = {{"one minute", 1, false},
                                 {"31 minutes", 31, false},
                                 {"99 minutes", 99, false},
                                 {"across midnight", 2, true}};
  for (const TAutosaveCase& c : cases) {
    // The round before saved "xalpha" to a.txt and left a backup. Without a fresh start this round
    // would end with "xxalpha" and find a.BA$ before its time.
    dir.Write("a.txt", "alpha\n");
    std::remove(Path("a.BA$").c_str());
    if (c.lateEvening)
      clock.SetLocalTime({.year = 2024, .month = 3, .day = 31, .hour = 23, .minute = 59});
    else
      clock.SetTicks(1000);
    TEditorApp app(display, {"a.txt"});
    UseAutosave(c.minutes, false);
    // Both flags start with the value that fails, so a checkpoint that is never reached cannot
    // pass the test.
    bool before = true, afterBackup = false;
    std::string text;
    display.PushKey('x');
    const uint32_t interval = static_cast<uint32_t>(c.minutes) * kTicksPerMinute;
    // Many passes within the interval save nothing.
    for (int i = 0; i < 3; ++i) PassTicks(display, clock, interval / 3);
    // Makes up for what the division by 3 dropped: an interval of 100 would give 3 * 33 = 99 and
    // leave 1 tick. The clock then stands at exactly the interval, where nothing may be saved yet;
    // one more tick crosses the limit.
    PassTicks(display, clock, interval - interval / 3 * 3);
    display.PushCheckpoint([&] { before = FileExistsAt(Path("a.BA$")); });
    PassTicks(display, clock, 1);
    display.PushCheckpoint([&] {
      afterBackup = ReadFileAt(Path("a.BA$")) == "alpha\n";
      text = ReadFileAt(Path("a.txt"));
    });
    app.Run();
    EXPECT_FALSE(before) << c.name;
    EXPECT_TRUE(afterBackup) << c.name;
    EXPECT_EQ(text, "xalpha\n") << c.name;
    EXPECT_FALSE(FileExistsAt(Path("a.BAK"))) << c.name;
    // TearDown runs once, after the last round, so the options are reset here for the next app.
    Options() = BuiltInOptions();
  }
}

TEST_F(IdleAutosave, TheQuestionComesEveryIntervalAndNoPostponesByAWholeOne) {
  dir.Write("a.txt", "alpha\n");
  clock.SetTicks(500);
  TEditorApp app(display, {"a.txt"});
  UseAutosave(1, true);
  std::string firstBox, secondScreen, thirdBox;
  bool savedAfterNo = true;
  display.PushKey('x');
  PassTicks(display, clock, kTicksPerMinute + 1);
  display.PushCheckpoint([&] { firstBox = display.Text(); });
  display.PushKey(kbEsc);  // not "Ja": nothing saved
  display.PushCheckpoint([&] { savedAfterNo = FileExistsAt(Path("a.BA$")); });
  // A refusal starts a whole new interval. With M ticks to the minute the first question comes at
  // M + 1, the screen is still free of it at 2M + 1, and it returns at 2M + 2.
  PassTicks(display, clock, kTicksPerMinute);
  display.PushCheckpoint([&] { secondScreen = display.Text(); });
  PassTicks(display, clock, 1);
  display.PushCheckpoint([&] { thirdBox = display.Text(); });
  display.PushKey(kbEnter);  // "Ja"
  app.Run();
  EXPECT_NE(firstBox.find("1 Minuten sind vorbei. Sichern?"), std::string::npos) << firstBox;
  EXPECT_FALSE(savedAfterNo);
  EXPECT_EQ(secondScreen.find("Minuten sind vorbei"), std::string::npos) << secondScreen;
  EXPECT_NE(thirdBox.find("1 Minuten sind vorbei. Sichern?"), std::string::npos) << thirdBox;
  EXPECT_EQ(ReadFileAt(Path("a.BA$")), "alpha\n");
  EXPECT_EQ(ReadFileAt(Path("a.txt")), "xalpha\n");
}

TEST_F(IdleAutosave, NoQuestionWithoutALoadedText) {
  TEditorApp app(display, {});
  UseAutosave(1, true);
  std::string screen;
  PassTicks(display, clock, 2 * kTicksPerMinute);
  display.PushCheckpoint([&] { screen = display.Text(); });
  app.Run();
  EXPECT_EQ(screen.find("Minuten sind vorbei"), std::string::npos) << screen;
}

TEST_F(IdleAutosave, TheWaitForInputEndsWhenTheSaveIsDue) {
  dir.Write("a.txt", "alpha\n");
  clock.SetTicks(100);
  TEditorApp app(display, {"a.txt"});
  // One text and nothing due: the program sleeps until input comes.
  EXPECT_EQ(app.IdleWait(-1), -1);
  UseAutosave(1, false);
  // The interval has to be exceeded, not just reached, hence the extra tick. Nothing was typed, so
  // an unchanged text limits the sleep as well.
  EXPECT_EQ(app.IdleWait(-1), MsForTicks(kTicksPerMinute + 1));
  clock.AdvanceTicks(kTicksPerMinute);
  EXPECT_EQ(app.IdleWait(-1), MsForTicks(1));
  // A shorter need of the layer (a held mouse button) wins.
  EXPECT_EQ(app.IdleWait(20), 20);
  clock.AdvanceTicks(1);
  EXPECT_EQ(app.IdleWait(-1), 0);
}

}  // namespace
}  // namespace quill

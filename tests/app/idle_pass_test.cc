// The idle pass in the running program: a temporary message of the status line ends on the
// second tick without any event, and the end of the program runs the registered writers in
// the order options, desktop, macros, fonts.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/config_search.h"
#include "app/editor_app.h"
#include "app/options_file.h"
#include "app/status_line.h"
#include "app_test_util.h"
#include "common/commands.h"
#include "common/options.h"
#include "common/program_context.h"
#include "common/program_events.h"
#include "common/time_views.h"
#include "idle_test_util.h"
#include "textui/app_palette.h"

namespace quill {
namespace {

using testing::PassTicks;
using testing::ReadFileAt;

class IdlePass : public ::testing::Test {
 protected:
  void TearDown() override {
    ConfigFiles() = TConfigFiles();
    Options() = BuiltInOptions();
  }
  TContextScope context;
  TManualClock clock;
  TScratchDir dir;
  THeadlessDisplay display{80, 25};
};

TEST_F(IdlePass, StatusMessageEndsOnTheSecondTickWithoutAnEvent) {
  clock.SetTicks(5000);
  TEditorApp app(display, {});
  bool active = false, activeLater = true, timed = false, timedLater = true;
  display.PushCheckpoint([&] {
    Message(TProgram::statusLine, evBroadcast, cmLoadBegin, const_cast<char*>("Lade etwas... "));
    auto* sl = static_cast<TEditorStatusLine*>(TProgram::statusLine);
    active = sl->MessageActive();
    timed = TimeViews().Contains(sl);
  });
  PassTicks(display, clock, TEditorStatusLine::kBeginTicks + 18);
  display.PushCheckpoint([&] {
    auto* sl = static_cast<TEditorStatusLine*>(TProgram::statusLine);
    activeLater = sl->MessageActive();
    timedLater = TimeViews().Contains(sl);
  });
  app.Run();
  EXPECT_TRUE(active);
  EXPECT_TRUE(timed);
  EXPECT_FALSE(activeLater);
  // Once it ended, nothing wakes the program for the status line.
  EXPECT_FALSE(timedLater);
  EXPECT_EQ(app.IdleWait(-1), -1);
}

TEST_F(IdlePass, TheEndWritesOptionsDesktopMacrosFontsInThisOrder) {
  // An options file that asks to be written back at the end.
  TOptions o = BuiltInOptions();
  o.Env.SaveOptions = true;
  o.PackWords();
  const std::vector<uint8_t> bytes = EncodeOptionsRecord(o, AppPalette(apColor));
  dir.Write("QUILL.ED", std::string(bytes.begin(), bytes.end()));
  std::vector<std::string> order;
  bool optionsWrittenFirst = false;
  {
    TEditorApp app(display, {});
    Options().TabSize = 3;
    // The desktop's and the fonts' writers come from their subsystems, in any order.
    Events().AddShutdownWriter({.name = "fonts",
                                .wanted = [] { return true; },
                                .write = [&] { order.push_back("fonts"); },
                                .step = TShutdownStep::Fonts});
    Events().AddShutdownWriter({.name = "desktop",
                                .wanted = [] { return true; },
                                .write =
                                    [&] {
                                      order.push_back("desktop");
                                      // The options file is written by now.
                                      optionsWrittenFirst = ReadFileAt(dir.path() + "/QUILL.ED") !=
                                                            std::string(bytes.begin(), bytes.end());
                                    },
                                .step = TShutdownStep::Desktop});
    Events().AddShutdownWriter({.name = "macros (stand-in)",
                                .wanted = [] { return true; },
                                .write = [&] { order.push_back("macros"); },
                                .step = TShutdownStep::Macros});
    Events().AddShutdownWriter({.name = "off",
                                .wanted = [] { return false; },
                                .write = [&] { order.push_back("off"); },
                                .step = TShutdownStep::Desktop});
    app.Run();
  }
  EXPECT_EQ(order, (std::vector<std::string>{"desktop", "macros", "fonts"}));
  EXPECT_TRUE(optionsWrittenFirst);
}

}  // namespace
}  // namespace quill

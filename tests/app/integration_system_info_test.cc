// The box "System-Information" of the running program shows the printer state and the
// number of macros as the printing and macro parts report them, and an idle printer and no
// macros while those parts are not there.
#include <gtest/gtest.h>

#include "app/config_search.h"
#include "app/editor_app.h"
#include "app/routing_hooks.h"
#include "app_test_util.h"
#include "platform/headless_display.h"

namespace quill {
namespace {

struct TFiguresCase {
  const char* name;
  int jobs;    // -1: no printing part
  int paused;  // -1: no pause hook
  int macros;  // -1: no macro part
  const char* printerText;
  const char* macroText;
};

class SystemInfoIntegration : public ::testing::TestWithParam<TFiguresCase> {
 protected:
  void TearDown() override {
    ConfigFiles() = TConfigFiles();
    RoutingHooks().printJobExists = nullptr;
    RoutingHooks().printingPaused = nullptr;
    RoutingHooks().macroCount = nullptr;
  }
  TScratchDir dir;
};

TEST_P(SystemInfoIntegration, BoxShowsWhatThePartsReport) {
  const TFiguresCase& c = GetParam();
  THeadlessDisplay display(80, 25);
  TEditorApp app(display, {});
  TRoutingHooks& h = RoutingHooks();
  if (c.jobs >= 0) h.printJobExists = [n = c.jobs] { return n > 0; };
  if (c.paused >= 0) h.printingPaused = [p = c.paused] { return p > 0; };
  if (c.macros >= 0) h.macroCount = [n = c.macros] { return n; };
  std::string shown;
  display.PushKey(kbAltT);  // ~T~ools
  display.PushKey('i');     // System-~I~nformation...
  display.PushCheckpoint([&] { shown = display.Text(); });
  display.PushKey(kbEnter);
  app.Run();
  ASSERT_NE(shown.find("System-Information"), std::string::npos) << c.name;
  EXPECT_NE(shown.find(c.printerText), std::string::npos) << c.name;
  EXPECT_NE(shown.find(c.macroText), std::string::npos) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Parts, SystemInfoIntegration,
    ::testing::Values(
        TFiguresCase{"no parts", -1, -1, -1, "Drucker  (LPT1) : im Leerlauf", "Makros  : 0"},
        TFiguresCase{"no job", 0, 0, 2, "Drucker  (LPT1) : im Leerlauf", "Makros  : 2"},
        TFiguresCase{"printing", 1, 0, 0, "Drucker  (LPT1) : aktiv", "Makros  : 0"},
        TFiguresCase{"paused", 1, 1, 5, "Drucker  (LPT1) : angehalten", "Makros  : 5"},
        TFiguresCase{"pause without a job", 0, 1, -1, "Drucker  (LPT1) : im Leerlauf",
                     "Makros  : 0"}));

}  // namespace
}  // namespace quill

// The box "System-Information" of the running program shows the printer state and the
// number of macros as the printing and macro parts report them, and an idle printer and no
// macros while those parts are not there.
#include <gtest/gtest.h>

#include "app/config_search.h"
#include "app/editor_app.h"
#include "app_test_util.h"
#include "common/program_context.h"
#include "common/program_events.h"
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

// Test lists and ctest show the case by its name.
void PrintTo(const TFiguresCase& c, std::ostream* os) {
  *os << c.name;
}

class SystemInfoIntegration : public ::testing::TestWithParam<TFiguresCase> {
 protected:
  void TearDown() override { ConfigFiles() = TConfigFiles(); }
  TContextScope context;
  TScratchDir dir;
};

TEST_P(SystemInfoIntegration, BoxShowsWhatThePartsReport) {
  const TFiguresCase& c = GetParam();
  THeadlessDisplay display(80, 25);
  TEditorApp app(display, {});
  // Stand-ins for the print queue and the macros report their figures.
  if (c.jobs >= 0)
    Events().systemFigures.Subscribe([c](TSystemFigures& f) {
      const bool job = c.jobs > 0, paused = job && c.paused > 0;
      f.Printer = !job     ? TPrinterState::Idle
                  : paused ? TPrinterState::Paused
                           : TPrinterState::Active;
    });
  if (c.macros >= 0)
    Events().systemFigures.Subscribe([c](TSystemFigures& f) { f.Macros = c.macros; });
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

// Progress of the line store in the running program: the spinner on the status line turns at
// most once a tick however often the store reports, and the first report always shows.
#include <gtest/gtest.h>

#include "app/config_search.h"
#include "app/editor_app.h"
#include "app/program_store_host.h"
#include "app_test_util.h"
#include "platform/clock.h"
#include "platform/headless_display.h"
#include "storage/store_host.h"

namespace quill {
namespace {

class StoreProgressIntegration : public ::testing::Test {
 protected:
  void TearDown() override { ConfigFiles() = TConfigFiles(); }
  TScratchDir dir;
  THeadlessDisplay display{80, 25};
};

TEST_F(StoreProgressIntegration, SpinnerTurnsOncePerTick) {
  TManualClock clock;
  clock.SetTicks(100);
  TEditorApp app(display, {});
  ASSERT_EQ(&StoreHost(), &ProgramStoreHost());
  StoreHost().LoadBegin(1001, "Speichere a.txt ");
  // The spinner takes the place of the blank after the name.
  const size_t at = display.Row(24).find("a.txt ") + 5;
  ASSERT_NE(at, std::string::npos + 5);
  const int flushesBefore = display.flushes;
  // Many reports within one tick: one drawing.
  for (int i = 0; i < 500; ++i) StoreHost().LoadProgress();
  EXPECT_EQ(display.Row(24)[at], '\\');
  EXPECT_EQ(display.flushes - flushesBefore, 1);
  // Each new tick turns it one step further.
  const char expected[] = {'\xB3', '/', '-', '\\'};
  for (char c : expected) {
    clock.AdvanceTicks(1);
    for (int i = 0; i < 50; ++i) StoreHost().LoadProgress();
    EXPECT_EQ(display.Row(24)[at], c);
  }
  EXPECT_EQ(display.flushes - flushesBefore, 5);
  StoreHost().LoadEnd();
  // A new message shows its first report at once, in the same tick.
  StoreHost().LoadBegin(1001, "Speichere b.txt ");
  StoreHost().LoadProgress();
  EXPECT_EQ(display.Row(24)[at], '\xB3');
  StoreHost().LoadEnd();
}

}  // namespace
}  // namespace quill

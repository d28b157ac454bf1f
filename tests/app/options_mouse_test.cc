// The mouse and keyboard dialog: scroll bars take effect at once, Abbruch restores.
#include <gtest/gtest.h>

#include "app/options_dialogs.h"
#include "app/options_host.h"
#include "tests/support/headless_app.h"
#include "textui/cluster.h"
#include "textui/desktop.h"
#include "textui/scroll_bar.h"

namespace quill {
namespace {

using testing::THeadlessApp;

// Keeps the rate and delay pairs in the order of the calls, so the last entry is what the keyboard
// was left with.
class TTypematicHost : public TOptionsHost {
 public:
  std::vector<std::pair<int, int>> typematic;
  void SetTypematic(uint8_t rate, uint8_t delay) override { typematic.push_back({rate, delay}); }
};

// Records what the platform is told about the mouse.
class MouseDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    OptionsHooks().applyMouse = [this](uint16_t ticks, bool swap) {
      applied.push_back({ticks, swap});
    };
  }
  // The hook captures this fixture, so it must be gone before the fixture is destroyed.
  void TearDown() override { OptionsHooks().applyMouse = nullptr; }
  std::vector<std::pair<uint16_t, bool>> applied;
};

// 66 by 15 centred in the 80x23 desktop: origin (7, 5).
constexpr int kX = 7, kY = 5;

TEST_F(MouseDialog, Layout) {
  THeadlessApp<> h;
  TTypematicHost host;
  TOptions o = BuiltInOptions();
  std::vector<std::string> rows;
  h.Checkpoint([&] {
    // Copies the rows while the dialog is shown and cuts them to its 66 columns, so the positions
    // below count from the dialog's own left edge.
    for (int y = 0; y < 15; ++y) rows.push_back(h.Row(kY + y).substr(kX, 66));
  });
  h.Key(kbEsc);
  RunMouseKeyboardOptions(o, host);
  ASSERT_EQ(rows.size(), 15u);
  EXPECT_NE(rows[0].find(" Maus- und Tastaturoptionen "), std::string::npos) << rows[0];
  EXPECT_EQ(rows[2].substr(2, 19), " Maus Doppelklick  ");
  EXPECT_EQ(rows[2].substr(34, 24), " Tastaturwiederholrate  ");
  EXPECT_EQ(rows[3].substr(3, 28), "Schnell    Mittel    Langsam");
  EXPECT_EQ(rows[3].substr(35, 28), "Schnell    Mittel    Langsam");
  EXPECT_EQ(rows[6].substr(2, 19), " Doppelklick-Test: ");
  EXPECT_NE(rows[6].substr(22, 9).find("Test"), std::string::npos);
  EXPECT_EQ(rows[6].substr(34, 28), " Wartezeit vor Wiederholen  ");
  EXPECT_EQ(rows[7].substr(35, 28), "Kurz       Mittel       Lang");
  // The byte 0x94 is the o umlaut of code page 437. Each screen cell is one byte, so string
  // positions equal columns.
  EXPECT_EQ(rows[8].substr(3, 28), " [ ] Mauskn\x94pfe vertauschen ");
  EXPECT_EQ(rows[10].substr(2, 19), " Tastaturtestfeld: ");
  EXPECT_NE(rows[12].find("Hilfe"), std::string::npos);
  EXPECT_NE(rows[12].find("OK"), std::string::npos);
  EXPECT_NE(rows[12].find("Abbruch"), std::string::npos);
}

// Starting from delay 8, two steps to the right give 9 and 10, and the End key takes the rate to
// 31. Both are already in the options while the dialog is open. Esc then writes the old values
// back and reports them once more.
TEST_F(MouseDialog, ScrollBarsTakeEffectAtOnceAndAbbruchRestores) {
  THeadlessApp<> h;
  TTypematicHost host;
  TOptions o = BuiltInOptions();
  uint16_t delayWhileOpen = 0;
  int rateWhileOpen = -1;
  h.Key(kbAltD);
  h.Key(kbRight);
  h.Key(kbRight);
  h.Key(kbAltW);
  h.Key(kbEnd);
  h.Checkpoint([&] {
    delayWhileOpen = o.Input.DoubleClickDelay;
    rateWhileOpen = o.Input.RepeatRate;
  });
  h.Key(kbEsc);
  EXPECT_FALSE(RunMouseKeyboardOptions(o, host));
  EXPECT_EQ(delayWhileOpen, 10);
  EXPECT_EQ(rateWhileOpen, 31);
  // Two steps and the restoring call make at least three.
  ASSERT_GE(applied.size(), 3u);
  EXPECT_EQ(applied[0].first, 9);
  EXPECT_EQ(applied[1].first, 10);
  EXPECT_EQ(applied.back().first, 8) << "Abbruch gives the platform the old delay again";
  EXPECT_EQ(o.Input, TMouseKeyboardSettings{});
  ASSERT_FALSE(host.typematic.empty());
  EXPECT_EQ(host.typematic.back(), std::make_pair(0, 0));
}

TEST_F(MouseDialog, OkKeepsTheValuesAndTakesTheButtonSwap) {
  THeadlessApp<> h;
  TTypematicHost host;
  TOptions o = BuiltInOptions();
  // Starts as true so that a checkpoint that never ran would fail the test.
  bool swappedWhileOpen = true;
  h.Key(kbAltM);  // the hot letter presses the box
  h.Checkpoint([&] { swappedWhileOpen = o.Input.SwapButtons; });
  h.Key(kbAltZ);
  h.Key(kbRight);
  h.Key(kbEnter);
  EXPECT_TRUE(RunMouseKeyboardOptions(o, host));
  EXPECT_FALSE(swappedWhileOpen) << "the swap is taken on OK";
  EXPECT_TRUE(o.Input.SwapButtons);
  EXPECT_EQ(o.Input.RepeatDelay, 1);
  // The delay was not touched and is still 8, but OK passes it on again together with the new swap
  // state.
  EXPECT_EQ(applied.back(), std::make_pair(uint16_t{8}, true));
}

TEST_F(MouseDialog, DoubleClickLightsTheTestField) {
  THeadlessApp<> h;
  TTypematicHost host;
  TOptions o = BuiltInOptions();
  // Both start opposite to the expected result, so each checkpoint must really have run.
  bool litAfterSingle = true, litAfterDouble = false;
  // Built by hand instead of through RunMouseKeyboardOptions because the checkpoints need the test
  // field inside it. The test therefore also runs and deletes it.
  auto* d = new TMouseKeyboardDialog(o, host);
  // Column 25 of row 6 lies within the nine columns where the layout test finds the word "Test".
  h.display.PushMouse(TMouseAction::Press, kX + 25, kY + 6);
  h.display.PushMouse(TMouseAction::Release, kX + 25, kY + 6);
  h.Checkpoint([&] { litAfterSingle = d->test->lit; });
  // The last argument makes this press a double click; the first press lacks it and must leave the
  // field dark.
  h.display.PushMouse(TMouseAction::Press, kX + 25, kY + 6, mbLeftButton, 0, true);
  h.display.PushMouse(TMouseAction::Release, kX + 25, kY + 6);
  h.Checkpoint([&] { litAfterDouble = d->test->lit; });
  h.Key(kbEsc);
  TProgram::deskTop->ExecView(d);
  delete d;
  EXPECT_FALSE(litAfterSingle);
  EXPECT_TRUE(litAfterDouble);
}

}  // namespace
}  // namespace quill

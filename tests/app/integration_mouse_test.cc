// The mouse settings of the options reach the display and the events: the double-click
// delay goes to the display, the button swap exchanges left and right in every event.
#include <gtest/gtest.h>

#include "app/config_search.h"
#include "app/editor_app.h"
#include "app/options_file.h"
#include "app_test_util.h"
#include "common/options.h"
#include "platform/headless_display.h"
#include "textui/app_palette.h"
#include "textui/event.h"

namespace quill {
namespace {

class MouseIntegration : public ::testing::Test {
 protected:
  // These three are program-wide and outlive the app of a test, so each test puts them back.
  // Otherwise the options or the button swap of one test would leak into the next.
  void TearDown() override {
    ConfigFiles() = TConfigFiles();
    Options() = BuiltInOptions();
    MouseButtonsSwapped = false;
  }
  // Has to run before the TEditorApp is built: the app takes the options up while it is
  // constructed, and the tests check them without calling Run().
  void WriteOptionsFile(uint16_t delay, bool swap) {
    TOptions o = BuiltInOptions();
    o.Input.DoubleClickDelay = delay;
    o.Input.SwapButtons = swap;
    o.PackWords();
    std::vector<uint8_t> bytes = EncodeOptionsRecord(o, AppPalette(apColor));
    dir.Write("QUILL.ED", std::string(bytes.begin(), bytes.end()));
  }
  // The screen after one click of the button on "Datei" in the menu bar.
  std::string ScreenAfterClick(uint8_t button) {
    THeadlessDisplay display(80, 25);
    std::string shown;
    TEditorApp app(display, {});
    // All input is queued before Run() starts. The checkpoint sits between the release and the Esc
    // keys, so it copies the screen while whatever the click opened is still showing.
    display.PushMouse(TMouseAction::Press, 3, 0, button);
    display.PushMouse(TMouseAction::Release, 3, 0, button);
    display.PushCheckpoint([&] { shown = display.Text(); });
    display.PushKey(kbEsc);
    display.PushKey(kbEsc);
    app.Run();
    // This helper runs several times within one test, so the file settings are reset here as well,
    // not just in TearDown.
    ConfigFiles() = TConfigFiles();
    return shown;
  }
  TScratchDir dir;
};

TEST_F(MouseIntegration, OptionsFileSetsTheDoubleClickDelayOfTheDisplay) {
  WriteOptionsFile(13, false);
  THeadlessDisplay display(80, 25);
  TEditorApp app(display, {});
  EXPECT_EQ(display.doubleClickTicks, 13u);
  EXPECT_FALSE(MouseButtonsSwapped);
}

TEST_F(MouseIntegration, BuiltInOptionsSetTheBuiltInDelay) {
  THeadlessDisplay display(80, 25);
  TEditorApp app(display, {});
  EXPECT_EQ(display.doubleClickTicks, BuiltInOptions().Input.DoubleClickDelay);
}

TEST_F(MouseIntegration, SwappedButtonsMakeTheRightButtonActLikeTheLeft) {
  const std::string leftPlain = ScreenAfterClick(mbLeftButton);
  const std::string rightPlain = ScreenAfterClick(mbRightButton);
  // If both buttons gave the same screen, the comparisons below would hold even without a swap.
  ASSERT_NE(leftPlain, rightPlain) << "the two buttons do different things";
  WriteOptionsFile(8, true);
  const std::string rightSwapped = ScreenAfterClick(mbRightButton);
  // The app that set the flag is already destroyed here, yet the flag stays set.
  EXPECT_TRUE(MouseButtonsSwapped);
  EXPECT_EQ(rightSwapped, leftPlain);
  EXPECT_EQ(ScreenAfterClick(mbLeftButton), rightPlain);
}

TEST(MouseButtonSwap, ExchangesOnlyASingleLeftOrRightButton) {
  struct TCase {
    uint8_t held, expected;
  };
  // Left and right change places when exactly one of them is held; with both or neither the mask
  // stays. The middle bit passes through: left plus middle becomes right plus middle.
  const TCase cases[] = {{mbLeftButton, mbRightButton},
                         {mbRightButton, mbLeftButton},
                         {mbLeftButton | mbRightButton, mbLeftButton | mbRightButton},
                         {mbMiddleButton, mbMiddleButton},
                         {mbLeftButton | mbMiddleButton, mbRightButton | mbMiddleButton},
                         {0, 0}};
  // No fixture resets the flag here, so the test sets and clears it itself.
  MouseButtonsSwapped = true;
  for (const TCase& c : cases) {
    TInputEvent in;
    in.kind = TInputKind::Mouse;
    in.mouse.action = TMouseAction::Press;
    in.mouse.buttons = c.held;
    TEvent e;
    ASSERT_TRUE(EventFromInput(in, e));
    // The cast makes a failure print the mask as a number, not as a character.
    EXPECT_EQ(e.mouse.buttons, c.expected) << int(c.held);
  }
  MouseButtonsSwapped = false;
  TInputEvent in;
  in.kind = TInputKind::Mouse;
  in.mouse.buttons = mbLeftButton;
  TEvent e;
  ASSERT_TRUE(EventFromInput(in, e));
  EXPECT_EQ(e.mouse.buttons, mbLeftButton);
}

}  // namespace
}  // namespace quill

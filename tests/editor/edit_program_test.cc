// The editing commands inside the whole program: the mode switches' texts on the status
// line, line drawing from the menu key F7 with its status keys, and the counter typed with
// Ctrl-M.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/editor_app.h"
#include "app/status_line.h"
#include "common/commands.h"
#include "common/options.h"
#include "editor/editor_store_host.h"
#include "editor/text_view.h"
#include "platform/clock.h"
#include "platform/headless_display.h"
#include "storage/text_store.h"
#include "tests/editor/program_test_fixture.h"

namespace quill::testing {
namespace {

class EditProgramTest : public TProgramTest {
 protected:
  void SetUp() override {
    TProgramTest::SetUp();
    std::ofstream(dir + "/a.txt", std::ios::binary) << "abc";
  }
};

TEST_F(EditProgramTest, SwitchTextsAndLineDrawing) {
  TEditorApp app(display, {"a.txt"});
  std::string wrapText, drawKeys, afterDraw;
  THelpContext drawContext = 0;
  display.PushKey(kbCtrlO);
  display.PushKey('W');
  display.PushCheckpoint([&] {
    wrapText = display.Row(24);
    clock.AdvanceTicks(100);  // the message times out
  });
  display.PushKey(kbF7);
  display.PushCheckpoint([&] { drawKeys = display.Row(24); });
  display.PushKey(kbRight);
  display.PushKey(kbAltF7);  // the status line's key: double lines
  display.PushCheckpoint([&] { drawContext = StatusContextOverride; });
  display.PushKey(kbRight);
  display.PushKey(kbF7);
  display.PushCheckpoint([&] { afterDraw = display.Row(24); });
  app.Run();
  EXPECT_NE(wrapText.find("Automatischer Zeilenumbruch eingeschaltet."), std::string::npos)
      << wrapText;
  EXPECT_NE(drawKeys.find("Zeichenmodus \x84ndern"), std::string::npos) << drawKeys;
  EXPECT_EQ(afterDraw.find("Zeichenmodus"), std::string::npos) << afterDraw;
  ASSERT_NE(TTextView::LastActive, nullptr);
  EXPECT_EQ(drawContext, hcLineDrawDouble);
  EXPECT_EQ(TTextView::LastActive->Line(1),
            "\xC4\xCD"
            "c");
  EXPECT_TRUE(EditorState().InsertMode);
  Options() = BuiltInOptions();
  TTextView::LastActive->Store->Modified = false;
}

}  // namespace
}  // namespace quill::testing

// Command enabling in the running program: windows, blocks, the clipboard and the current
// text view decide what the menus offer.
#include <gtest/gtest.h>

#include "app/app_state.h"
#include "app/editor_app.h"
#include "app/update_commands.h"
#include "app_test_util.h"
#include "common/commands.h"
#include "editor/text_view.h"
#include "editor/text_window.h"
#include "platform/headless_display.h"
#include "textui/desktop.h"

namespace quill {
namespace {

class EnablingApp : public ::testing::Test {
 protected:
  TScratchDir dir;
  THeadlessDisplay display{80, 25};
  // The enabled state of commands at this point of the script.
  void Snapshot(std::vector<bool>& out, std::vector<TCommand> commands) {
    display.PushCheckpoint([&out, commands] {
      out.clear();
      for (TCommand c : commands) out.push_back(TView::CommandEnabled(c));
    });
  }
  void Type(const std::string& s) {
    for (char c : s) display.PushKey(static_cast<TKeyCode>(static_cast<uint8_t>(c)));
  }
};

TEST_F(EnablingApp, NoWindowThenTextWindowThenBlock) {
  dir.Write("a.txt", "alpha\nbeta\n");
  std::vector<bool> none, text, block;
  // The block's print command follows the block like the block commands.
  const std::vector<TCommand> cmds = {cmSave,  cmCopyBlock,    cmDeleteBlock, cmTile,
                                      cmPaste, cmArrangeIcons, cmPrintBlock};
  Snapshot(none, cmds);
  display.PushKey(kbF3);
  Type("a.txt");
  display.PushKey(kbEnter);
  Snapshot(text, cmds);
  display.PushKey(kbCtrlK);
  display.PushKey('l');
  Snapshot(block, cmds);
  TEditorApp app(display, {});
  app.Run();
  EXPECT_EQ(none, (std::vector<bool>{false, false, false, false, false, false, false}));
  EXPECT_EQ(text, (std::vector<bool>{true, false, false, true, false, true, false}));
  EXPECT_EQ(block, (std::vector<bool>{true, true, true, true, false, true, true}));
}

TEST_F(EnablingApp, ClipboardWindowInFrontHasNoEditorCommands) {
  dir.Write("a.txt", "alpha\n");
  std::vector<bool> before, clip;
  const std::vector<TCommand> cmds = {cmSave, cmSearchDialog, cmCopyBlock, cmRevert};
  display.PushKey(kbCtrlK);
  display.PushKey('l');
  display.PushKey(kbCtrlIns);  // copy into the clipboard
  Snapshot(before, cmds);
  display.PushCheckpoint(
      [] { Message(TProgram::application, evCommand, cmShowClipboard, nullptr); });
  Snapshot(clip, {cmSave, cmPaste, cmClearClipboard});
  TEditorApp app(display, {"a.txt"});
  app.Run();
  EXPECT_EQ(before, (std::vector<bool>{true, true, true, false}));
  ASSERT_TRUE(app.Clipboard()->GetState(sfVisible));
  EXPECT_EQ(TProgram::deskTop->current, app.Clipboard());
  // The clipboard is a text window, but not one of the texts the editor commands are for.
  EXPECT_EQ(clip[2], true);
}

TEST_F(EnablingApp, RevertOnlyWhileTheModifiedTextIsCurrent) {
  dir.Write("a.txt", "alpha\n");
  dir.Write("b.txt", "beta\n");
  std::vector<bool> modifiedFront, otherFront, backAgain;
  TEditorApp* appPtr = nullptr;
  Type("x");  // b.txt is in front: it becomes modified
  Snapshot(modifiedFront, {cmRevert});
  display.PushKey(kbF6);
  Snapshot(otherFront, {cmRevert});
  display.PushKey(kbF6);
  Snapshot(backAgain, {cmRevert});
  TEditorApp app(display, {"a.txt", "b.txt"});
  appPtr = &app;
  app.Run();
  (void)appPtr;
  EXPECT_EQ(modifiedFront, std::vector<bool>{true});
  EXPECT_EQ(otherFront, std::vector<bool>{false});
  EXPECT_EQ(backAgain, std::vector<bool>{true});
}

TEST_F(EnablingApp, SetStaysWhileAMenuWindowChooses) {
  dir.Write("a.txt", "alpha\n");
  TEditorApp app(display, {"a.txt"});
  TCommandSet before;
  TView::GetCommands(before);
  AppState().menuWindowInUse = true;
  TView::DisableCommand(cmSave);
  UpdateCommands();
  EXPECT_FALSE(TView::CommandEnabled(cmSave));
  AppState().menuWindowInUse = false;
  UpdateCommands();
  EXPECT_TRUE(TView::CommandEnabled(cmSave));
}

}  // namespace
}  // namespace quill

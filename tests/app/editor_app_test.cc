/*
 * Runs the whole editor on an 80 by 25 headless display and checks its windows, command states and
 * screen text. Keys and checkpoints are queued first, and a checkpoint runs when the program's
 * input reaches it, usually to copy the screen. Message boxes of the start-up already consume this
 * queue inside the TEditorApp constructor, so their script must be queued before the application
 * is built. Run takes the rest, and the tests rely on it returning once the script is used up.
 */
#include "app/editor_app.h"

#include <gtest/gtest.h>

#include "app/config_search.h"
#include "app/ctrl_break.h"
#include "app/file_opening.h"
#include "app_test_util.h"
#include "common/commands.h"
#include "common/help_contexts.h"
#include "editor/text_windows.h"
#include "platform/headless_display.h"
#include "textui/desktop.h"
#include "textui/help_file.h"
#include "textui/window.h"

namespace quill {
namespace {

// Returns the text windows except the clipboard, in desktop order, which is front to back. It
// reads the static deskTop, so an application must be alive when it is called. The cast yields
// null for views that are not windows, and that is tested before the window is asked for its kind.
std::vector<TWindow*> FileWindows() {
  std::vector<TWindow*> out;
  for (TView* v : TProgram::deskTop->SubViews()) {
    auto* w = dynamic_cast<TWindow*>(v);
    if (w && TextWindowKind().isTextWindow(w) && !TextWindowKind().isClipboard(w)) out.push_back(w);
  }
  return out;
}

// The application is a local of each test body, so it is destroyed before the display and the
// scratch directory it works with.
class EditorAppTest : public ::testing::Test {
 protected:
  // ConfigFiles is shared by the whole process; without the reset, names and write-back flags
  // would leak into the next test.
  void TearDown() override { ConfigFiles() = TConfigFiles(); }
  TScratchDir dir;
  THeadlessDisplay display{80, 25};
  std::vector<std::string> boxTexts;
  // Records the screen of every message box the start-up shows.
  void CaptureBoxes(int n) {
    // Each round first copies the screen while the box is open, then sends Enter to close it, so n
    // boxes leave n texts in boxTexts.
    for (int i = 0; i < n; ++i) {
      display.PushCheckpoint([this] { boxTexts.push_back(display.Text()); });
      display.PushKey(kbEnter);
    }
  }
};

TEST_F(EditorAppTest, EmptyStartShowsMenuBarAndDesktopStatusKeys) {
  TEditorApp app(display, {});
  app.Run();
  EXPECT_EQ(app.StartupExitCode(), 0);
  std::string top = display.Row(0);
  EXPECT_EQ(top.substr(0, 40), "  Datei  Bearbeiten  Suchen  Entwicklung");
  std::string bottom = display.Row(24);
  // The umlaut is one byte in the screen's character set, so 48 counts columns as well as bytes.
  // The literal is split after \x99 because the following "ff" would otherwise be read as more hex
  // digits.
  EXPECT_EQ(bottom.substr(0, 48),
            " F1 Hilfe  Alt-X Ende  F3 Datei \x99"
            "ffnen  Umschalt");
  EXPECT_TRUE(FileWindows().empty());
  // The clipboard window exists, hidden.
  ASSERT_NE(app.Clipboard(), nullptr);
  EXPECT_FALSE(app.Clipboard()->GetState(sfVisible));
  EXPECT_FALSE(TView::CommandEnabled(cmSave));
  EXPECT_FALSE(TView::CommandEnabled(cmCopyBlock));
  EXPECT_FALSE(TView::CommandEnabled(cmPaste));
  EXPECT_TRUE(BreakArmed);
  EXPECT_FALSE(BreakRequest);
  EXPECT_FALSE(IdleBusy);
  EXPECT_FALSE(LoadingFiles);
  EXPECT_EQ(TProgram::deskTop->helpCtx, hcDesktop);
  // Desktop between menu bar and status line.
  EXPECT_EQ(TProgram::deskTop->GetBounds().a.y, 1);
  // The lower bound is exclusive: the desktop covers rows 1 to 23, leaving row 0 to the menu bar
  // and row 24 to the status line.
  EXPECT_EQ(TProgram::deskTop->GetBounds().b.y, 24);
}

TEST_F(EditorAppTest, TwoFilesOpenTwoNumberedWindows) {
  dir.Write("a.txt", "alpha\n");
  dir.Write("b.txt", "beta\n");
  TEditorApp app(display, {"a.txt", "b.txt"});
  auto windows = FileWindows();
  ASSERT_EQ(windows.size(), 2u);
  // Front first: b.txt was opened last, one column right and one line below a.txt.
  EXPECT_EQ(windows[0]->number, 2);
  EXPECT_EQ(windows[1]->number, 1);
  // Window bounds are relative to the desktop, which is 23 rows high. Only the upper left corner
  // moves from window to window; the lower right one stays at 80, 23.
  EXPECT_EQ(windows[1]->GetBounds().a.x, 0);
  EXPECT_EQ(windows[1]->GetBounds().a.y, 0);
  EXPECT_EQ(windows[0]->GetBounds().a.x, 1);
  EXPECT_EQ(windows[0]->GetBounds().a.y, 1);
  EXPECT_EQ(windows[0]->GetBounds().b.x, 80);
  EXPECT_EQ(windows[0]->GetBounds().b.y, 23);
  EXPECT_TRUE(TView::CommandEnabled(cmSave));
  // Each window's icon is on the desktop too, and so is the clipboard's.
  for (TWindow* w : windows) {
    ASSERT_NE(w->icon, nullptr);
    EXPECT_EQ(w->icon->owner, TProgram::deskTop);
  }
  ASSERT_NE(app.Clipboard()->icon, nullptr);
  EXPECT_EQ(app.Clipboard()->icon->owner, TProgram::deskTop);
}

TEST_F(EditorAppTest, NewWindowsCascadeUntilTooSmall) {
  for (int i = 0; i < 20; ++i)
    dir.Write("f" + std::string(1, static_cast<char>('a' + i)) + ".c", "x");
  TEditorApp app(display, {"*.c"});
  auto windows = FileWindows();
  ASSERT_EQ(windows.size(), 20u);
  // Front to back: the window opened last is in front. Heights shrink by one per window
  // from 23; once below 6 lines the next window covers the whole desktop again.
  std::vector<TRect> opened;
  // FileWindows lists the front window first, so walking it backwards gives the order of opening.
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) opened.push_back((*it)->GetBounds());
  // Window i starts at row i and is 23 - i lines high. Window 17 still has 6 lines; window 18
  // would have 5, so it starts again at the top with the full height, and window 19 follows one
  // row lower.
  for (int i = 0; i <= 17; ++i) {
    EXPECT_EQ(opened[i].a.x, i) << i;
    EXPECT_EQ(opened[i].a.y, i) << i;
  }
  EXPECT_EQ(opened[18].a.y, 0);
  EXPECT_EQ(opened[18].b.y, 23);
  EXPECT_EQ(opened[19].a.y, 1);
}

TEST_F(EditorAppTest, MaskWithoutMatchesIsReported) {
  CaptureBoxes(1);
  TEditorApp app(display, {"*.xyz"});
  // Run has not been called yet, so this also shows that the box is opened and closed within the
  // constructor.
  ASSERT_EQ(boxTexts.size(), 1u);
  EXPECT_NE(boxTexts[0].find("\xAE*.xyz\xAF: Keine passenden"), std::string::npos) << boxTexts[0];
  EXPECT_NE(boxTexts[0].find("Fehler"), std::string::npos);
  EXPECT_TRUE(FileWindows().empty());
}

TEST_F(EditorAppTest, NoReportSwitchSilencesMasks) {
  // No Enter is queued, since no box is expected. A box would reach this checkpoint inside the
  // constructor and fill boxTexts too early.
  display.PushCheckpoint([this] { boxTexts.push_back(display.Text()); });
  TEditorApp app(display, {"-N", "*.xyz"});
  // The first checkpoint is reached only by the main loop, not by a box.
  EXPECT_TRUE(boxTexts.empty());
  app.Run();
  ASSERT_EQ(boxTexts.size(), 1u);
  EXPECT_EQ(boxTexts[0].find("Keine passenden"), std::string::npos);
}

TEST_F(EditorAppTest, NamedMissingConfigFileIsReported) {
  CaptureBoxes(1);
  TEditorApp app(display, {"-Ogone"});
  ASSERT_EQ(boxTexts.size(), 1u);
  // The box wraps the sentence after "existiert", so the expected text ends with the padding and
  // the frame character instead of the next word.
  EXPECT_NE(boxTexts[0].find("Die Optionendatei gone existiert    \xBA"), std::string::npos)
      << boxTexts[0];
  // After the failed search the name falls back to the built-in one in the user's directory, but
  // it is not marked for writing back.
  EXPECT_EQ(ConfigFiles().Name(TConfigKind::Options), UserConfigDirectory() + "QUILL.ED");
  EXPECT_FALSE(ConfigFiles().WriteBack(TConfigKind::Options));
}

TEST_F(EditorAppTest, BareOptionsSwitchReadsNothingSilently) {
  display.PushCheckpoint([this] { boxTexts.push_back(display.Text()); });
  TEditorApp app(display, {"-Oa", "-O"});
  app.Run();
  ASSERT_EQ(boxTexts.size(), 1u);
  EXPECT_EQ(boxTexts[0].find("existiert nicht"), std::string::npos);
  EXPECT_FALSE(ConfigFiles().WriteBack(TConfigKind::Options));
}

TEST_F(EditorAppTest, NewNameOpensEmptyText) {
  TEditorApp app(display, {"neu.txt"});
  auto windows = FileWindows();
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(windows[0]->title, "neu.txt");
}

TEST_F(EditorAppTest, LeadingDotMaskAndHiddenFile) {
  dir.Write("x.pas", "");
  dir.Write("Y.PAS", "");
  dir.Write(".profile", "");
  // ".PAS" acts as a mask and brings in x.pas and Y.PAS regardless of case, while ".profile" opens
  // as a single file: 2 + 1 = 3 windows, with the last one named in front.
  TEditorApp app(display, {".PAS", ".profile"});
  auto windows = FileWindows();
  ASSERT_EQ(windows.size(), 3u);
  EXPECT_EQ(windows[0]->title, ".profile");
}

TEST_F(EditorAppTest, BadCursorSwitchIsReported) {
  dir.Write("a.txt", "x\n");
  CaptureBoxes(1);
  TEditorApp app(display, {"a.txt", "-Z99999"});
  ASSERT_EQ(boxTexts.size(), 1u);
  EXPECT_NE(boxTexts[0].find("Die Cursorzeile (99999) ist    "), std::string::npos) << boxTexts[0];
}

TEST_F(EditorAppTest, AltXEndsTheProgram) {
  display.PushKey(kbAltX);
  display.PushKey(0x1E61);
  TEditorApp app(display, {});
  app.Run();
  // The key after Alt-X was never read: the loop ended.
  EXPECT_TRUE(display.InputPending());
}

TEST_F(EditorAppTest, F10OpensFileMenuAndEscClosesIt) {
  std::string open, closed;
  display.PushKey(kbF10);
  display.PushKey(kbDown);
  // The captures sit between the keys, so one sees the open menu and the other the screen after
  // both Esc keys. They write to locals of this test, which must live until Run returns.
  display.PushCheckpoint([&] { open = display.Text(); });
  display.PushKey(kbEsc);
  display.PushKey(kbEsc);
  display.PushCheckpoint([&] { closed = display.Text(); });
  TEditorApp app(display, {});
  app.Run();
  EXPECT_NE(open.find("\x99~f~fnen") == std::string::npos ? open.find("\x99"
                                                                      "ffnen...")
                                                          : 0,
            std::string::npos)
      << open;
  EXPECT_NE(open.find("Beenden"), std::string::npos);
  EXPECT_EQ(closed.find("Beenden"), std::string::npos);
}

}  // namespace
}  // namespace quill

namespace quill {
namespace {

TEST(EditorAppHelp, MissingHelpFileTurnsContextHelpOff) {
  TScratchDir dir;
  THeadlessDisplay display{80, 25};
  std::string box;
  display.PushCheckpoint([&] { box = display.Text(); });
  display.PushKey(kbEnter);
  // The path is static and outlives this test. It is put back after the inner block has destroyed
  // the application, because the next test needs the real help file.
  std::string saved = TEditorApp::helpFilePath;
  TEditorApp::helpFilePath = dir.path() + "/NONE.HLP";
  {
    TEditorApp app(display, {});
    EXPECT_EQ(app.HelpFile(), nullptr);
  }
  TEditorApp::helpFilePath = saved;
  EXPECT_NE(box.find("Konnte Hilfedatei nicht \x94"
                     "ffnen."),
            std::string::npos)
      << box;
  EXPECT_NE(box.find("Kontextsensitive Hilfe"), std::string::npos);
}

TEST(EditorAppHelp, HelpFileBesideTheProgramIsOpened) {
  TScratchDir dir;
  THeadlessDisplay display{80, 25};
  TEditorApp app(display, {});
  ASSERT_NE(app.HelpFile(), nullptr);
  EXPECT_TRUE(app.HelpFile()->Ok());
}

}  // namespace
}  // namespace quill

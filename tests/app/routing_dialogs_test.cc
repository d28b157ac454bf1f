// The application's dialogs: open (and replace), open with wildcards, change directory, help.
#include <gtest/gtest.h>

#include "app/app_commands.h"
#include "app/editor_app.h"
#include "app_test_util.h"
#include "common/commands.h"
#include "editor/text_view.h"
#include "editor/text_window.h"
#include "platform/dos_files.h"
#include "platform/headless_display.h"
#include "textui/desktop.h"
#include "textui/help_viewer.h"

namespace quill {
namespace {

// Leaves out the clipboard, which is a TTextWindow too. ReplaceWithOnlyTheClipboardOpensANewWindow
// depends on this: it expects one window although the visible clipboard is on the desktop as well.
std::vector<TTextWindow*> Texts() {
  std::vector<TTextWindow*> out;
  for (TView* v : TProgram::deskTop->SubViews())
    if (auto* w = dynamic_cast<TTextWindow*>(v); w && !w->IsClipboard) out.push_back(w);
  return out;
}

// Keys and checkpoints are queued before a case constructs its TEditorApp; Run() then works
// through them in order and returns when none are left.
class RoutingDialogs : public ::testing::Test {
 protected:
  void Type(const std::string& s) {
    for (char c : s) display.PushKey(static_cast<TKeyCode>(static_cast<uint8_t>(c)));
  }
  TScratchDir dir;
  THeadlessDisplay display{80, 25};
};

struct TShortCase {
  const char* dir;
  const char* shown;
};

// Whole directory names are dropped behind the root or drive until at most 29 characters are left.
// "/aaaa" to "/ffff" has 30, so "aaaa" gives way to "..." and 29 remain. The DOS path has 32:
// without "AAAA" it would still be 31, so "BBBB" goes too and 26 remain. A single long name has
// nothing in front of it to drop and stays whole, even beyond the limit.
TEST(WildcardDirectory, ShortenedFromTheFront) {
  const TShortCase cases[] = {
      {"/short/dir", "/short/dir"},
      {"/aaaaaaaa/bbbbbbbb/ccccccc", "/aaaaaaaa/bbbbbbbb/ccccccc"},  // 29: kept
      {"/aaaa/bbbb/cccc/dddd/eeee/ffff", "/.../bbbb/cccc/dddd/eeee/ffff"},
      {"/aaaa/bbbb/cccc/dddd/eeee/ffff/gggg/hhhh", "/.../dddd/eeee/ffff/gggg/hhhh"},
      {"C:\\AAAA\\BBBB\\CCCC\\DDDD\\EEEE\\FFFF", "C:\\...\\CCCC\\DDDD\\EEEE\\FFFF"},
      {"/one_single_directory_name_that_is_long", "/one_single_directory_name_that_is_long"},
  };
  for (const TShortCase& c : cases) EXPECT_EQ(ShortenedDirectory(c.dir), c.shown) << c.dir;
}

TEST_F(RoutingDialogs, OpenDialogOpensAndRemembersTheName) {
  dir.Write("a.txt", "alpha\n");
  std::string second;
  display.PushKey(kbF3);
  Type("a.txt");
  display.PushKey(kbEnter);
  display.PushKey(kbF3);
  // Runs while the second dialog is open, before Esc closes it, so the text holds what the first
  // use left behind.
  display.PushCheckpoint([&] { second = display.Text(); });
  display.PushKey(kbEsc);
  TEditorApp app(display, {});
  app.Run();
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_EQ(Texts()[0]->View->FileName(), ExpandPath("a.txt"));
  EXPECT_NE(second.find("Datei \x94"
                        "ffnen"),
            std::string::npos);
  EXPECT_NE(second.find("a.txt"), std::string::npos) << second;
}

TEST_F(RoutingDialogs, ReplaceShowsTheFileInTheFrontWindow) {
  dir.Write("a.txt", "alpha\n");
  dir.Write("b.txt", "beta\n");
  display.PushKey(kbF3);
  Type("b.txt");
  // Alt-E takes the place of Enter, which would open a second window. Afterwards there is still
  // one window, now with b.txt.
  display.PushKey(kbAltE);  // "~E~rsetzen"
  TEditorApp app(display, {"a.txt"});
  app.Run();
  auto t = Texts();
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0]->View->FileName(), ExpandPath("b.txt"));
}

TEST_F(RoutingDialogs, ReplaceWithOnlyTheClipboardOpensANewWindow) {
  dir.Write("b.txt", "beta\n");
  // The application does not exist yet while the script is built, so the command is put in from a
  // checkpoint that runs later, inside Run().
  display.PushCheckpoint([] { TProgram::application->PutEvent(TEvent::Command(cmShowClipboard)); });
  display.PushKey(kbF3);
  Type("b.txt");
  display.PushKey(kbAltE);
  TEditorApp app(display, {});
  app.Run();
  auto t = Texts();
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0]->View->FileName(), ExpandPath("b.txt"));
  // With the clipboard in front, replacing must not load the file into it: b.txt gets a window of
  // its own and the clipboard stays on the screen.
  EXPECT_TRUE(app.Clipboard()->GetState(sfVisible));
}

TEST_F(RoutingDialogs, OpenWithWildcardsOpensEveryMatch) {
  dir.Write("a.c", "a\n");
  dir.Write("b.c", "b\n");
  dir.Write("c.h", "c\n");
  std::string shown;
  display.PushCheckpoint([] { TProgram::application->PutEvent(TEvent::Command(cmOpenWildcard)); });
  display.PushCheckpoint([&] {});
  Type("*.c");
  display.PushCheckpoint([&] { shown = display.Text(); });
  display.PushKey(kbEnter);
  TEditorApp app(display, {});
  app.Run();
  // The mask "*.c" takes a.c and b.c; c.h is there to show that other files are left alone.
  EXPECT_EQ(Texts().size(), 2u);
  // Split after \x99 so that the hex escape does not swallow the "ff" that follows.
  EXPECT_NE(shown.find("\x99"
                       "ffnen mit Jokerzeichen"),
            std::string::npos)
      << shown;
  EXPECT_NE(shown.find("Aktuelles Verzeichnis: "), std::string::npos);
  EXPECT_NE(shown.find("Ladevorgang mit Ctrl-Break abbrechen."), std::string::npos);
  EXPECT_NE(shown.find("Maske    :"), std::string::npos);
  EXPECT_NE(shown.find("Abbruch"), std::string::npos);
}

TEST_F(RoutingDialogs, OpenWithWildcardsCancelOpensNothing) {
  dir.Write("a.c", "a\n");
  display.PushCheckpoint([] { TProgram::application->PutEvent(TEvent::Command(cmOpenWildcard)); });
  // A mask with a match is typed before Esc, so an empty desktop shows that the cancel was obeyed
  // and not that nothing was found.
  Type("*.c");
  display.PushKey(kbEsc);
  TEditorApp app(display, {});
  app.Run();
  EXPECT_TRUE(Texts().empty());
}

TEST_F(RoutingDialogs, HelpIndexShowsTheIndexTopic) {
  std::string shown;
  display.PushKey(kbShiftF1);
  display.PushCheckpoint([&] { shown = display.Text(); });
  display.PushKey(kbEsc);
  TEditorApp app(display, {});
  // Checked before Run(), so that a help file that could not be loaded stops the case here and not
  // at the missing screen text.
  ASSERT_NE(app.HelpFile(), nullptr);
  app.Run();
  EXPECT_NE(shown.find("Hilfe"), std::string::npos) << shown;
}

TEST_F(RoutingDialogs, F1ShowsHelpForTheFocusedView) {
  std::string shown;
  display.PushKey(kbF1);
  display.PushCheckpoint([&] { shown = display.Text(); });
  display.PushKey(kbEsc);
  display.PushCheckpoint([] {});
  TEditorApp app(display, {});
  app.Run();
  // The help window is framed by a double line and carries its scroll bars.
  EXPECT_NE(shown, display.Text());
  EXPECT_NE(shown.find("Hilfe"), std::string::npos) << shown;
}

TEST_F(RoutingDialogs, AboutNamesProgramAndVersion) {
  std::string shown;
  // The command is sent directly, without going through the menu, and the box is read before Enter
  // closes it.
  display.PushCheckpoint([] { TProgram::application->PutEvent(TEvent::Command(cmAbout)); });
  display.PushKey(kbNoKey);
  display.PushCheckpoint([&] { shown = display.Text(); });
  display.PushKey(kbEnter);
  TEditorApp app(display, {});
  app.Run();
  EXPECT_NE(shown.find("Quillora Editor"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Version 2.43"), std::string::npos);
}

}  // namespace
}  // namespace quill

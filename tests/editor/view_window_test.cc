// Text windows: titles and twins, the close question, the closed-window store, icons.
#include <gtest/gtest.h>

#include "common/commands.h"
#include "editor/closed_window.h"
#include "editor/window_icon.h"
#include "view_test_fixture.h"

namespace quill::testing {
namespace {

// Drives real text windows on the headless desktop through commands and scripted keys, then checks
// titles, numbers, stores and screen contents. Windows on the same file share one text store, so
// twin numbers and the close question depend on how many are open. A closed window goes into a
// single slot from which it can be restored once. Checkpoints and keys must be queued before Run,
// in the order in which the program is to meet them.
void CloseWindow(TWindow* w) {
  Message(w, evCommand, cmClose, nullptr);
}

// Compares addresses only and does not look into v, so it can be asked about a window after it was
// closed.
bool OnDesktop(const TView* v) {
  for (TView* s : TProgram::deskTop->SubViews())
    if (s == v) return true;
  return false;
}

// Twin numbers follow the windows still open. Closing number 1 of three moves 2 and 3 down to 1
// and 2, and the last one left loses its suffix. The shared store's RefCount falls from 3 to 1
// along with them.
TEST_F(ViewTest, TwinTitlesAndRenumbering) {
  WriteFile("a.txt", "text");
  TTextWindow* first = Open("a.txt");
  EXPECT_EQ(first->ShortTitle, "a.txt");
  TTextWindow* second = Open("a.txt");
  TTextWindow* third = Open("a.txt");
  Run();
  EXPECT_EQ(first->View->Store, second->View->Store);
  EXPECT_EQ(first->View->Store->RefCount, 3);
  EXPECT_EQ(first->ShortTitle, "a.txt:1");
  EXPECT_EQ(second->ShortTitle, "a.txt:2");
  EXPECT_EQ(third->ShortTitle, "a.txt:3");
  EXPECT_NE(app.Row(1).find(" a.txt:3 "), std::string::npos);
  CloseWindow(first);
  Run();
  EXPECT_EQ(second->ShortTitle, "a.txt:1");
  EXPECT_EQ(third->ShortTitle, "a.txt:2");
  CloseWindow(third);
  Run();
  EXPECT_EQ(second->ShortTitle, "a.txt");
  EXPECT_EQ(second->IconTitle(), "a.txt");
  EXPECT_EQ(second->View->Store->RefCount, 1);
}

TEST_F(ViewTest, WindowNumbersAreTheSmallestFree) {
  WriteFile("a.txt", "a");
  WriteFile("b.txt", "b");
  TTextWindow* a = Open("a.txt");
  TTextWindow* b = Open("b.txt");
  EXPECT_EQ(a->number, 1);
  EXPECT_EQ(b->number, 2);
  // Number 2 is still in use by b, so the next window fills the gap at 1 instead of taking 3.
  CloseWindow(a);
  TTextWindow* c = Open("a.txt");
  EXPECT_EQ(c->number, 1);
}

TEST_F(ViewTest, TitleShowsSubdirectoriesAndShortens) {
  std::filesystem::create_directories(dir + "/sub/tief");
  WriteFile("sub/tief/datei.c", "x");
  TTextWindow* w = Open("sub/tief/datei.c");
  EXPECT_EQ(w->ShortTitle, "sub/tief/datei.c");
  // Second window on this file, hence twin number 2. With 15 columns for the name,
  // .../tief/datei.c needs 16 and is too long, so the 11 characters of .../datei.c are used.
  TTextWindow* narrow = Open("sub/tief/datei.c", TRect(0, 0, 30, 10));
  EXPECT_EQ(narrow->ShortTitle, ".../datei.c:2");  // 15 columns for the name
  // A frame with less room cuts the name, never the twin number.
  EXPECT_EQ(narrow->GetTitle(13), ".../datei.c:2");
  // The suffix :2 takes two of the 11 columns and leaves nine, exactly .../datei.
  EXPECT_EQ(narrow->GetTitle(11), ".../datei:2");
}

TEST_F(ViewTest, ClosingAModifiedWindowAsks) {
  WriteFile("a.txt", "alt");
  TTextWindow* w = Open("a.txt");
  w->View->Store->ReplaceLine(0, "neu");
  std::string question;
  // CloseWindow does not return until the question is answered, so it runs inside a checkpoint.
  // The next checkpoint reads the screen while the box is open, and the key queued after it
  // answers.
  app.Checkpoint([&] { CloseWindow(w); });
  app.Checkpoint([&] {
    for (int y = 0; y < 25; ++y) question += app.Row(y) + "\n";
  });
  app.Key(kbEsc);
  Run();
  EXPECT_NE(question.find("a.txt wurde ver\x84ndert. Speichern?"), std::string::npos) << question;
  EXPECT_TRUE(OnDesktop(w));  // Cancel keeps it
  // The cancelled close left the text modified, so the question comes again. This time it is
  // declined and the file on disk keeps its old content.
  app.Checkpoint([&] { CloseWindow(w); });
  app.Key('n');
  Run();
  EXPECT_FALSE(OnDesktop(w));
  EXPECT_EQ(ReadFile("a.txt"), "alt");
}

TEST_F(ViewTest, ClosingSavesWhenAsked) {
  WriteFile("a.txt", "alt");
  Options().Env.Backup = false;
  TTextWindow* w = Open("a.txt");
  w->View->Store->ReplaceLine(0, "neu");
  app.Checkpoint([&] { CloseWindow(w); });
  // The key j answers yes, which writes the changed line to disk before the window goes.
  app.Key('j');
  Run();
  EXPECT_FALSE(OnDesktop(w));
  EXPECT_EQ(ReadFile("a.txt"), "neu");
}

TEST_F(ViewTest, OnlyTheLastTwinAsks) {
  WriteFile("a.txt", "alt");
  TTextWindow* one = Open("a.txt");
  TTextWindow* two = Open("a.txt");
  one->View->Store->ReplaceLine(0, "neu");
  CloseWindow(one);  // no question: the text stays open in the twin
  EXPECT_FALSE(OnDesktop(one));
  bool asked = false;
  // The change made through the first window lives in the shared store. Closing the second window
  // would lose it, so now the question must appear.
  app.Checkpoint([&] { CloseWindow(two); });
  app.Checkpoint([&] {
    asked = app.Text(0, 0, 80).size() > 0 && [&] {
      for (int y = 0; y < 25; ++y)
        if (app.Row(y).find("Speichern?") != std::string::npos) return true;
      return false;
    }();
  });
  app.Key(kbEsc);
  Run();
  EXPECT_TRUE(asked);
  EXPECT_TRUE(OnDesktop(two));
}

TEST_F(ViewTest, UndoCloseRestoresTheWindowWhereItWas) {
  WriteFile("a.txt", Numbered(40));
  TTextWindow* w = Open("a.txt", TRect(5, 3, 60, 20));
  Keys({kbDown, kbDown, kbDown, kbRight, kbRight});
  Run();
  CloseWindow(w);
  ASSERT_TRUE(HasClosedWindow());
  // Reading takes the window out of the slot, so the slot is empty before the window is even
  // inserted.
  TTextWindow* back = ReadClosedWindow();
  ASSERT_NE(back, nullptr);
  EXPECT_FALSE(HasClosedWindow());
  InsertRestoredWindow(back);
  Run();
  EXPECT_EQ(back->GetBounds(), TRect(5, 3, 60, 20));
  EXPECT_EQ(back->View->CurLine, 4);
  EXPECT_EQ(back->View->CurCol, 3);
  EXPECT_EQ(back->ShortTitle, "a.txt");
  ASSERT_NE(back->icon, nullptr);
  EXPECT_TRUE(OnDesktop(back->icon));
  // The window's top is desktop row 3. The desktop starts at screen row 1 and the frame takes one
  // more, so text begins at row 5; the left frame moves it from column 5 to 6.
  EXPECT_EQ(app.Text(6, 5, 8), "Zeile 1 ");
  // Only the last closed window is kept.
  EXPECT_EQ(ReadClosedWindow(), nullptr);
}

// The clipboard window has number 0 while hidden and takes a free number only when shown. Closing
// hides it and gives the number back, but the view stays on the desktop.
TEST_F(ViewTest, TheClipboardWindowIsOnlyHidden) {
  auto* clip = new TTextWindow(TProgram::deskTop->GetExtent(), "", true);
  InsertTextWindow(clip);
  EXPECT_EQ(clip->ShortTitle, "Zwischenablage");
  EXPECT_EQ(clip->number, 0);
  clip->ShowClipboard();
  EXPECT_EQ(clip->number, 1);
  CloseWindow(clip);
  EXPECT_TRUE(OnDesktop(clip));
  EXPECT_FALSE(clip->state & sfVisible);
  EXPECT_EQ(clip->number, 0);
}

TEST_F(ViewTest, IconsMinimiseRestoreAndArrange) {
  WriteFile("a.txt", "Inhalt");
  TTextWindow* w = Open("a.txt", TRect(10, 5, 70, 20));
  ASSERT_NE(w->Icon(), nullptr);
  TWindowIcon* icon = w->Icon();
  EXPECT_TRUE(w->flags & wfMinimize);
  EXPECT_FALSE(icon->state & sfVisible);
  Message(w, evCommand, cmMinimize, nullptr);
  Run();
  EXPECT_TRUE(w->state & sfMinimized);
  EXPECT_FALSE(w->state & sfVisible);
  EXPECT_TRUE(icon->state & sfVisible);
  EXPECT_EQ(icon->GetBounds(), TRect(3, 3, 16, 6));  // window 1: rows 3..5
  // The icon is 13 columns wide, which leaves 11 inside its frame. Its desktop row 3 becomes
  // screen row 5 after the desktop's offset and the frame.
  EXPECT_EQ(app.Text(4, 5, 11), " a.txt     ");
  // Enter on the icon restores the window.
  Keys({kbEnter});
  Run();
  EXPECT_FALSE(w->state & sfMinimized);
  EXPECT_TRUE(w->state & sfVisible);
  EXPECT_FALSE(icon->state & sfVisible);
  // Alt-1 restores through the icon; "Symbole ordnen" moves it home.
  Message(w, evCommand, cmMinimize, nullptr);
  // Moved away first, so that arranging has something to put back.
  icon->MoveTo(40, 10);
  Message(TProgram::deskTop, evBroadcast, cmArrangeIcon, nullptr);
  EXPECT_EQ(icon->GetBounds(), TRect(3, 3, 16, 6));
  Keys({kbAlt1});
  Run();
  EXPECT_TRUE(w->state & sfVisible);
  EXPECT_FALSE(icon->state & sfVisible);
  // Closing through the icon closes the window.
  Message(w, evCommand, cmMinimize, nullptr);
  // The command goes to the icon, yet it is the window that must leave the desktop.
  Message(icon, evCommand, cmClose, nullptr);
  EXPECT_FALSE(OnDesktop(w));
}

// Home rows are two apart: number 2 starts at 3 + 2 * 1 = 5 and number 9 at 3 + 2 * 8 = 19. Number
// 0 comes after 9, at row 21. The width is the title plus four, but at least 13, so the 14
// characters of langername.txt give 18.
TEST_F(ViewTest, IconBoundsFollowTheTitle) {
  EXPECT_EQ(TWindowIcon::HomeBounds("kurz", 2), TRect(3, 5, 16, 8));
  EXPECT_EQ(TWindowIcon::HomeBounds("langername.txt", 9), TRect(3, 19, 21, 22));
  EXPECT_EQ(TWindowIcon::HomeBounds("x", 0), TRect(3, 21, 16, 24));
}

}  // namespace
}  // namespace quill::testing

namespace quill::testing {
namespace {

TEST_F(ViewTest, UndoCloseOfATwinJoinsTheOpenText) {
  WriteFile("a.txt", "x");
  TTextWindow* one = Open("a.txt", TRect(0, 0, 40, 20));
  TTextWindow* two = Open("a.txt", TRect(40, 0, 80, 20));
  EXPECT_EQ(two->ShortTitle, "a.txt:2");
  Message(two, evCommand, cmClose, nullptr);
  EXPECT_EQ(one->ShortTitle, "a.txt");
  // Restoring joins the store that is still open instead of loading a second copy, so both windows
  // get twin numbers again. The restored window becomes the current one.
  ASSERT_TRUE(UndoCloseWindow());
  auto* back = dynamic_cast<TTextWindow*>(TProgram::deskTop->current);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->View->Store, one->View->Store);
  EXPECT_EQ(back->GetBounds(), TRect(40, 0, 80, 20));
  EXPECT_EQ(back->ShortTitle, "a.txt:2");
  EXPECT_EQ(one->ShortTitle, "a.txt:1");
  EXPECT_FALSE(UndoCloseWindow());
}

TEST_F(ViewTest, UndoCloseCommandReachesTheFrontTextWindow) {
  WriteFile("a.txt", "a");
  WriteFile("b.txt", "b");
  Open("a.txt");
  TTextWindow* b = Open("b.txt", TRect(3, 3, 40, 12));
  Message(b, evCommand, cmClose, nullptr);
  // Sent to the desktop instead of calling UndoCloseWindow directly. With b closed, a.txt is the
  // text window left to receive the command.
  Message(TProgram::deskTop, evCommand, cmUndoClose, nullptr);
  auto* back = dynamic_cast<TTextWindow*>(TProgram::deskTop->current);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->View->FileName(), dir + "/b.txt");
  EXPECT_EQ(back->GetBounds(), TRect(3, 3, 40, 12));
}

TEST_F(ViewTest, ZoomThroughTheIcon) {
  WriteFile("a.txt", "x");
  TTextWindow* w = Open("a.txt", TRect(10, 5, 50, 15));
  Message(w, evCommand, cmMinimize, nullptr);
  TWindowIcon* icon = w->Icon();
  // From the menu (no info): the window is zoomed, then restored.
  Message(icon, evCommand, cmZoom, nullptr);
  EXPECT_TRUE(w->state & sfVisible);
  EXPECT_TRUE(w->IsZoomed());
  // From the icon's own frame: only restored.
  w->Zoom();
  Message(w, evCommand, cmMinimize, nullptr);
  Message(icon, evCommand, cmZoom, icon);
  EXPECT_TRUE(w->state & sfVisible);
  EXPECT_FALSE(w->IsZoomed());
}

TEST_F(ViewTest, ShownClipboardTakesTheNumberOfItsVisibleIcon) {
  WriteFile("a.txt", "x");
  auto* clip = new TTextWindow(TProgram::deskTop->GetExtent(), "", true);
  InsertTextWindow(clip);
  clip->ShowClipboard();
  EXPECT_EQ(clip->number, 1);
  Message(clip, evCommand, cmMinimize, nullptr);
  // The visible icon keeps number 1 occupied although the window itself is hidden.
  EXPECT_TRUE(clip->Icon()->state & sfVisible);
  TTextWindow* a = Open("a.txt");
  EXPECT_EQ(a->number, 2);  // 1 stays with the icon
  clip->ShowClipboard();
  EXPECT_EQ(clip->number, 1);
  EXPECT_FALSE(clip->Icon()->state & sfVisible);
}

TEST_F(ViewTest, AnUnreadableNameOpensNoWindow) {
  // A directory under the requested name makes reading it as a text fail.
  std::filesystem::create_directories(dir + "/verzeichnis");
  std::string shown;
  TTextWindow* w = nullptr;
  // The constructor itself shows the error box and waits for it, so it too has to run inside a
  // checkpoint.
  app.Checkpoint([&] { w = new TTextWindow(TProgram::deskTop->GetExtent(), "verzeichnis"); });
  app.Checkpoint([&] {
    for (int y = 0; y < 25; ++y) shown += app.Row(y);
  });
  app.Key(kbEnter);
  Run();
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->Valid(cmValid));
  // The box breaks the long name over its lines.
  EXPECT_NE(shown.find("Fehler beim \x99"
                       "ffnen von"),
            std::string::npos)
      << shown;
  EXPECT_NE(shown.find("verzeichnis!"), std::string::npos) << shown;
  // The window was not inserted into the desktop, so the test still owns it.
  delete w;
}

}  // namespace
}  // namespace quill::testing

namespace quill::testing {
namespace {

TEST_F(ViewTest, LongNamesOpenButAreNotKeptInFixedFields) {
  // The two directory names and the slash make 101 characters, and /datei.txt adds ten more, even
  // before the test directory is put in front.
  const std::string deep = std::string(60, 'd') + "/" + std::string(40, 'e');
  std::filesystem::create_directories(dir + "/" + deep);
  WriteFile(deep + "/datei.txt", "Inhalt");
  TTextWindow* w = Open(deep + "/datei.txt");
  ASSERT_TRUE(w->Valid(cmValid));
  EXPECT_EQ(w->View->FileName(), dir + "/" + deep + "/datei.txt");
  EXPECT_EQ(w->View->Line(1), "Inhalt");
  Message(w, evCommand, cmClose, nullptr);
  EXPECT_FALSE(HasClosedWindow());  // the name does not fit the stored form
}

}  // namespace
}  // namespace quill::testing

// "Fensterliste": every window with its number and title, numbered ones first; the dialog
// brings the chosen window to the front (out of its icon) or closes it.
#include "lists/window_list.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/commands.h"
#include "common/status_context.h"
#include "editor/clipboard.h"
#include "lists/list_dialog.h"
#include "platform/dos_files.h"
#include "storage/text_store.h"
#include "tests/lists/lists_test_support.h"
#include "textui/event.h"

namespace quill {
namespace {

using testing::TListsTest;

// Checks the window list from the texts of its entries up to the dialog in a running application.
// Some tests set up a desktop and ask BuildWindowList directly. The dialog tests queue keys and
// checks first, and these are worked off in that order once the application or the dialog runs.
// The queued lambdas therefore only store what they see in local variables, which are judged
// afterwards. Files must be written before the TEditorApp that opens them is built.
class WindowList : public TListsTest {};

std::vector<std::string> EntryTexts(const std::vector<TWindowListEntry>& entries) {
  std::vector<std::string> out;
  for (const TWindowListEntry& e : entries) out.push_back(e.text);
  return out;
}

// A window of another kind (an accessory) without a number.
TWindow* Accessory(const char* title) {
  auto* w = new TWindow(TRect(10, 5, 40, 12), title, wnNoNumber);
  TProgram::deskTop->Insert(w);
  return w;
}

TEST_F(WindowList, NumberedWindowsFirstThenTheOthersByTitle) {
  dir.Write("a.txt", "a\n");
  dir.Write("b.txt", "b\n");
  TEditorApp app(display, {"a.txt", "b.txt"});
  // Zeta goes in before Alpha, so a list in order of insertion would fail the comparison.
  Accessory("Zeta");
  Accessory("Alpha");
  EXPECT_EQ(EntryTexts(BuildWindowList(*TProgram::deskTop)),
            (std::vector<std::string>{" 1  a.txt", " 2  b.txt", " -  Alpha", " -  Zeta"}));
}

TEST_F(WindowList, IconListedAsItsWindowClipboardOnlyWhileShown) {
  dir.Write("a.txt", "a\n");
  dir.Write("b.txt", "b\n");
  TEditorApp app(display, {"a.txt", "b.txt"});
  TTextWindow* b = Front();
  Message(b, evCommand, cmMinimize, nullptr);
  ASSERT_TRUE(b->GetState(sfMinimized));
  std::vector<TWindowListEntry> list = BuildWindowList(*TProgram::deskTop);
  ASSERT_EQ(EntryTexts(list), (std::vector<std::string>{" 1  a.txt", " 2  b.txt"}));
  // The entry of a minimized window still points to the window itself, which the dialog needs in
  // order to restore it.
  EXPECT_EQ(list[1].window, b);
  ShowClipboard();
  EXPECT_EQ(EntryTexts(BuildWindowList(*TProgram::deskTop)).back(), " 3  Zwischenablage");
}

TEST_F(WindowList, ModifiedTextShownInNoOtherWindowIsMarked) {
  dir.Write("a.txt", "a\n");
  TEditorApp app(display, {"a.txt"});
  TTextWindow* a = Front();
  // The flag belongs to the store, not to the window. Setting it directly marks the text as
  // modified without typing anything.
  a->View->Store->Modified = true;
  // The mark 0Fh replaces the first of the two blanks between number and title, so the titles stay
  // aligned. The space behind it also ends the hex escape in the literal.
  EXPECT_EQ(BuildWindowList(*TProgram::deskTop)[0].text, " 1\x0F a.txt");
  // A twin shows the text too: no mark.
  Message(TProgram::application, evCommand, cmTwinWindow, nullptr);
  // The first four characters are the number column, the place of the mark and a blank, for
  // example " 1  ". The comparison relies on one-digit numbers.
  for (const TWindowListEntry& e : BuildWindowList(*TProgram::deskTop))
    EXPECT_EQ(e.text.substr(0, 4), " " + std::to_string(e.number) + "  ") << e.text;
}

TEST_F(WindowList, LongTitlesAreCutToThirtyTwoKeepingTheName) {
  const std::string deep = "sehr/tiefes/verzeichnis/mit/vielen/ebenen";
  std::filesystem::create_directories(dir.path() + "/" + deep);
  dir.Write(deep + "/datei.txt", "x\n");
  TEditorApp app(display, {deep + "/datei.txt"});
  const std::string text = BuildWindowList(*TProgram::deskTop)[0].text;
  // The relative name alone has 51 characters, so it must be shortened. Four characters for number
  // and mark come before the 32 of the title.
  EXPECT_LE(text.size(), 4u + 32u) << text;
  EXPECT_EQ(text.substr(text.size() - 9), "datei.txt") << text;
}

TEST_F(WindowList, ListTextsGiveWayFromTheFront) {
  const struct {
    const char* text;
    int column;
    const char* shown;
  } cases[] = {
      {"/kurz.txt", 34, "/kurz.txt"},
      {"/home/benutzer/projekte/quill/src/editor/text_view.cc", 34, "/.../src/editor/text_view.cc"},
      {"/home/benutzer/projekte/quill/src/editor/text_view.cc", 20, "/.../text_view.cc"},
      {"/a/ein_sehr_langer_dateiname_ohne_ende.txt", 20,
       "/.../ein_sehr_langer_dateiname_ohne_ende.txt"},
      {"ohne_schraegstrich_und_zu_lang_fuer_die_spalte", 20,
       "ohne_schraegstrich_und_zu_lang_fuer_die_spalte"},
  };
  // Leading directories give way to "/..." until the text is shorter than the column: with
  // "/quill" kept it would have 34 characters, which is too long for 34, so 28 remain. The file
  // name itself is never cut, even if it exceeds the column, and a text without a slash stays
  // whole.
  for (const auto& c : cases) EXPECT_EQ(ShortenListText(c.text, c.column), c.shown) << c.text;
}

TEST_F(WindowList, DialogShowsTheListAndActivatesTheChosenWindow) {
  dir.Write("a.txt", "a\n");
  dir.Write("b.txt", "b\n");
  dir.Write("c.txt", "c\n");
  std::vector<std::string> shown;
  Key(kbAlt0);
  // Queued between Alt-0 and Down, the check sees the open dialog before the selection moves.
  Check([&] { shown = Rows(5, 19); });
  Key(kbDown);
  Key(kbEnter);
  TEditorApp app(display, {"a.txt", "b.txt", "c.txt"});
  app.Run();
  // Rows 5 to 19 inclusive make 15. If the check had not run, the vector would be empty and the
  // indexing below invalid.
  ASSERT_EQ(shown.size(), 15u);
  EXPECT_NE(shown[0].find("Fensterliste"), std::string::npos) << shown[0];
  EXPECT_NE(shown[2].find("Nr. Titel"), std::string::npos) << shown[2];
  EXPECT_NE(shown[3].find("   1  a.txt"), std::string::npos) << shown[3];
  EXPECT_NE(shown[3].find("Aktivieren"), std::string::npos) << shown[3];
  EXPECT_NE(shown[4].find("   2  b.txt"), std::string::npos) << shown[4];
  EXPECT_NE(shown[5].find("   3  c.txt"), std::string::npos) << shown[5];
  EXPECT_NE(shown[6].find("Schliessen"), std::string::npos) << shown[6];
  EXPECT_NE(shown[9].find("Abbruch"), std::string::npos) << shown[9];
  EXPECT_NE(shown[12].find("Hilfe"), std::string::npos) << shown[12];
  // One Down from the first entry selects the second. The window carries its full path, hence
  // ExpandPath.
  EXPECT_EQ(Name(Front()), ExpandPath("b.txt"));
}

TEST_F(WindowList, DeleteClosesTheWindowAndShowsTheListAgain) {
  dir.Write("a.txt", "a\n");
  dir.Write("b.txt", "b\n");
  std::string again;
  Key(kbAlt0);
  Key(kbDel);  // closes a.txt (the first entry)
  Check([&] { again = display.Text(); });
  // The dialog is open again after the deletion and has to be closed before Run can end.
  Key(kbEsc);
  TEditorApp app(display, {"a.txt", "b.txt"});
  app.Run();
  EXPECT_NE(again.find("Fensterliste"), std::string::npos);
  // The whole screen is searched, so the title of the closed window must be gone as well as its
  // entry.
  EXPECT_EQ(again.find("a.txt"), std::string::npos);
  // The remaining window keeps number 2; closing the first does not renumber it.
  EXPECT_NE(again.find("2  b.txt"), std::string::npos);
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_EQ(Name(Front()), ExpandPath("b.txt"));
}

TEST_F(WindowList, ChoosingAWindowShownAsIconRestoresIt) {
  dir.Write("a.txt", "a\n");
  dir.Write("b.txt", "b\n");
  TTextWindow* a = nullptr;
  Check([&] {
    // The windows exist only once the application is built, so the pointer is fetched inside the
    // queued check. If that never ran, the null test after Run would fail.
    a = Texts().back();
    Message(a, evCommand, cmMinimize, nullptr);
  });
  Key(kbAlt0);
  Key(kbEnter);  // entry 1: a.txt, shown as an icon
  TEditorApp app(display, {"a.txt", "b.txt"});
  app.Run();
  ASSERT_NE(a, nullptr);
  EXPECT_FALSE(a->GetState(sfMinimized));
  EXPECT_EQ(Front(), a);
}

TEST_F(WindowList, ButtonsFollowTheListAndComeBackAfterwards) {
  // Both start as true, so a check that never ran makes the test fail.
  bool okDuring = true, closeDuring = true;
  // Only the hidden clipboard: an empty list (Alt-0 is not enabled then, so run it directly).
  TEditorApp app(display, {});
  Check([&] {
    okDuring = TView::CommandEnabled(cmOK);
    closeDuring = TView::CommandEnabled(cmListDelete);
  });
  Key(kbEsc);
  {
    // The inner block destroys the dialog before the commands are examined again.
    TWindowListDialog d(TListMode::Windows);
    d.SetWindows(BuildWindowList(*TProgram::deskTop));
    TProgram::deskTop->ExecView(&d);
  }
  EXPECT_FALSE(okDuring);
  EXPECT_FALSE(closeDuring);
  // Whether a command is enabled is asked of TView as a whole, not of one dialog, so a command
  // left disabled here would stay off after the dialog is gone.
  EXPECT_TRUE(TView::CommandEnabled(cmOK));
  EXPECT_TRUE(TView::CommandEnabled(cmListDelete));
}

}  // namespace
}  // namespace quill

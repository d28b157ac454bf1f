// "Pick-Liste" (Ctrl-F3): the recently closed files with the digits beside the rows; a file
// opens at the place it was left, in a new window or in place of the front window's text.
#include <gtest/gtest.h>

#include "common/commands.h"
#include "lists/list_dialog.h"
#include "lists/pick_list.h"
#include "platform/dos_files.h"
#include "tests/lists/lists_test_support.h"
#include "textui/help_file.h"
#include "textui/list_box.h"

namespace quill {
namespace {

using testing::TListsTest;

// Fixture for driving the dialog by keys. ClosedFiles fills the list directly and FrontPlace sums
// up the outcome, for example "n15.txt 25:3" for file, line and column.
class PickDialog : public TListsTest {
 protected:
  // Files n1.txt .. nN.txt of 40 lines each, closed in order (nN newest), each left on line
  // 10 + its number.
  void ClosedFiles(int n) {
    std::string text;
    for (int i = 1; i <= 40; ++i) text += "Zeile " + std::to_string(i) + "\n";
    for (int i = 1; i <= n; ++i) {
      const std::string name = "n" + std::to_string(i) + ".txt";
      dir.Write(name, text);
      TPickEntry e;
      e.FileName = ExpandPath(name);
      e.CurLine = static_cast<uint16_t>(10 + i);
      e.CurCol = 3;
      e.TopLine = static_cast<uint16_t>(5 + i);
      AddPickEntry(e);
    }
  }
  // Returns "none" without a text window, so a file that failed to open shows up as a plain
  // mismatch and not as a crash.
  static std::string FrontPlace() {
    TTextWindow* w = Front();
    if (!w) return "none";
    const TPickEntry p = w->View->GetPosition();
    return std::filesystem::path(p.FileName).filename().string() + " " + std::to_string(p.CurLine) +
           ":" + std::to_string(p.CurCol);
  }
};

TEST_F(PickDialog, DisabledWhileTheListIsEmpty) {
  bool dialog = false;
  Key(kbCtrlF3);
  // The queue continues even if no dialog opens, so the title's absence from the screen shows that
  // the key did nothing.
  Check([&] { dialog = display.Text().find("Pick-Liste") != std::string::npos; });
  TEditorApp app(display, {});
  app.Run();
  EXPECT_FALSE(dialog);
}

TEST_F(PickDialog, ClosedFileReopensWhereItWasLeft) {
  dir.Write("a.txt", "eins\nzwei\ndrei\nvier\n");
  std::vector<std::string> shown;
  // Two lines down and one column right from 1:1 give 3:2, the place expected after reopening.
  Key(kbDown);
  Key(kbDown);
  Key(kbRight);
  Key(kbAltF3);
  Key(kbCtrlF3);
  // The desktop has 23 rows from screen row 1, so a dialog of 15 rows starts at 1 + (23 - 15) / 2
  // = 5 and ends at 19.
  Check([&] { shown = Rows(5, 19); });
  Key(kbEnter);
  TEditorApp app(display, {"a.txt"});
  app.Run();
  // The dialog (59 x 15, centred in the desktop), its list with the digits beside the rows.
  std::vector<std::string> want = {
      "\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xC9\xCD[\xFE]"
      "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD Pick-Liste "
      "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
      "\xBB\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0",
      "\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xBA                                                "
      "         \xBA\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0",
      "\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xBA    Dateiname                                   "
      "         \xBA\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0",
      "\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xBA  1  @      \x1E     \x99"
      "ffnen    \xDC  \xBA\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0",
      "\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xBA  2                                   \xB2   "
      "\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF  "
      "\xBA\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0",
      "\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xBA  3                                   \xB2      "
      "            \xBA\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0",
      "\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xBA  4                                   \xB2    "
      "Ersetzen   \xDC  \xBA\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0",
      "\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xBA  5                                   \xB2   "
      "\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF  "
      "\xBA\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0",
      "\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xBA  6                                   \xB2      "
      "            \xBA\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0",
      "\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xBA  7                                   \xB2     "
      "Abbruch   \xDC  \xBA\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0",
      "\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xBA  8                                   \xB2   "
      "\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF  "
      "\xBA\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0",
      "\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xBA  9                                   \xB2      "
      "            \xBA\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0",
      "\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xBA                                      \x1F      "
      "Hilfe    \xDC  \xBA\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0",
      "\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xBA                                          "
      "\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF  "
      "\xBA\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0",
      "\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
      "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
      "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC"
      "\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0",
  };
  const std::string path = ExpandPath("a.txt");
  // The scratch path is known only at run time, so "@" holds its place. Inside the frame, 5
  // columns before it and 6 blanks after it leave 27 for the path if the scroll bar is to stay in
  // column 38.
  want[3].replace(want[3].find('@'), 1, path);
  EXPECT_EQ(shown, want);
  EXPECT_EQ(FrontPlace(), "a.txt 3:2");
  EXPECT_EQ(PickList().Count(), 0) << "an opened file leaves the list";
}

TEST_F(PickDialog, RowDigitsAreBrightWhereTheRowHoldsAnEntry) {
  std::string attrs;
  TEditorApp app(display, {});
  ClosedFiles(2);
  Key(kbCtrlF3);
  Check([&] {
    // RowAttrs is read as two characters per cell, so 2 * 13 is column 13, where the digits stand:
    // frame in column 10, two blanks, digit. The list starts on screen row 8.
    for (int row = 0; row < 3; ++row) attrs += display.RowAttrs(8 + row).substr(2 * 13, 2) + " ";
  });
  Key(kbEsc);
  app.Run();
  // Each sample takes three characters with its blank. Rows 1 and 2 hold entries and must match;
  // row 3 is empty and must differ.
  EXPECT_EQ(attrs.substr(0, 3), attrs.substr(3, 3)) << attrs;
  EXPECT_NE(attrs.substr(3, 3), attrs.substr(6, 3)) << attrs;
}

TEST_F(PickDialog, DigitChoosesTheRowBesideItAlsoWhenScrolled) {
  TEditorApp app(display, {});
  ClosedFiles(20);  // n20 first
  Key(kbCtrlF3);
  // Ten rows are visible. Fourteen steps put the focus on index 14, so the top row shows index 5,
  // and counting down from n20 at index 0 that is n15.
  for (int i = 0; i < 14; ++i) Key(kbDown);  // the list scrolls by five rows
  Type("1");
  app.Run();
  EXPECT_EQ(FrontPlace(), "n15.txt 25:3") << "the sixth entry";
}

TEST_F(PickDialog, ReplaceNeedsATextWindowAndShowsTheFileInIt) {
  dir.Write("y.txt", "y1\ny2\ny3\ny4\n");
  bool replaceAlone = true, replaceWithText = false;
  {
    TEditorApp app(display, {});
    ClosedFiles(1);
    Key(kbCtrlF3);
    // cmListDelete stands for the "Ersetzen" button here, so its enabled state tells whether
    // replacing is offered.
    Check([&] { replaceAlone = TView::CommandEnabled(cmListDelete); });
    Key(kbEsc);
    app.Run();
  }
  EXPECT_FALSE(replaceAlone) << "no text window open";
  // Clears what the first program left in the shared lists, so the second part again has exactly
  // one entry to pick.
  ConfigFiles() = TConfigFiles();
  PickList().Reset(4);
  {
    Key(kbDown);
    Key(kbDown);
    Key(kbCtrlF3);
    Check([&] { replaceWithText = TView::CommandEnabled(cmListDelete); });
    Key(kbAltE);
    TEditorApp app(display, {"y.txt"});
    ClosedFiles(1);
    app.Run();
    EXPECT_TRUE(replaceWithText);
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(FrontPlace(), "n1.txt 11:3");
    // The lists swap: n1.txt leaves on being opened, and y.txt enters as the text that was
    // replaced.
    ASSERT_EQ(PickList().Count(), 1);
    EXPECT_EQ(PickList().EntryAt(0).FileName, ExpandPath("y.txt"));
    EXPECT_EQ(PickList().EntryAt(0).CurLine, 3);
  }
}

TEST_F(PickDialog, AFileThatIsGoneOpensAsANewText) {
  TEditorApp app(display, {});
  ClosedFiles(1);
  // Deleted after the entry was made, so the list still names a file that no longer exists.
  std::filesystem::remove(dir.path() + "/n1.txt");
  Key(kbCtrlF3);
  Key(kbEnter);
  app.Run();
  ASSERT_NE(Front(), nullptr);
  EXPECT_EQ(Front()->View->LineCount(), 1);
  EXPECT_EQ(FrontPlace(), "n1.txt 1:3");
}

TEST_F(PickDialog, BothListDialogsAndTheirControlsHaveHelp) {
  THelpFile help(TEditorApp::helpFilePath);
  ASSERT_TRUE(help.Ok());
  TEditorApp app(display, {});
  for (TListMode mode : {TListMode::Windows, TListMode::Picks}) {
    // The dialog is only constructed, never run; that is enough to read the help numbers of it and
    // its controls.
    TWindowListDialog d(mode);
    EXPECT_NE(help.GetTopic(d.helpCtx), nullptr) << d.helpCtx;
    // A control with help number 0 has no topic of its own and is passed over.
    for (TView* v : d.SubViews())
      if (v->helpCtx != 0) {
        EXPECT_NE(help.GetTopic(v->helpCtx), nullptr) << v->helpCtx;
      }
  }
  // These numbers are looked up directly, so that help for the desktop file dialogs and the menu
  // commands is covered without opening them.
  for (uint16_t ctx : {hcSaveDesktopDialog, hcLoadDesktopDialog, hcWindowList, hcPickList,
                       hcSaveDesktopAs, hcLoadDesktop})
    EXPECT_NE(help.GetTopic(ctx), nullptr) << ctx;
}

}  // namespace
}  // namespace quill

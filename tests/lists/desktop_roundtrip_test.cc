// A desktop saved and restored at the next start: the same screen, the same windows with
// their state, the histories and the pick list.
#include <gtest/gtest.h>

#include "common/commands.h"
#include "editor/clipboard.h"
#include "lists/desktop_commands.h"
#include "lists/pick_list.h"
#include "platform/dos_files.h"
#include "tests/lists/desktop_state.h"
#include "tests/lists/lists_test_support.h"
#include "textui/history_store.h"

namespace quill {
namespace {

using testing::DesktopState;
using testing::TListsTest;

class DesktopRoundTrip : public TListsTest {
 protected:
  void WriteFiles() {
    std::string a;
    for (int i = 1; i <= 60; ++i) a += "Zeile " + std::to_string(i) + " der ersten Datei\n";
    dir.Write("a.txt", a);
    dir.Write("b.txt", "b eins\nb zwei\nb drei\n");
    std::string c;
    for (int i = 1; i <= 12; ++i) c += "c" + std::to_string(i) + " abcdefghijklmnopqrstuvwxyz\n";
    dir.Write("c.txt", c);
    dir.Write("d.txt", "d eins\nd zwei\nd drei\nd vier\n");
  }
  std::vector<std::string> AllRows() const { return Rows(0, 24); }
  // The clipboard window's line without what depends on its text.
  static std::vector<std::string> WithoutClipboardText(std::vector<std::string> state) {
    for (std::string& line : state)
      if (line.find("clipboard 1") != std::string::npos) line.erase(line.find(" cursor"));
    return state;
  }
  std::vector<std::string> AllAttrs() const {
    std::vector<std::string> out;
    for (int y = 0; y < 25; ++y) out.push_back(display.RowAttrs(y));
    return out;
  }
};

TEST_F(DesktopRoundTrip, SameScreenAndStateAfterARestart) {
  WriteFiles();
  const std::string file = dir.path() + "/rund.dsk";
  std::vector<std::string> screen, attrs, state;
  {
    // d.txt in front: down two lines, then closed (into the pick list).
    Key(kbDown);
    Key(kbDown);
    Key(kbRight);
    Key(kbAltF3);
    // c.txt: a column block over three lines, copied to the clipboard; then a twin.
    Key(kbF8);
    Key(kbDown);
    Key(kbRight);
    Key(kbRight);
    for (int i = 0; i < 2; ++i) Key(kbDown, kbShift);
    for (int i = 0; i < 5; ++i) Key(kbRight, kbShift);
    Key(kbCtrlIns);
    Check([] { Message(TProgram::application, evCommand, cmTwinWindow, nullptr); });
    // b.txt as an icon, the others side by side; a.txt zoomed and scrolled, behind c.txt.
    Key(kbAlt2);
    Key(kbShiftF5);
    Check([] { Message(TProgram::application, evCommand, cmTile, nullptr); });
    Key(kbAlt1);
    Key(kbF5);
    for (int i = 0; i < 30; ++i) Key(kbDown);
    Key(kbAlt3);
    Check([&] {
      HistoryAdd(5, "gesuchtes Wort");
      HistoryAdd(102, dir.path());
      ASSERT_TRUE(WriteDesktopFile(file));
    });
    Key(kbAltX);
    TEditorApp app(display, {"a.txt", "b.txt", "c.txt", "d.txt"});
    app.Run();
    screen = AllRows();
    attrs = AllAttrs();
    state = DesktopState();
    ASSERT_EQ(PickList().Count(), 1);
    ASSERT_NE(ClipboardView(), nullptr);
    ASSERT_GT(ClipboardView()->LineCount(), 1) << "the clipboard held text";
  }
  ConfigFiles() = TConfigFiles();
  PickList().Reset(4);
  HistoryClear();
  SetBlockMode(TBlockMode::Lines);
  {
    TEditorApp app(display, {"-D" + file});
    ASSERT_EQ(app.StartupExitCode(), 0);
    app.Run();
    EXPECT_EQ(AllRows(), screen);
    EXPECT_EQ(AllAttrs(), attrs);
    // The clipboard window comes back at its place and hidden, but empty: its text is not
    // stored.
    EXPECT_EQ(WithoutClipboardText(DesktopState()), WithoutClipboardText(state));
    ASSERT_NE(ClipboardView(), nullptr);
    EXPECT_EQ(ClipboardView()->LineCount(), 1);
    EXPECT_EQ(HistoryStr(5, 0), "gesuchtes Wort");
    EXPECT_EQ(ConfigFiles().Name(TConfigKind::Desktop), file);
  }
}

}  // namespace
}  // namespace quill

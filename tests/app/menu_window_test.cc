// Menu windows torn off with the right mouse button: opening, using, dragging, closing.
#include "app/menu_window.h"

#include <gtest/gtest.h>

#include "app/app_state.h"
#include "app/editor_app.h"
#include "app/menu_bar.h"
#include "app/update_commands.h"
#include "app_test_util.h"
#include "common/commands.h"
#include "common/help_contexts.h"
#include "editor/text_view.h"
#include "editor/text_window.h"
#include "platform/dos_files.h"
#include "platform/headless_display.h"
#include "textui/desktop.h"

namespace quill {
namespace {

// Collects the open menu windows in the desktop's order, one-entry windows included, as they
// derive from TMenuWindow. The desktop keeps the ownership, so the pointers are good only while
// the application lives and the windows stay open.
std::vector<TMenuWindow*> MenuWindows() {
  std::vector<TMenuWindow*> out;
  for (TView* v : TProgram::deskTop->SubViews())
    if (auto* m = dynamic_cast<TMenuWindow*>(v)) out.push_back(m);
  return out;
}

// Counts open text windows without the clipboard, which is a TTextWindow as well and would falsify
// the number.
int TextCount() {
  int n = 0;
  for (TView* v : TProgram::deskTop->SubViews())
    if (auto* w = dynamic_cast<TTextWindow*>(v); w && !w->IsClipboard) ++n;
  return n;
}

class MenuWindowTest : public ::testing::Test {
 protected:
  // The counter is global and several tests end with windows still open, so each test starts it
  // from 0.
  void SetUp() override { AppState().openMenuWindows = 0; }
  // Queues a press and a release at the same screen cell; nothing happens until Run fetches the
  // events.
  void Click(int x, int y, uint8_t button = mbLeftButton) {
    display.PushMouse(TMouseAction::Press, x, y, button);
    display.PushMouse(TMouseAction::Release, x, y, button);
  }
  TScratchDir dir;
  THeadlessDisplay display{80, 25};
};

// The bar's menu is shared, not copied, and the window takes the size the pull-down box would
// have.
TEST_F(MenuWindowTest, BarEntryTearsOffItsPullDown) {
  std::string row1, row2;
  int open = -1;
  Click(2, 0, mbRightButton);  // on "Datei"
  // Screen lines and counter are taken during the run; the window itself is still there afterwards
  // and is examined then.
  display.PushCheckpoint([&] {
    row1 = display.Row(1);
    row2 = display.Row(2);
    open = AppState().openMenuWindows;
  });
  TEditorApp app(display, {});
  app.Run();
  auto windows = MenuWindows();
  ASSERT_EQ(windows.size(), 1u);
  TMenuWindow* w = windows[0];
  EXPECT_EQ(w->menu, EditorMenuBar()->fileMenu);
  // Desktop coordinates: row 0 of the desktop is screen row 1, directly under the bar.
  EXPECT_EQ(w->GetBounds().a, (TPoint{0, 0}));
  EXPECT_EQ(w->size, TMenuBox::BoxSize(w->menu));
  EXPECT_TRUE(w->GetState(sfShadow));
  EXPECT_EQ(open, 1);
  EXPECT_EQ(row1.substr(1, 5), "\xDA\xC4[\xFE]");
  EXPECT_NE(row2.find("\x99"
                      "ffnen..."),
            std::string::npos)
      << row2;
  // Never focused.
  EXPECT_NE(TProgram::deskTop->current, w);
  EXPECT_FALSE(w->GetState(sfFocused));
}

TEST_F(MenuWindowTest, ChoosingAnEntryRunsItsCommandAndTheWindowStaysInFront) {
  Click(2, 0, mbRightButton);
  Click(5, 4);  // "~N~eu": window at desktop row 0 = screen row 1, entries from row 2
  // The same click a second time works only if the window is still open and lies in front of the
  // text window the first click made, hence two text windows in the end.
  Click(5, 4);
  TEditorApp app(display, {});
  app.Run();
  EXPECT_EQ(TextCount(), 2);
  ASSERT_EQ(MenuWindows().size(), 1u);
  EXPECT_EQ(TProgram::deskTop->First(), MenuWindows()[0]);
  EXPECT_TRUE(dynamic_cast<TTextWindow*>(TProgram::deskTop->current) != nullptr);
}

TEST_F(MenuWindowTest, DraggedByItsTopLineAndClosedByItsMark) {
  TRect moved;
  std::string markHeld;
  Click(2, 0, mbRightButton);
  display.PushMouse(TMouseAction::Press, 10, 1);
  // From (10,1) to (30,6) is 20 to the right and 5 down, which moves the corner from (0,0) to
  // (20,5) and the mark from columns 3..5 to 23..25.
  display.PushMouse(TMouseAction::Move, 30, 6);
  display.PushMouse(TMouseAction::Release, 30, 6);
  display.PushCheckpoint([&] { moved = MenuWindows().at(0)->GetBounds(); });
  // The mark now sits at screen columns 23..25 of row 6.
  display.PushMouse(TMouseAction::Press, 24, 6);
  // While the button is held the mark shows another sign; the window closes only on release.
  display.PushCheckpoint([&] { markHeld = display.Row(6).substr(23, 3); });
  display.PushMouse(TMouseAction::Release, 24, 6);
  TEditorApp app(display, {});
  app.Run();
  EXPECT_EQ(moved.a, (TPoint{20, 5}));
  EXPECT_EQ(markHeld, "[\x0F]");
  EXPECT_TRUE(MenuWindows().empty());
  EXPECT_EQ(AppState().openMenuWindows, 0);
}

// The press falls on the closing mark in columns 3..5, but the release is four lines lower, so
// nothing is closed.
TEST_F(MenuWindowTest, ReleasingOffTheMarkKeepsTheWindow) {
  Click(2, 0, mbRightButton);
  display.PushMouse(TMouseAction::Press, 4, 1);
  display.PushMouse(TMouseAction::Move, 4, 5);
  display.PushMouse(TMouseAction::Release, 4, 5);
  TEditorApp app(display, {});
  app.Run();
  EXPECT_EQ(MenuWindows().size(), 1u);
}

TEST_F(MenuWindowTest, PullDownEntryTearsOffAOneEntryWindow) {
  std::string row;
  display.PushKey(kbAltD);
  Click(5, 4, mbRightButton);  // "~N~eu" in the open pull-down
  display.PushCheckpoint([&] { row = display.Row(4); });
  // The one-entry window covers the place of the original entry, so the same cell now chooses it
  // and opens one text window.
  Click(5, 4);  // chooses it in the one-entry window
  TEditorApp app(display, {});
  app.Run();
  auto windows = MenuWindows();
  ASSERT_EQ(windows.size(), 1u);
  auto* one = dynamic_cast<TMenuEntryWindow*>(windows[0]);
  ASSERT_NE(one, nullptr);
  // "~N~eu" is 5 characters: 9 columns, 3 rows, its entry where the pull-down showed it.
  EXPECT_EQ(one->size, (TPoint{9, 3}));
  // Desktop row 2 is screen row 3. The frame takes that line and the entry stands in row 4, where
  // it was clicked.
  EXPECT_EQ(one->GetBounds().a, (TPoint{0, 2}));
  EXPECT_NE(row.find("Neu"), std::string::npos) << row;
  EXPECT_EQ(TextCount(), 1);
}

// The raw name is measured, tildes included. Here it has 11 characters: with "F3" the width is 11
// + 2 + 6 = 19, without key text 11 + 4 = 15.
TEST_F(MenuWindowTest, OneEntryWidthCountsTheKeyText) {
  TMenuItem item;
  item.name = "\x99~f~fnen...";
  item.param = "F3";
  EXPECT_EQ(TMenuEntryWindow::SizeFor(item),
            (TPoint{static_cast<int>(item.name.size()) + 2 + 6, 3}));
  item.param.clear();
  EXPECT_EQ(TMenuEntryWindow::SizeFor(item), (TPoint{static_cast<int>(item.name.size()) + 4, 3}));
}

TEST_F(MenuWindowTest, SubMenuEntryTearsOffItsMenu) {
  display.PushKey(kbAltB);
  Click(10, 2, mbRightButton);  // "E~x~tras"
  TEditorApp app(display, {});
  app.Run();
  auto windows = MenuWindows();
  ASSERT_EQ(windows.size(), 1u);
  // An entry with a sub-menu gives a window on the whole sub-menu, with the bar's own TMenu behind
  // it.
  EXPECT_EQ(windows[0]->menu, EditorMenuBar()->menu->At(1)->subMenu->At(0)->subMenu.get());
}

TEST_F(MenuWindowTest, DisabledEntryInAMenuWindowSendsNothingAndIsRedrawnWhenEnabled) {
  dir.Write("a.txt", "alpha\n");
  std::string greyed, enabled;
  Click(2, 0, mbRightButton);
  // "~S~peichern" is entry 4 and entries start at screen row 2, hence row 6.
  display.PushCheckpoint([&] { greyed = display.RowAttrs(6); });  // "~S~peichern"
  display.PushKey(kbF3);
  for (char c : std::string("a.txt")) display.PushKey(static_cast<uint8_t>(c));
  display.PushKey(kbEnter);
  display.PushCheckpoint([&] { enabled = display.RowAttrs(6); });
  TEditorApp app(display, {});
  app.Run();
  // Positions 8 and 9 are the colour of column 4, the p. Column 3 holds the hot letter, which has
  // a colour of its own.
  EXPECT_NE(greyed.substr(8, 2), enabled.substr(8, 2)) << greyed << "\n" << enabled;
  // The window stayed in front of the new text window.
  EXPECT_EQ(TProgram::deskTop->First(), MenuWindows().at(0));
}

TEST_F(MenuWindowTest, RightPressInAMenuWindowTearsOffAgain) {
  Click(2, 0, mbRightButton);
  Click(5, 4, mbRightButton);  // "~N~eu" in the menu window
  // Its one-entry window covers rows 3..5; choosing below it, a right press on
  // "~A~lles speichern" tears that entry off as well.
  display.PushMouse(TMouseAction::Press, 5, 7);
  display.PushMouse(TMouseAction::Press, 5, 8, mbRightButton);
  display.PushMouse(TMouseAction::Release, 5, 8, mbRightButton);
  TEditorApp app(display, {});
  app.Run();
  auto windows = MenuWindows();
  ASSERT_EQ(windows.size(), 3u);
  int single = 0;
  for (TMenuWindow* w : windows)
    if (dynamic_cast<TMenuEntryWindow*>(w)) ++single;
  // The whole pull-down plus the windows for "~N~eu" and "~A~lles speichern" make three, two of
  // them with one entry.
  EXPECT_EQ(single, 2);
  EXPECT_EQ(AppState().openMenuWindows, 3);
}

TEST_F(MenuWindowTest, EscWhileChoosingClosesIt) {
  Click(2, 0, mbRightButton);
  // Held on "~N~eu" without a release, so Esc comes while choosing. The window must go and the
  // command must not run, which is why no text window may exist.
  display.PushMouse(TMouseAction::Press, 5, 4);
  display.PushKey(kbEsc);
  TEditorApp app(display, {});
  app.Run();
  EXPECT_TRUE(MenuWindows().empty());
  EXPECT_EQ(TextCount(), 0);
}

TEST_F(MenuWindowTest, ReinitDesktopClosesMenuWindows) {
  Click(2, 0, mbRightButton);
  // "Bearbeiten" begins in column 9 of the bar, so column 12 lies within its title.
  Click(12, 0, mbRightButton);  // "Bearbeiten"
  // Posted from a checkpoint because the application does not exist yet while the script is being
  // built.
  display.PushCheckpoint([] { TProgram::application->PutEvent(TEvent::Command(cmReinitDesktop)); });
  display.PushKey(kbEnter);
  TEditorApp app(display, {});
  app.Run();
  EXPECT_TRUE(MenuWindows().empty());
  EXPECT_EQ(AppState().openMenuWindows, 0);
}

// The same item is refused under two help contexts; only helpCtx changes between the calls. No
// event loop is needed, as TearOffItem is called directly.
TEST_F(MenuWindowTest, PickEntriesAreNotTornOff) {
  TMenuItem pick;
  pick.name = "~1~. A.TXT";
  pick.command = cmPick1;
  pick.helpCtx = hcPickEntry;
  TEditorApp app(display, {});
  EXPECT_FALSE(TearOffItem(&pick, TPoint{0, 2}));
  pick.helpCtx = hcMacroEntry;
  EXPECT_FALSE(TearOffItem(&pick, TPoint{0, 2}));
  EXPECT_TRUE(MenuWindows().empty());
}

TEST_F(MenuWindowTest, WindowNearTheRightEdgeMovesLeft) {
  TEditorApp app(display, {});
  TMenu* help = EditorMenuBar()->menu->At(8)->subMenu.get();
  TMenuWindow* w = TearOffMenu(help, TPoint{75, 1});
  ASSERT_NE(w, nullptr);
  // The right edge is exclusive, so 80 means the window ends flush with the last column instead of
  // running past it from column 75.
  EXPECT_EQ(w->GetBounds().b.x, 80);
}

}  // namespace
}  // namespace quill

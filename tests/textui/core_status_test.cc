// Status line: definitions by help context, keys and clicks sending commands, hints.
#include <gtest/gtest.h>

#include "tests/support/screen_picture.h"
#include "tests/textui/core_test_util.h"

namespace quill {
namespace {

using coretest::NewWindow;
using coretest::TRecordingApp;
using testing::ScreenShows;
using testing::THeadlessApp;

// The tests run a headless application with the status line on the bottom row of an 80 by 25
// screen. Keys, clicks and checkpoints are queued in order and carried out by t.Run, or by
// ExecView for a modal view. A status item turns its key or a click into a command, and what no
// view handles ends in the commands list of TRecordingApp. The focused view's help context picks
// both the item definition and the hint.
constexpr uint16_t cmSave = 120, cmOpenFile = 121, cmSecret = 122;

class THintStatus : public TStatusLine {
 public:
  using TStatusLine::TStatusLine;
  // The 100 characters for context 900 exceed the 80 columns of the row, so they exercise the
  // cutting of hints.
  std::string Hint(uint16_t ctx) override {
    if (ctx == 500) return "Datei bearbeiten";
    if (ctx == 900) return std::string(100, 'h');
    return {};
  }
};

class TStatusApp : public TRecordingApp {
 public:
  // InitViews must run here: during a base constructor a virtual call would not yet reach this
  // class's InitStatusLine.
  explicit TStatusApp(TDisplay& d) : TRecordingApp(d) { InitViews(); }
  TStatusLine* InitStatusLine(TRect r) override {
    r.a.y = r.b.y - 1;
    // The ranges are tried against the help context; the last one has no items and so leaves the
    // row to the hint.
    return new THintStatus(r, {{0,
                                99,
                                {{"~F2~ Sichern", kbF2, cmSave},
                                 {"~F3~ \x99"
                                  "ffnen",
                                  kbF3, cmOpenFile},
                                 {"", kbCtrlF9, cmSecret}}},
                               {500, 599, {{"~F3~ Laden", kbF3, cmOpenFile}}},
                               {600, 999, {}}});
  }
};

using TApp = THeadlessApp<TStatusApp>;

TEST(CoreStatus, ItemsOfTheDefaultContext) {
  TApp t;
  t.Run();
  EXPECT_EQ(t.Text(0, 24, 24),
            " F2 Sichern  F3 \x99"
            "ffnen  ");
  // Hot parts in the shortcut colour.
  EXPECT_EQ(t.Attrs(0, 24, 5), "7074747070");
}

TEST(CoreStatus, KeysSendTheirCommands) {
  TApp t;
  t.Key(kbF2);
  t.Key(kbCtrlF9);  // an invisible item only binds its key
  t.Key(kbF3);
  t.Run();
  EXPECT_EQ(t.app.commands, (std::vector<uint16_t>{cmSave, cmSecret, cmOpenFile}));
}

TEST(CoreStatus, DisabledItemsAreGreyAndSendNothing) {
  TApp t;
  TView::DisableCommand(cmSave);
  t.Key(kbF2);
  // Column 3 is the blank after "F2", which still belongs to the item.
  t.Click(3, 24);
  t.Run();
  EXPECT_TRUE(t.app.commands.empty());
  EXPECT_EQ(t.Attrs(1, 24, 3), "787878");
}

TEST(CoreStatus, ClickOnAnItemSendsItsCommand) {
  TApp t;
  t.Click(14, 24);  // "F3 Öffnen"
  t.Click(40, 24);  // past the items: nothing
  t.Run();
  EXPECT_EQ(t.app.commands, (std::vector<uint16_t>{cmOpenFile}));
}

TEST(CoreStatus, PressedItemIsHighlightedUntilRelease) {
  TApp t;
  t.Press(3, 24);
  t.Move(4, 24);
  // Only the background digit changes, from 7 to 2; the text colours 0 and 4 stay.
  t.Checkpoint([&] { EXPECT_EQ(t.Attrs(0, 24, 4), "20242420"); });
  t.Move(40, 10);
  t.Release(40, 10);  // released elsewhere: nothing
  t.Run();
  EXPECT_TRUE(t.app.commands.empty());
}

TEST(CoreStatus, DefinitionAndHintFollowTheFocusedView) {
  TApp t;
  TWindow* w = NewWindow(TRect(0, 0, 30, 10), "W", 1);
  w->helpCtx = 500;
  TProgram::deskTop->Insert(w);
  t.Key(kbF3);
  t.Run();
  EXPECT_TRUE(ScreenShows(t, 0, 24, {" F3 Laden │ Datei bearbeiten  "}));
  EXPECT_EQ(t.app.commands, (std::vector<uint16_t>{cmOpenFile}));
  // F2 belongs to another definition now.
  t.Key(kbF2);
  // A second Run goes on with the same application, so the count would reach 2 if F2 still sent
  // its command.
  t.Run();
  EXPECT_EQ(t.app.commands.size(), 1u);
}

TEST(CoreStatus, UpdateRedrawsOnlyWhenTheContextChanges) {
  TApp t;
  TWindow* w = NewWindow(TRect(0, 0, 30, 10), "W", 1);
  TProgram::deskTop->Insert(w);
  // Draw over the line; idle passes with the same context leave it alone.
  t.Checkpoint([&] { TProgram::statusLine->WriteStr(0, 0, "xx", 1); });
  t.Key('a');
  t.Checkpoint([&] { EXPECT_EQ(t.Text(0, 24, 2), "xx"); });
  // Changing the field sends no event, so the line can only notice by comparing contexts on a
  // later pass.
  t.Checkpoint([&] { w->current->helpCtx = 500; });
  t.Key('b');
  t.Checkpoint([&] { EXPECT_EQ(t.Text(0, 24, 9), " F3 Laden"); });
  t.Run();
}

TEST(CoreStatus, DefinitionWithoutKeysShowsTheHintAloneAndLongHintsAreCut) {
  TApp t;
  TWindow* w = NewWindow(TRect(0, 0, 30, 10), "W", 1);
  w->helpCtx = 900;
  TProgram::deskTop->Insert(w);
  t.Run();
  // The bar and the blank take two columns, leaving 80 - 2 = 78 for the hint.
  EXPECT_TRUE(ScreenShows(t, 0, 24, {"│ " + std::string(78, 'h')}));
}

// Lets TWindow act first, then records and clears any command still left, so nothing passes on to
// the application. cmSave also ends the modal state, which makes ExecView return cmOK.
class TRecordingWindow : public TWindow {
 public:
  using TWindow::TWindow;
  void HandleEvent(TEvent& event) override {
    TWindow::HandleEvent(event);
    if (event.what == evCommand) {
      seen.push_back(event.message.command);
      if (event.message.command == cmSave) EndModal(cmOK);
      ClearEvent(event);
    }
  }
  std::vector<uint16_t> seen;
};

TEST(CoreStatus, KeysWorkInsideAModalView) {
  TApp t;
  // Declared after the application, so the window on the stack is destroyed before it.
  TRecordingWindow dialog(TRect(10, 5, 40, 15), "Dialog", 0);
  t.Key(kbF3);
  t.Key(kbF2);
  uint16_t result = TProgram::deskTop->ExecView(&dialog);
  EXPECT_EQ(result, cmOK);
  EXPECT_EQ(dialog.seen, (std::vector<uint16_t>{cmOpenFile, cmSave}));
  EXPECT_TRUE(t.app.commands.empty());
}

}  // namespace
}  // namespace quill

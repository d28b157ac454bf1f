// The program: event sources and order, idle pass, screen resize, the scripted end of input.
#include <gtest/gtest.h>

#include "tests/support/screen_picture.h"
#include "tests/textui/core_test_util.h"

namespace quill {
namespace {

using coretest::NewWindow;
using coretest::TFillView;
using coretest::TRecordingApp;
using testing::ScreenShows;
using testing::THeadlessApp;
using testing::TPicture;

// Records what reaches it.
class TProbe : public TView {
 public:
  explicit TProbe(const TRect& r) : TView(r) {
    // Being selectable makes the probe current once inserted, which is how keys and pastes reach
    // it; the full event mask adds broadcasts and the wheel.
    options |= ofSelectable;
    eventMask = 0xFFFF;
  }
  void HandleEvent(TEvent& e) override {
    TView::HandleEvent(e);
    switch (e.what) {
      case evKeyDown:
        // Keys are logged as decimal codes, so 'a' appears as "k97 ".
        log += "k" + std::to_string(e.keyDown.keyCode) + " ";
        ClearEvent(e);
        break;
      case evPaste:
        log += "p[" + e.paste + "] ";
        ClearEvent(e);
        break;
      case evMouseWheel:
        log += e.mouse.wheel == mwUp ? "wu " : "wd ";
        ClearEvent(e);
        break;
      case evBroadcast:
        // Broadcasts are counted but not cleared, so other views still receive them.
        if (e.message.command == cmCommandSetChanged) ++commandSetChanges;
        if (e.message.command == cmScreenChanged) ++screenChanges;
        break;
      default: break;
    }
  }
  std::string log;
  int commandSetChanges = 0;
  int screenChanges = 0;
};

TEST(CoreProgram, PutEventComesBeforeDisplayInput) {
  THeadlessApp<TRecordingApp> t;
  auto* probe = new TProbe(TRect(0, 0, 10, 5));
  TProgram::deskTop->Insert(probe);
  t.Key('a');
  t.app.PutEvent(TEvent::Command(200));
  // Two events put back to back must both survive and come out in the order they were put, so the
  // store has to be a queue and not a single slot.
  t.app.PutEvent(TEvent::Command(201));
  t.Run();
  EXPECT_EQ(t.app.commands, (std::vector<uint16_t>{200, 201}));
  EXPECT_EQ(probe->log, "k97 ");
}

TEST(CoreProgram, EventAvailSeesQueuedAndWaitingInput) {
  THeadlessApp<> t;
  EXPECT_FALSE(t.app.EventAvail());
  t.Key('a');
  EXPECT_TRUE(t.app.EventAvail());
  auto* probe = new TProbe(TRect(0, 0, 10, 5));
  TProgram::deskTop->Insert(probe);
  t.Run();  // the key that was looked at is still delivered
  EXPECT_EQ(probe->log, "k97 ");
  // The display has no input left by now, so this put event alone must make EventAvail true.
  t.app.PutEvent(TEvent::Command(200));
  EXPECT_TRUE(t.app.EventAvail());
}

TEST(CoreProgram, PasteAndWheelReachTheirViews) {
  THeadlessApp<> t;
  auto* probe = new TProbe(TRect(0, 0, 10, 5));
  TProgram::deskTop->Insert(probe);
  // The byte above 0x7F has to come through the paste unchanged.
  t.display.PushPaste("ab\x84");
  t.display.PushMouse(TMouseAction::WheelDown, 3, 3);
  // The wheel goes by the pointer position, not by the focus: the probe is current, yet this turn
  // at column 50 must not reach it.
  t.display.PushMouse(TMouseAction::WheelUp, 50, 3);  // not over the probe
  t.Run();
  EXPECT_EQ(probe->log, "p[ab\x84] wd ");
}

TEST(CoreProgram, IdleBroadcastsCommandSetChangesOnce) {
  THeadlessApp<> t;
  auto* probe = new TProbe(TRect(0, 0, 10, 5));
  TProgram::deskTop->Insert(probe);
  // Both changes happen before the next idle pass, so they are announced together in one
  // broadcast. Disabling command 100 again further down alters nothing and adds none, which keeps
  // the count at 1.
  t.Checkpoint([] {
    TView::DisableCommand(100);
    TView::DisableCommand(101);
  });
  t.Key('a');
  t.Checkpoint([] { TView::DisableCommand(100); });  // no change
  t.Key('b');
  t.Run();
  EXPECT_EQ(probe->commandSetChanges, 1);
}

TEST(CoreProgram, QuitEndsRunAndLeavesTheRestOfTheScript) {
  THeadlessApp<> t;
  auto* probe = new TProbe(TRect(0, 0, 10, 5));
  TProgram::deskTop->Insert(probe);
  t.Key('a');
  // The put event overtakes the key already waiting in the display, so the first Run ends with
  // that key unread.
  t.app.PutEvent(TEvent::Command(cmQuit));
  t.Run();
  EXPECT_EQ(probe->log, "");
  EXPECT_EQ(t.display.PendingCount(), 1u);
  // A second Run must start afresh in spite of the earlier quit, and it picks up the remaining
  // key.
  t.Run();
  EXPECT_EQ(probe->log, "k97 ");
}

class TRefuseQuit : public TView {
 public:
  TRefuseQuit() : TView(TRect(0, 0, 1, 1)) {}
  // Only cmQuit is refused; other checks, such as the one for cmValid, pass.
  bool Valid(uint16_t c) override { return c != cmQuit || allow; }
  bool allow = false;
};

TEST(CoreProgram, QuitIsRefusedWhileAViewIsNotValid) {
  THeadlessApp<> t;
  auto* v = new TRefuseQuit;
  TProgram::deskTop->Insert(v);
  auto* probe = new TProbe(TRect(0, 0, 10, 5));
  TProgram::deskTop->Insert(probe);
  t.app.PutEvent(TEvent::Command(cmQuit));
  t.Key('a');  // still handled: the loop went on
  // With the quit refused, Run returns because the script runs out, after the key has been
  // handled.
  t.Run();
  EXPECT_EQ(probe->log, "k97 ");
}

TEST(CoreProgram, ModalLoopEndsWithCancelWhenTheScriptRunsOut) {
  THeadlessApp<> t;
  // The dialog lives on the stack, so ExecView must take it out of the desktop again without
  // destroying it; the null owner below checks the first half of that.
  TWindow dialog(TRect(10, 5, 40, 15), "Modal", 0);
  t.Key('x');
  EXPECT_EQ(TProgram::deskTop->ExecView(&dialog), cmCancel);
  EXPECT_EQ(dialog.owner, nullptr);
  // The desktop redrew what the dialog covered.
  t.Run();
  // Desktop row 5 is screen row 6, so the picture covers the 30 by 10 cells where the dialog
  // stood.
  EXPECT_TRUE(ScreenShows(t, 10, 6, TPicture(10, "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░")));
}

TEST(CoreProgram, EndModalReturnsTheCommand) {
  THeadlessApp<> t;
  struct TOkWindow : TWindow {
    using TWindow::TWindow;
    void HandleEvent(TEvent& e) override {
      TWindow::HandleEvent(e);
      if (e.what == evKeyDown && e.keyDown.keyCode == kbEnter) {
        // EndModal sets the result that ExecView returns. The loop reads nothing more after it, so
        // 'z' stays pending.
        EndModal(cmOK);
        ClearEvent(e);
      }
    }
  } dialog(TRect(10, 5, 40, 15), "Modal", 0);
  t.Key(kbEnter);
  t.Key('z');
  EXPECT_EQ(TProgram::deskTop->ExecView(&dialog), cmOK);
  EXPECT_EQ(t.display.PendingCount(), 1u);
}

TEST(CoreProgram, ClosingAModalWindowCancelsIt) {
  THeadlessApp<> t;
  TWindow dialog(TRect(10, 5, 40, 15), "Modal", 0);
  // In a modal window cmClose must end the loop with cmCancel and not destroy the window, which
  // here is a local variable.
  t.app.PutEvent(TEvent::Command(cmClose));
  t.Key('z');
  EXPECT_EQ(TProgram::deskTop->ExecView(&dialog), cmCancel);
  // The unread 'z' proves that the close ended the loop: a script that ran out would also give
  // cmCancel, but with nothing pending.
  EXPECT_EQ(t.display.PendingCount(), 1u);
}

TEST(CoreProgram, ResizeMovesBarsAndKeepsWindowsInside) {
  THeadlessApp<> t;
  auto* probe = new TProbe(TRect(0, 0, 1, 1));
  TProgram::deskTop->Insert(probe);
  TWindow* w = NewWindow(TRect(50, 10, 78, 22), "R", 1, 'r');
  TProgram::deskTop->Insert(w);
  t.Resize(100, 40);
  t.Run();
  // Row 0 goes to the menu bar and row 39 to the status line, leaving rows 1 to 38; the lower
  // right corner of a TRect is exclusive.
  EXPECT_EQ(TProgram::deskTop->GetBounds(), TRect(0, 1, 100, 39));
  EXPECT_EQ(TProgram::statusLine->GetBounds(), TRect(0, 39, 100, 40));
  EXPECT_EQ(t.Screen().Width(), 100);
  EXPECT_EQ(t.Row(39).size(), 100u);
  EXPECT_EQ(probe->screenChanges, 1);
  TRect d = TProgram::deskTop->GetExtent();
  TRect b = w->GetBounds();
  // The lower right corner lies just outside the window and may equal that of the desktop, so it
  // is compared with <= and not tested with Contains.
  EXPECT_TRUE(d.Contains(b.a) && b.b.x <= d.b.x && b.b.y <= d.b.y);
  // Twelve rows less the two bars leave ten for the desktop. The window was created 12 rows high,
  // so it has to shrink as well as move.
  t.Resize(40, 12);
  t.Run();
  b = w->GetBounds();
  d = TProgram::deskTop->GetExtent();
  EXPECT_EQ(d, TRect(0, 0, 40, 10));
  EXPECT_TRUE(b.a.x >= 0 && b.a.y >= 0 && b.b.x <= 40 && b.b.y <= 10)
      << b.a.x << "," << b.a.y << " " << b.b.x << "," << b.b.y;
  EXPECT_EQ(t.Row(11).size(), 40u);
  EXPECT_TRUE(ScreenShows(t, w->origin.x, w->origin.y + 1, {"╔═[■]═", "║rrrrr"}));
}

TEST(CoreProgram, ResizeToAVeryNarrowScreenAndBack) {
  THeadlessApp<> t;
  TWindow* w = NewWindow(TRect(10, 2, 60, 20), "N", 1, 'n');
  TProgram::deskTop->Insert(w);
  // Two rows hold only the bars, so the desktop has no height left; F10 and Esc then open and
  // leave the menu on a screen three columns wide.
  t.Resize(3, 2);
  t.Key(kbF10);
  t.Key(kbEsc);
  t.Resize(80, 25);
  t.Run();
  EXPECT_EQ(t.Row(24).size(), 80u);
  // The window may have changed its place, but it is inside and drawn there.
  TRect b = w->GetBounds();
  EXPECT_TRUE(b.a.x >= 0 && b.a.y >= 0 && b.b.x <= 80 && b.b.y <= 23);
  EXPECT_TRUE(ScreenShows(t, b.a.x, b.a.y + 1, {"╔═[■]═", "║nnnnn"}));
}

TEST(CoreProgram, BarsAreLaidOutAgainAfterAOneRowScreen) {
  // One row is too few for both bars, and two rows leave the desktop empty. Growing back to 25
  // rows must not carry over sizes squeezed in that state.
  for (auto [w, h] : {std::pair{80, 1}, {1, 1}, {80, 2}}) {
    THeadlessApp<> t;
    t.Resize(w, h);
    t.Resize(80, 25);
    t.Run();
    EXPECT_EQ(TProgram::deskTop->GetBounds(), TRect(0, 1, 80, 24));
    EXPECT_EQ(TProgram::menuBar->GetBounds(), TRect(0, 0, 80, 1));
    // Row 23 is the last desktop row and must show the background pattern; the status line has to
    // be back on row 24.
    EXPECT_EQ(t.Row(23), std::string(80, '\xB0'));
    EXPECT_EQ(t.Attr(0, 24), 0x70);
  }
}

class TInvalidWindow : public TWindow {
 public:
  using TWindow::TWindow;
  // Fails just the cmValid check that is made before a view is put on the desktop.
  bool Valid(uint16_t command) override { return command != cmValid; }
};

class TMemoryApp : public TApplication {
 public:
  using TApplication::TApplication;
  void OutOfMemory() override { ++reports; }
  int reports = 0;
};

TEST(CoreProgram, InvalidViewsAreDestroyedAndReported) {
  THeadlessApp<TMemoryApp> t;
  // The call takes over the new window: a view that fails the check is destroyed there and
  // reported through OutOfMemory, and the caller gets null, so nothing is deleted here.
  EXPECT_EQ(t.app.InsertWindow(new TInvalidWindow(TRect(0, 0, 20, 6), "X", 1)), nullptr);
  EXPECT_EQ(t.app.ExecuteDialog(new TInvalidWindow(TRect(0, 0, 20, 6), "Y", 0)), cmCancel);
  EXPECT_EQ(t.app.reports, 2);
  EXPECT_EQ(TProgram::deskTop->Count(), 1);
  TWindow* ok = t.app.InsertWindow(NewWindow(TRect(0, 0, 20, 6), "Z", 1));
  EXPECT_NE(ok, nullptr);
  EXPECT_EQ(TProgram::deskTop->current, ok);
  EXPECT_EQ(t.app.reports, 2);
}

TEST(CoreProgram, BreakInputSetsTheFlag) {
  THeadlessApp<> t;
  // The flag is static and outlives the application object, so it is cleared before the test and
  // again after it.
  TProgram::ctrlBreakHit = false;
  TInputEvent e;
  e.kind = TInputKind::Break;
  t.display.PushInput(e);
  t.Run();
  EXPECT_TRUE(TProgram::ctrlBreakHit);
  TProgram::ctrlBreakHit = false;
}

// A display read as a terminal is: PollBreak may look at its waiting input.
class TLiveDisplay : public THeadlessDisplay {
 public:
  using THeadlessDisplay::THeadlessDisplay;
  bool Scripted() const override { return false; }
};

TEST(CoreProgram, PollBreakTakesTheBreakAndKeepsTheRest) {
  // The display is declared before the application that refers to it, so it is destroyed after it.
  TLiveDisplay display(80, 25);
  TApplication app(display);
  app.InitViews();
  TProgram::ctrlBreakHit = false;
  EXPECT_FALSE(app.PollBreak());
  display.PushKey('a');
  TInputEvent brk;
  brk.kind = TInputKind::Break;
  display.PushInput(brk);
  display.PushKey('b');
  // PollBreak has to read past 'a' to find the break, so it must keep what it took on the way.
  EXPECT_TRUE(app.PollBreak());
  // Clearing the flag lets the last check show that GetEvent does not deliver the same break a
  // second time.
  TProgram::ctrlBreakHit = false;
  // The keys come afterwards, in order; the break is gone.
  TEvent e;
  app.GetEvent(e);
  EXPECT_EQ(e.what, evKeyDown);
  EXPECT_EQ(e.keyDown.keyCode, 'a');
  app.GetEvent(e);
  EXPECT_EQ(e.keyDown.keyCode, 'b');
  EXPECT_FALSE(TProgram::ctrlBreakHit);
}

TEST(CoreProgram, FlushesOnlyWhenSomethingChanged) {
  THeadlessApp<> t;
  auto* probe = new TProbe(TRect(0, 0, 10, 5));
  TProgram::deskTop->Insert(probe);
  t.Run();
  // The baseline is taken after a complete Run, so the flush for inserting the probe is already
  // counted.
  int before = t.display.flushes;
  for (int i = 0; i < 5; ++i) t.Key('a');
  t.Run();
  // Run repaints once at its start; keys that change nothing cause no further flush.
  EXPECT_EQ(t.display.flushes, before + 1);
}

}  // namespace
}  // namespace quill

namespace quill::testing {
namespace {

TEST(CoreProgram, EventQueuedTellsOfAPutBackEvent) {
  THeadlessApp<TApplication> t;
  t.Key(0x1E61);
  EXPECT_FALSE(t.app.EventQueued()) << "input is not a put-back event";
  t.app.PutEvent(TEvent::Command(cmOK));
  EXPECT_TRUE(t.app.EventQueued());
  TEvent e;
  // The put event comes out ahead of the waiting key. EventQueued is then false again although the
  // key is still there, since unlike EventAvail it does not count display input.
  t.app.GetEvent(e);
  EXPECT_EQ(e.what, evCommand);
  EXPECT_FALSE(t.app.EventQueued());
}

}  // namespace
}  // namespace quill::testing

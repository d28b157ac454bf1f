// Focus, selection and event routing in groups.
#include <gtest/gtest.h>

#include "tests/textui/core_test_util.h"

namespace quill {
namespace {

using coretest::NewWindow;
using coretest::TFillView;
using testing::THeadlessApp;

// Appends its tag to a shared log for every event it sees.
class TTagView : public TView {
 public:
  TTagView(const TRect& r, char tag, std::string* log) : TView(r), tag_(tag), log_(log) {
    // All mask bits are set so that broadcasts, too, get as far as HandleEvent.
    eventMask = 0xFFFF;
  }
  void HandleEvent(TEvent& e) override {
    // The base class goes first because it may use up the event: a click that only selects the
    // view comes back as evNothing and is then neither logged nor consumed.
    TView::HandleEvent(e);
    if (e.what == evNothing) return;
    if (e.what == evBroadcast && e.message.command == cmReceivedFocus)
      received.push_back(e.message.infoPtr);
    // Only keys, presses and the test broadcast are logged.
    if (e.what == evKeyDown || e.what == evMouseDown ||
        (e.what == evBroadcast && e.message.command == 300))
      log_->push_back(tag_);
    // Broadcasts are exempt from consume, so a consuming view does not cut off the focus
    // broadcasts for the views behind it. Only consumeBroadcast stops one, and only command 300.
    if (consume && e.what != evBroadcast) ClearEvent(e);
    if (consumeBroadcast && e.what == evBroadcast && e.message.command == 300) ClearEvent(e);
  }
  bool consume = false;
  bool consumeBroadcast = false;
  std::vector<void*> received;

 private:
  char tag_;
  std::string* log_;
};

TEST(CoreFocus, InsertedWindowGetsFocusDownTheChain) {
  THeadlessApp<> t;
  TWindow* a = NewWindow(TRect(0, 0, 30, 10), "A", 1);
  TWindow* b = NewWindow(TRect(5, 5, 35, 15), "B", 2);
  TProgram::deskTop->Insert(a);
  TProgram::deskTop->Insert(b);
  EXPECT_TRUE(b->GetState(sfSelected | sfFocused | sfActive));
  EXPECT_TRUE(b->current->GetState(sfFocused));
  EXPECT_FALSE(a->GetState(sfSelected));
  // sfSelected is relative to a view's own group, while sfFocused needs the whole chain above it
  // to be selected. When b takes over, the view inside a therefore loses only sfFocused.
  EXPECT_FALSE(a->current->GetState(sfFocused));
  EXPECT_TRUE(a->current->GetState(sfSelected));  // still the current view inside a
}

TEST(CoreFocus, PhasesRunPreFocusedPost) {
  THeadlessApp<> t;
  std::string log;
  TWindow* w = new TWindow(TRect(0, 0, 40, 10), "P", 1);
  auto* pre = new TTagView(TRect(1, 1, 2, 2), 'p', &log);
  pre->options |= ofPreProcess;
  auto* post = new TTagView(TRect(2, 1, 3, 2), 'q', &log);
  post->options |= ofPostProcess;
  auto* focused = new TTagView(TRect(3, 1, 4, 2), 'f', &log);
  focused->options |= ofSelectable;
  // Insert puts each view in front of the earlier ones, so going by depth alone would log "fpq".
  // The order "pfq" can only come from the phases.
  w->Insert(post);
  w->Insert(pre);
  w->Insert(focused);
  TProgram::deskTop->Insert(w);
  log.clear();
  t.Key('x');
  t.Run();
  EXPECT_EQ(log, "pfq");
  // A pre-process view that takes the key stops it.
  log.clear();
  // The press is logged before it is cleared, so 'p' still appears; the focused and post-process
  // phases then find no event left.
  pre->consume = true;
  t.Key('x');
  t.Run();
  EXPECT_EQ(log, "p");
}

TEST(CoreFocus, BroadcastReachesAllUntilOneTakesIt) {
  THeadlessApp<> t;
  std::string log;
  auto* a = new TTagView(TRect(0, 0, 1, 1), 'a', &log);
  auto* b = new TTagView(TRect(1, 0, 2, 1), 'b', &log);
  auto* c = new TTagView(TRect(2, 0, 3, 1), 'c', &log);
  TProgram::deskTop->Insert(a);
  TProgram::deskTop->Insert(b);
  TProgram::deskTop->Insert(c);
  log.clear();
  // Message returns the view that cleared the event, or null when nobody did. The broadcast runs
  // front to back, hence "cba" for views inserted as a, b, c.
  EXPECT_EQ(Message(TProgram::deskTop, evBroadcast, 300, nullptr), nullptr);
  EXPECT_EQ(log, "cba");
  log.clear();
  b->consumeBroadcast = true;
  EXPECT_EQ(Message(TProgram::deskTop, evBroadcast, 300, nullptr), b);
  // b logs the event before clearing it, and a, which lies behind b, no longer sees it.
  EXPECT_EQ(log, "cb");
}

TEST(CoreFocus, ReceivedFocusIsBroadcastWithTheView) {
  THeadlessApp<> t;
  std::string log;
  auto* listener = new TTagView(TRect(0, 0, 1, 1), 'l', &log);
  // The listener has to be in the desktop before the window, or it would miss the broadcast sent
  // when the window takes the focus.
  TProgram::deskTop->Insert(listener);
  TWindow* w = NewWindow(TRect(0, 0, 30, 10), "A", 1);
  TProgram::deskTop->Insert(w);
  ASSERT_FALSE(listener->received.empty());
  EXPECT_EQ(listener->received.back(), w);
}

TEST(CoreFocus, MouseGoesToTheTopmostViewUnderIt) {
  THeadlessApp<> t;
  std::string log;
  auto* back = new TTagView(TRect(0, 0, 20, 10), 'b', &log);
  auto* front = new TTagView(TRect(5, 5, 10, 8), 'f', &log);
  TProgram::deskTop->Insert(back);
  TProgram::deskTop->Insert(front);
  front->consume = back->consume = true;
  log.clear();
  // Clicks use screen coordinates and the desktop begins at screen row 1, so (6, 7) is desktop (6,
  // 6), which lies inside 5..9 by 5..7 of front.
  t.Click(6, 7);    // over both: front
  t.Click(1, 2);    // only back
  t.Click(50, 20);  // neither (the background takes nothing)
  t.Run();
  EXPECT_EQ(log, "fb");
}

TEST(CoreFocus, FirstClickSelectsAndIsDeliveredOnlyWithOfFirstClick) {
  THeadlessApp<> t;
  std::string log;
  TWindow* w = new TWindow(TRect(0, 0, 40, 10), "F", 1);
  auto* plain = new TTagView(TRect(1, 1, 5, 2), 'p', &log);
  auto* first = new TTagView(TRect(1, 2, 5, 3), 'f', &log);
  auto* other = new TTagView(TRect(1, 3, 5, 4), 'o', &log);
  for (auto* v : {plain, first, other}) {
    v->options |= ofSelectable;
    v->consume = true;
    w->Insert(v);
  }
  first->options |= ofFirstClick;
  TProgram::deskTop->Insert(w);
  // The clicks below must land on views that are not yet current, or they would not be first
  // clicks. Each selectable view becomes current when inserted, which leaves other, the last one.
  ASSERT_EQ(w->current, other);
  log.clear();
  // Window row 1 is screen row 2, below the menu bar. The selecting click is cleared in
  // TView::HandleEvent, so plain logs nothing.
  t.Click(2, 2);  // plain: selected, click swallowed
  t.Click(2, 3);  // first: selected and told
  t.Run();
  EXPECT_EQ(w->current, first);
  EXPECT_EQ(log, "f");
}

TEST(CoreFocus, DisabledViewsGetNoFocusNorInput) {
  THeadlessApp<> t;
  TWindow* w = new TWindow(TRect(0, 0, 40, 10), "D", 1);
  auto* a = new TFillView(TRect(1, 1, 5, 2), 'a');
  auto* b = new TFillView(TRect(1, 2, 5, 3), 'b');
  auto* c = new TFillView(TRect(1, 3, 5, 4), 'c');
  w->Insert(a);
  w->Insert(b);
  w->Insert(c);
  TProgram::deskTop->Insert(w);
  // Inserting left c current; starting from a makes Tab meet the disabled b before it can reach c.
  w->SetCurrent(a, TSelectMode::normalSelect);
  b->SetState(sfDisabled, true);
  t.Key(kbTab);  // skips b
  t.Key('x');
  t.Click(2, 3);  // b does not take the click
  // This key shows where the focus is after the click on b: it has to follow 'x' into c.
  t.Key('y');
  t.Run();
  EXPECT_EQ(w->current, c);
  EXPECT_EQ(c->typed, "xy");
  EXPECT_EQ(b->typed, "");
}

TEST(CoreFocus, HidingTheCurrentWindowSelectsTheNext) {
  THeadlessApp<> t;
  TWindow* a = NewWindow(TRect(0, 0, 30, 10), "A", 1, 'a');
  TWindow* b = NewWindow(TRect(5, 5, 35, 15), "B", 2, 'b');
  TProgram::deskTop->Insert(a);
  TProgram::deskTop->Insert(b);
  b->Hide();
  EXPECT_EQ(TProgram::deskTop->current, a);
  t.Run();
  // Screen (6, 7) is desktop (6, 6), a cell inside both windows, so its letter tells which of them
  // is on top.
  EXPECT_EQ(t.Char(6, 7), 'a');
  b->Show();
  EXPECT_EQ(TProgram::deskTop->current, b);
  t.Run();
  EXPECT_EQ(t.Char(6, 7), 'b');
}

TEST(CoreFocus, SelectingAWindowBehindANonSelectableViewMovesItToTheFront) {
  THeadlessApp<> t;
  TWindow* a = NewWindow(TRect(0, 0, 30, 10), "A", 1);
  TProgram::deskTop->Insert(a);
  auto* pinned = new TView(TRect(50, 0, 60, 3));
  TProgram::deskTop->Insert(pinned);
  TWindow* b = NewWindow(TRect(5, 5, 35, 15), "B", 2);
  TProgram::deskTop->InsertBefore(b, a);
  // b went in behind pinned, and was selected as the frontmost selectable.
  EXPECT_EQ(TProgram::deskTop->current, b);
  // Front to back the desktop holds pinned, b, a. Selecting a has to lift it past pinned as well,
  // although pinned can never be current itself.
  a->Select();
  EXPECT_EQ(TProgram::deskTop->current, a);
  EXPECT_EQ(TProgram::deskTop->First(), a);
}

// Counts its draws.
class TCountingView : public TView {
 public:
  using TView::TView;
  void Draw() override {
    ++draws;
    TView::Draw();
  }
  int draws = 0;
};

TEST(CoreFocus, LockedGroupDrawsOnceAtUnlock) {
  THeadlessApp<> t;
  auto* v = new TCountingView(TRect(0, 0, 10, 5));
  TProgram::deskTop->Insert(v);
  // Inserting the view may already have drawn it, so counting starts here.
  v->draws = 0;
  TProgram::deskTop->Lock();
  // While the owner is locked these requests do not reach Draw; Unlock makes up for all five with
  // a single repaint.
  for (int i = 0; i < 5; ++i) v->DrawView();
  EXPECT_EQ(v->draws, 0);
  TProgram::deskTop->Unlock();
  EXPECT_EQ(v->draws, 1);
}

TEST(CoreFocus, DestroyingAWindowFromItsOwnHandlerIsSafe) {
  THeadlessApp<> t;
  for (int i = 0; i < 5; ++i)
    TProgram::deskTop->Insert(NewWindow(TRect(i, i, 30 + i, 10 + i), "W", i + 1));
  // cmClose goes to the front window, which destroys itself; repeat until none is left.
  for (int i = 0; i < 7; ++i) t.app.PutEvent(TEvent::Command(cmClose));
  t.Run();
  EXPECT_EQ(TProgram::deskTop->Count(), 1);  // the background
  EXPECT_EQ(TProgram::deskTop->current, nullptr);
}

}  // namespace
}  // namespace quill

// The result window: its place, rows and colours, showing an entry in its text (also when
// the text was closed), entries that follow edits, the tile area and the stream form.
#include "editor/result_window.h"

#include <gtest/gtest.h>

#include "common/commands.h"
#include "common/help_contexts.h"
#include "edit_test_support.h"
#include "textui/stream_memory.h"
#include "textui/stream_registry.h"
#include "textui/stream_views.h"

namespace quill::testing {
namespace {

class ResultWindowTest : public EditTest {
 protected:
  void SetUp() override {
    EditTest::SetUp();
    a = OpenText(Lines(12, "a"), "a.txt", TRect(0, 0, 80, 16));
    b = OpenText(Lines(30, "b"), "b.txt", TRect(0, 0, 80, 16));
  }
  // Each line carries its own number, counted from 1, so a line can still be recognised after
  // others were inserted above it.
  static std::vector<std::string> Lines(int n, const std::string& prefix) {
    std::vector<std::string> lines;
    for (int i = 1; i <= n; ++i) lines.push_back(prefix + " line " + std::to_string(i));
    return lines;
  }
  std::string Name(TTextView* v) const { return v->Store->FileName; }
  // A window over entries of a (lines 3 and 10) and b (line 25).
  TSearchResultWindow* OpenResults() {
    // The entries are added in reverse, so the order seen in the window comes from the list and
    // not from these calls.
    auto* list = new TSearchResultList;
    list->Add(TResultEntry{Name(b), 25, 0, "b line 25"});
    list->Add(TResultEntry{Name(a), 10, 0, "a line 10"});
    list->Add(TResultEntry{Name(a), 3, 0, "a line 3"});
    return OpenResultWindow("Suchen: line", list);
  }
  TTextView* a = nullptr;
  TTextView* b = nullptr;
};

// Seven rows are the frame at top and bottom and five rows of entries. The title is on screen row
// 17 and the three entries on rows 18 to 20, which leaves row 21 blank.
TEST_F(ResultWindowTest, SevenRowsAtTheBottomWithTheEntriesInOrder) {
  TSearchResultWindow* w = OpenResults();
  ASSERT_NE(w, nullptr);
  Run();
  // Desktop rows 16..22 are screen rows 17..23, just above the status line.
  EXPECT_EQ(w->GetBounds(), TRect(0, 16, 80, 23));
  EXPECT_NE(app.Row(17).find(" Suchen: line "), std::string::npos);
  EXPECT_EQ(app.Text(1, 18, 30), " a.txt(3): a line 3           ");
  EXPECT_EQ(app.Text(1, 19, 30), " a.txt(10): a line 10         ");
  EXPECT_EQ(app.Text(1, 20, 30), " b.txt(25): b line 25         ");
  // The focused row in the selected colour, the others in the normal one.
  EXPECT_EQ(app.Attr(2, 18), 0x1F);
  EXPECT_EQ(app.Attr(2, 19), 0x30);
  EXPECT_EQ(app.Attr(2, 21), 0x30);  // past the end: blank
  EXPECT_EQ(w->helpCtx, hcSearchResults);
}

// Enter keeps the result window active and puts the text's window directly behind it, so the user
// can go on through the list. Space shows the entry and makes the text's window the active one.
TEST_F(ResultWindowTest, EnterShowsTheEntryBehindTheWindowSpaceGoesToTheText) {
  TSearchResultWindow* w = OpenResults();
  TTextWindow* wa = FindTextWindowOf(Name(a));
  ASSERT_NE(wa, nullptr);
  app.Key(kbDown);
  app.Key(kbEnter);  // a.txt(10)
  // The check is queued between the keys, so it sees the state after Enter and before Space
  // changes the active window.
  app.Checkpoint([&] {
    EXPECT_EQ(TProgram::deskTop->current, w);
    EXPECT_EQ(w->Next(), wa);
    EXPECT_EQ(a->CurLine, 10);
    EXPECT_EQ(a->CurCol, 1);
    EXPECT_TRUE(a->ErrorLineShown);
  });
  app.Key(kbDown);
  app.Key(kbSpace);  // b.txt(25): its window becomes the active one
  Run();
  EXPECT_EQ(TProgram::deskTop->current, FindTextWindowOf(Name(b)));
  EXPECT_EQ(b->CurLine, 25);
}

TEST_F(ResultWindowTest, AClosedTextIsOpenedAgain) {
  TSearchResultWindow* w = OpenResults();
  // The name is copied while the text is still open, as a must not be used once its window is
  // closed.
  const std::string nameA = Name(a);
  Message(FindTextWindowOf(nameA), evCommand, cmClose, nullptr);
  Run();
  ASSERT_EQ(FindTextWindowOf(nameA), nullptr);
  app.Key(kbDown);
  app.Key(kbEnter);
  Run();
  TTextWindow* again = FindTextWindowOf(nameA);
  ASSERT_NE(again, nullptr);
  // The reopened text has a new view, so the line is read through the window just found and not
  // through a.
  EXPECT_EQ(again->View->CurLine, 10);
  EXPECT_EQ(w->Next(), again);
}

TEST_F(ResultWindowTest, EntriesFollowLinesInsertedAndDeleted) {
  TSearchResultWindow* w = OpenResults();
  // Two lines inserted at the top of a, then line 5 (old 3) deleted.
  a->Store->InsertLine(0, "new");
  a->Store->InsertLine(0, "new");
  Run();
  EXPECT_EQ(w->Viewer->List()->TextAt(0), Name(a) + "(5): a line 3");
  EXPECT_EQ(app.Text(1, 19, 30), " a.txt(12): a line 10         ");
  a->Store->DeleteLine(4);
  Run();
  EXPECT_EQ(w->Viewer->range, 2);
  EXPECT_EQ(app.Text(1, 18, 30), " a.txt(11): a line 10         ");
  app.Key(kbEnter);
  Run();
  EXPECT_EQ(a->CurLine, 11);
  EXPECT_EQ(a->Line(a->CurLine), "a line 10");
}

TEST_F(ResultWindowTest, HorizontalScrollingAndTheTileArea) {
  TSearchResultWindow* w = OpenResults();
  app.Key(kbRight);  // the horizontal bar handles the keyboard
  app.Key(kbRight);
  Run();
  // Two steps to the right cut "a." off the entry, but the blank in front of it stays.
  EXPECT_EQ(w->Viewer->indent, 2);
  EXPECT_EQ(app.Text(1, 18, 12), " txt(3): a l");
  // The window answers the query by clearing the event and giving its top row, 16, as the lower
  // limit for tiling. While hidden it takes no room and leaves the event as it was.
  TEvent q = TEvent::Command(cmTileBottomQuery);
  w->HandleEvent(q);
  EXPECT_EQ(q.what, evNothing);
  EXPECT_EQ(q.message.infoLong, 16);
  w->Hide();
  TEvent hidden = TEvent::Command(cmTileBottomQuery);
  w->HandleEvent(hidden);
  EXPECT_EQ(hidden.what, evCommand);
}

TEST_F(ResultWindowTest, StreamRoundTrip) {
  RegisterTextUiStreamTypes();
  TSearchResultWindow* w = OpenResults();
  // A focus other than the first row shows that it is really restored.
  w->Viewer->FocusItemNum(2);
  Run();
  TMemoryStream m;
  {
    TPeerStoreScope scope(TProgram::deskTop);
    Put<TView>(m, w);
  }
  ASSERT_TRUE(m.Ok());
  // The first window is closed before reading, so w must not be used from here on.
  Message(w, evCommand, cmClose, nullptr);
  TMemoryStream in(m.Data().data(), m.Data().size());
  auto* back = dynamic_cast<TSearchResultWindow*>(Get<TView>(in));
  ASSERT_NE(back, nullptr);
  ASSERT_NE(back->Viewer, nullptr);
  EXPECT_EQ(back->title, "Suchen: line");
  EXPECT_EQ(back->Viewer->range, 3);
  EXPECT_EQ(back->Viewer->focused, 2);
  // The viewer must be linked to the scroll bars of the window that was read, not to those of the
  // one written.
  EXPECT_EQ(back->Viewer->vScrollBar, back->VScrollBar);
  EXPECT_EQ(back->Viewer->hScrollBar, back->HScrollBar);
  // A window read from a stream is not on the desktop yet. It has to be inserted before Enter can
  // reach it.
  TProgram::deskTop->Insert(back);
  app.Key(kbEnter);
  Run();
  EXPECT_EQ(b->CurLine, 25);
  // Cut short: no window.
  TMemoryStream cut(m.Data().data(), m.Data().size() / 2);
  EXPECT_EQ(Get<TView>(cut), nullptr);
}

}  // namespace
}  // namespace quill::testing

namespace quill::testing {
namespace {

// A terminal of 40 rows leaves 38 for the desktop, and the window keeps its seven rows, so its top
// is 38 - 7 = 31. The viewer loses the frame on each side, 100 - 2 by 7 - 2, and the scroll bars
// lie on the right and bottom frame.
TEST_F(ResultWindowTest, StaysAtTheBottomWhenTheTerminalGrows) {
  TSearchResultWindow* w = OpenResults();
  app.Resize(100, 40);
  Run();
  EXPECT_EQ(w->GetBounds(), TRect(0, 31, 100, 38));
  EXPECT_EQ(w->Viewer->size, TPoint(98, 5));
  EXPECT_EQ(w->VScrollBar->GetBounds(), TRect(99, 1, 100, 6));
  EXPECT_EQ(w->HScrollBar->GetBounds(), TRect(2, 6, 98, 7));
}

}  // namespace
}  // namespace quill::testing

namespace quill::testing {
namespace {

TEST_F(ResultWindowTest, ALineThatIsNoLongerThereIsReported) {
  auto* list = new TSearchResultList;
  list->Add(TResultEntry{Name(a), 50, 0, "gone"});
  OpenResultWindow("Suchen: gone", list);
  app.Key(kbEnter);
  // The message has to be looked for while it is open; the Enter queued after this check closes
  // it.
  app.Checkpoint([this] {
    bool shown = false;
    for (int y = 0; y < 25; ++y)
      shown = shown || app.Row(y).find("Zeile 50 gibt es in a.txt nicht") != std::string::npos;
    EXPECT_TRUE(shown);
  });
  app.Key(kbEnter);
  Run();
  EXPECT_EQ(a->CurLine, 1);
}

}  // namespace
}  // namespace quill::testing

// One text of a find in all open texts: its matching lines go to the shared result list,
// once per line and once per text, and the cursor returns to where it was.
#include <gtest/gtest.h>

#include "../editor/edit_test_support.h"
#include "platform/clock.h"
#include "search/case_tables.h"
#include "search/find_dialogs.h"
#include "search/find_dialogs_commands.h"
#include "search/find_engine_results.h"
#include "search/search_settings.h"
#include "textui/dialog.h"
#include "textui/stream_memory.h"
#include "textui/stream_registry.h"
#include "textui/stream_views.h"

namespace quill::testing {
namespace {

// A result list whose answers the test sets beforehand. It travels as the info pointer of
// cmFindInWindow; the window queries the flags and hands over its entries through Add.
class TListSink : public TFindResultSink {
 public:
  // True while the dialog still has to be shown. The window clears it after O.K. and after a
  // cancel alike.
  bool pending = false;
  bool stopped = false;
  bool breakAfterFirst = false;
  std::vector<std::string> entries;
  bool DialogPending() const override { return pending; }
  void ClearDialogPending() override { pending = false; }
  bool Stopped() const override { return stopped; }
  void Add(const std::string& entry) override { entries.push_back(entry); }
  // The break depends on the count of hits, so it comes after the first match has been counted and
  // not before the search has begun.
  bool BreakHit() const override { return breakAfterFirst && SearchState().FoundCount >= 1; }
};

class FindInWindowTest : public EditTest {
 protected:
  void SetUp() override {
    EditTest::SetUp();
    // Settings and state are shared by the whole program, so without the reset a test would start
    // with what the previous one left behind.
    ResetSearch();
    BuildCaseTables(false);
    InstallSearchCommands();
    // A text counts as already searched if it carries the current stamp; a new stamp makes each
    // test a command of its own.
    NewCommandStamp();
  }
  // As the program does before it asks a window: the previous position, then the start.
  void StartAt(TTextView* v, TTextPos previous) {
    // The order matters: RememberPosition reads the cursor, so it has to run after Place and
    // before the cursor goes to 1, 1. The remembered position is the one the command returns to.
    Place(v, previous);
    RememberPosition(*v);
    v->CurLine = v->CurCol = 1;
  }
  int RowOf(const std::string& text) const {
    for (int y = 0; y < 25; ++y)
      if (app.Row(y).find(text) != std::string::npos) return y;
    return -1;
  }
  // The checks run when the script reaches this point, while the dialog is open. It has no group
  // for the direction, since this search runs forward.
  void ExpectDialog() {
    app.Checkpoint([this] {
      EXPECT_GE(RowOf("In allen Dateien Suchen"), 0);
      EXPECT_GE(RowOf("Suchgebiet"), 0);
      EXPECT_EQ(RowOf("Suchrichtung"), -1);
    });
  }
  // The message is sent from inside the event loop, in order with the scripted keys. The sink is
  // held by reference and must therefore live until Run() has returned.
  void Send(TTextView* v, TListSink& sink) {
    app.Checkpoint([v, &sink] { Message(v, evCommand, cmFindInWindow, &sink); });
  }
};

// "two two" gives one entry but counts twice, and "Two" is left out by the case option: two
// entries and 1 + 1 + 1 = 3 matches.
TEST_F(FindInWindowTest, EveryMatchingLineOnceAndEveryMatchCounted) {
  TTextView* v = OpenText({"two two", "one", "two", "Two"}, "w.txt");
  StartAt(v, {2, 3});
  SearchSettings().FindText = "two";
  SearchSettings().FindOptions = foMatchCase;
  TListSink sink;
  Send(v, sink);
  Run();
  const std::string name = v->Store->FileName;
  EXPECT_EQ(sink.entries, (std::vector<std::string>{name + "(1): two two", name + "(3): two"}));
  EXPECT_EQ(SearchState().FoundCount, 3);
  EXPECT_EQ(v->CurLine, 2);
  EXPECT_EQ(v->CurCol, 3);
  EXPECT_FALSE(v->Found.shown);
  EXPECT_TRUE(SearchState().LastOpFind);
  EXPECT_TRUE(SearchState().RedrawAfterFind);
  // The command searches forward from the cursor, which is why StartAt puts the cursor at the
  // beginning of the text first.
  EXPECT_EQ(SearchSettings().FindOrigin, fbCursor);
  EXPECT_EQ(SearchSettings().FindDirection, fdForward);
  // The search ends with a miss after the last hit, and that must not bring up the message box.
  EXPECT_EQ(RowOf("Text nicht gefunden."), -1);
}

TEST_F(FindInWindowTest, ATextIsSearchedOncePerCommand) {
  TTextView* v = OpenText({"x"}, "w.txt");
  TTextView* twin = Open("w.txt")->View;
  SearchSettings().FindText = "x";
  TListSink sink;
  Send(v, sink);
  // Both windows show the same file and get the message under the same stamp, so the second one
  // finds the text already searched and adds nothing.
  Send(twin, sink);
  Run();
  EXPECT_EQ(sink.entries.size(), 1u);
  EXPECT_EQ(SearchState().FoundCount, 1);
}

TEST_F(FindInWindowTest, NoMatchShowsNoBox) {
  TTextView* v = OpenText({"abc"}, "w.txt");
  StartAt(v, {1, 2});
  SearchSettings().FindText = "q";
  TListSink sink;
  Send(v, sink);
  Run();
  EXPECT_TRUE(sink.entries.empty());
  EXPECT_EQ(RowOf("Text nicht gefunden."), -1);
  EXPECT_EQ(v->CurCol, 2);
}

// The match stays counted but its entry is dropped. The sink offers no way to take an entry back,
// so the window must hold its entries until it is through with the text.
TEST_F(FindInWindowTest, BreakDiscardsTheEntriesOfTheText) {
  TTextView* v = OpenText({"a", "a", "a"}, "w.txt");
  SearchSettings().FindText = "a";
  TListSink sink;
  sink.breakAfterFirst = true;
  Send(v, sink);
  Run();
  EXPECT_TRUE(sink.entries.empty());
  EXPECT_EQ(SearchState().FoundCount, 1);
}

TEST_F(FindInWindowTest, FirstTextAsksWithTheDialog) {
  TTextView* v = OpenText({"alpha beta", "beta"}, "w.txt");
  StartAt(v, {1, 7});
  SearchSettings().FindText = "old";
  SearchSettings().FindScope = fsMarked;
  TListSink sink;
  sink.pending = true;
  Send(v, sink);
  ExpectDialog();
  // The text starts empty; Right picks up the text at the previous position.
  for (int i = 0; i < 4; ++i) app.Key(kbRight);
  app.Key(kbAltG);  // "Global"
  app.Key(kbEnter);
  Run();
  EXPECT_FALSE(sink.pending);
  EXPECT_EQ(SearchSettings().FindText, "beta");  // picked up at the previous position
  EXPECT_EQ(SearchSettings().FindScope, fsGlobal);
  EXPECT_EQ(sink.entries.size(), 2u);
}

TEST_F(FindInWindowTest, CancelledDialogStopsTheCommand) {
  TTextView* v = OpenText({"beta"}, "w.txt");
  TListSink sink;
  sink.pending = true;
  Send(v, sink);
  app.Key(kbEsc);
  Run();
  EXPECT_TRUE(SearchState().SearchCancelled);
  EXPECT_FALSE(sink.pending);
  EXPECT_TRUE(sink.entries.empty());
}

// The dialogs exchange raw records with the settings, so the size a dialog reports must equal the
// size of the record; otherwise the fields would shift or the buffers overrun.
TEST(SearchDialogs, RecordsMatchTheSettingsLayout) {
  TSearchProposal p;
  p.text = "abc";
  TDialog* find = MakeFindDialog(p);
  EXPECT_EQ(find->DataSize(), kFindRecordSize);
  TDialog* replace = MakeReplaceDialog(p);
  EXPECT_EQ(replace->DataSize(), kReplaceRecordSize);
  TDialog* all = MakeFindAllDialog(p);
  // This dialog has 4 bytes behind the text, two words, where the find record holds four.
  EXPECT_EQ(all->DataSize(), kSearchTextField + 4u);
  // A record goes in and comes out unchanged.
  TSearchSettings s;
  s.FindText = "x\x84y";
  s.ReplaceText = "z";
  s.FindOptions = foMatchCase | foConfirm;
  s.FindDirection = fdBackward;
  s.FindScope = fsMarked;
  s.FindOrigin = fbCursor;
  uint8_t in[kReplaceRecordSize], out[kReplaceRecordSize];
  // The way of the values is settings, record, dialog, record, settings; both buffers have the
  // size of the larger, the replace record.
  s.PutReplaceRecord(in);
  replace->SetData(in);
  replace->GetData(out);
  TSearchSettings back;
  back.GetReplaceRecord(out);
  EXPECT_EQ(back.FindText, s.FindText);
  EXPECT_EQ(back.ReplaceText, "z");
  EXPECT_EQ(back.FindOptions, s.FindOptions);
  EXPECT_EQ(back.FindDirection, fdBackward);
  EXPECT_EQ(back.FindScope, fsMarked);
  EXPECT_EQ(back.FindOrigin, fbCursor);
  // The dialogs were never inserted into a group, so the test has to delete them itself.
  delete find;
  delete replace;
  delete all;
}

// Damaged values must not get through: the length 255 is cut to kSearchTextMax, and unknown words
// read back as forward, global and start.
TEST(SearchSettingsRecord, OutOfRangeWordsAreRead) {
  uint8_t rec[kFindRecordSize] = {};
  rec[0] = 255;  // a length beyond the field
  const uint16_t words[4] = {0xFFFF, 7, 9, 3};
  std::memcpy(rec + kSearchTextField, words, sizeof words);
  TSearchSettings s;
  s.GetFindRecord(rec);
  EXPECT_EQ(s.FindText.size(), kSearchTextMax);
  EXPECT_EQ(s.FindDirection, fdForward);
  EXPECT_EQ(s.FindScope, fsGlobal);
  EXPECT_EQ(s.FindOrigin, fbStart);
}

TEST(SearchInputLineStream, RoundTripAndDamagedForm) {
  // Reading creates an object from its registered type, so the types must be registered before
  // Get.
  RegisterTextUiStreamTypes();
  RegisterSearchStreamTypes();
  TSearchInputLine line(TRect(1, 1, 30, 2), 254);
  line.SetText("abc");
  line.lineCopy = "xx abc def";
  line.startCol = 4;
  line.typed = true;
  TMemoryStream m;
  Put<TView>(m, &line);
  ASSERT_TRUE(m.Ok());
  // A second stream over the same bytes reads them from the beginning. The cast below shows that
  // the derived class came back and not just a TView.
  TMemoryStream in(m.Data().data(), m.Data().size());
  TView* v = Get<TView>(in);
  auto* back = dynamic_cast<TSearchInputLine*>(v);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Text(), "abc");
  EXPECT_EQ(back->maxLen, 254);
  EXPECT_EQ(back->lineCopy, "xx abc def");
  EXPECT_EQ(back->startCol, 4);
  EXPECT_TRUE(back->typed);
  delete v;
  // Cut short: no object, an error status.
  TMemoryStream cut(m.Data().data(), m.Data().size() - 10);
  EXPECT_EQ(Get<TView>(cut), nullptr);
  EXPECT_FALSE(cut.Ok());
}

TEST_F(FindInWindowTest, TheViewClaimsTheFindCommands) {
  for (uint16_t c : {cmFind, cmReplace, cmSearchAgain, cmFindInWindow})
    EXPECT_TRUE(ViewCommandRegistered(c)) << c;
}

// The clock stands still at 100, yet the second stamp must be greater. If two commands in the same
// tick shared a stamp, the second would skip texts the first had searched.
TEST(CommandStamp, NeverRepeats) {
  TManualClock clock;
  clock.SetTicks(100);
  NewCommandStamp();
  const uint32_t a = SearchState().CommandStamp;
  NewCommandStamp();
  EXPECT_GT(SearchState().CommandStamp, a);
}

}  // namespace
}  // namespace quill::testing

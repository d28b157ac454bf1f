// The clipboard window and the exchange of blocks with it.
#include "block_test_support.h"
#include "editor/window_title.h"

namespace quill::testing {
namespace {

class ClipboardTest : public BlockTest {
 protected:
  // The base set-up comes first: MakeClipboard inserts the window into TProgram::deskTop, which
  // must exist by then.
  void SetUp() override {
    BlockTest::SetUp();
    clipWindow = MakeClipboard();
    clip = clipWindow->View;
  }
  // Sets the marks at once, while a script waits for Run. A test that marks twice therefore calls
  // Run in between, or the first command would see the second marks.
  static void Mark(TTextView* v, TTextPos b, TTextPos e) {
    v->BlockBegin = b;
    v->BlockEnd = e;
    v->BlockShown = true;
  }
  TTextWindow* clipWindow = nullptr;
  TTextView* clip = nullptr;
};

TEST_F(ClipboardTest, IsAHiddenWindowThatHidesWhenClosed) {
  EXPECT_EQ(ClipboardWindow(), clipWindow);
  EXPECT_FALSE(clipWindow->state & sfVisible);
  EXPECT_EQ(clip->Store->FileName, kClipboardName);
  ShowClipboard();
  Run();
  EXPECT_TRUE(clipWindow->state & sfVisible);
  EXPECT_NE(app.Row(1).find("Zwischenablage"), std::string::npos) << app.Row(1);
  clipWindow->Close();
  Run();
  // Closing only hides the window: the same object is still found as the clipboard.
  EXPECT_EQ(ClipboardWindow(), clipWindow);
  EXPECT_FALSE(clipWindow->state & sfVisible);
}

TEST_F(ClipboardTest, TwoCopiesStayAndThePasteInsertsTheSecond) {
  TTextView* v = OpenText({"abc", "def"});
  Mark(v, {1, 1}, {1, 3});
  BlockScript(v, "{Copy}");
  Run();
  Mark(v, {2, 2}, {2, 4});
  BlockScript(v, "{Copy}");
  Run();
  // The second copy is added on a new line below the first and becomes the marked block, so the
  // paste brings "ef" and not "ab".
  EXPECT_EQ(Lines(clip), (std::vector<std::string>{"ab", "ef"}));
  EXPECT_EQ(clip->BlockBegin, (TTextPos{2, 1}));
  EXPECT_EQ(clip->BlockEnd, (TTextPos{2, 3}));
  EXPECT_TRUE(ClipboardCanPaste());
  Place(v, {1, 4});
  BlockScript(v, "{ShiftIns}");
  Run();
  EXPECT_EQ(Lines(v), (std::vector<std::string>{"abcef", "def"}));
  EXPECT_EQ(v->BlockBegin, (TTextPos{1, 4}));
  EXPECT_EQ(v->BlockEnd, (TTextPos{1, 6}));
  EXPECT_FALSE(v->Store->Modified && clip->Store == v->Store);
}

TEST_F(ClipboardTest, WhatIsMarkedInTheClipboardIsPasted) {
  TTextView* v = OpenText({"abc", "def"});
  Mark(v, {1, 1}, {3, 1});
  BlockScript(v, "{Copy}");
  Run();
  // A block ending at {3, 1} includes the line end of "def", which gives the empty third line.
  EXPECT_EQ(Lines(clip), (std::vector<std::string>{"abc", "def", ""}));
  Mark(clip, {2, 2}, {2, 3});
  Place(v, {1, 1});
  BlockScript(v, "{Paste}");
  Run();
  EXPECT_EQ(Lines(v), (std::vector<std::string>{"eabc", "def"}));
  // The marks still hold a position, but a hidden block counts as none.
  clip->BlockShown = false;
  EXPECT_FALSE(ClipboardCanPaste());
  BlockScript(v, "{Paste}");
  Run();
  EXPECT_EQ(Lines(v), (std::vector<std::string>{"eabc", "def"}));
}

TEST_F(ClipboardTest, CutAndPasteBetweenWindows) {
  TTextView* a = OpenText({"one", "two", "three"}, "a.txt", TRect(0, 0, 40, 12));
  TTextView* b = OpenText({"xy"}, "b.txt", TRect(40, 0, 80, 12));
  a->owner->Select();
  // The cursor stands on "three", away from the block, and the cut must bring it to {1, 1}, where
  // the block began.
  Place(a, {3, 1});
  Mark(a, {1, 1}, {2, 1});
  BlockScript(a, "{Cut}");
  Run();
  EXPECT_EQ(Lines(a), (std::vector<std::string>{"two", "three"}));
  EXPECT_FALSE(a->BlockShown);
  EXPECT_EQ((TTextPos{a->CurLine, a->CurCol}), (TTextPos{1, 1}));
  b->owner->Select();
  Place(b, {1, 2});
  BlockScript(b, "{Paste}");
  Run();
  EXPECT_EQ(Lines(b), (std::vector<std::string>{"xone", "y"}));
  EXPECT_EQ(b->BlockBegin, (TTextPos{1, 2}));
  EXPECT_EQ(b->BlockEnd, (TTextPos{2, 1}));
  EXPECT_EQ(app.Text(41, 2, 4), "xone");
  EXPECT_EQ(app.Text(1, 2, 3), "two");
}

TEST_F(ClipboardTest, CutAndPasteBetweenTwins) {
  TTextView* a = OpenText({"one", "two", "three"}, "a.txt", TRect(0, 0, 40, 12));
  TTextView* twin = Open("a.txt", TRect(40, 0, 80, 12))->View;
  ASSERT_EQ(a->Store, twin->Store);
  Place(twin, {3, 3});
  a->owner->Select();
  Mark(a, {1, 1}, {2, 1});
  BlockScript(a, "{Cut}");
  Run();
  EXPECT_EQ(Lines(twin), (std::vector<std::string>{"two", "three"}));
  EXPECT_EQ((TTextPos{twin->CurLine, twin->CurCol}), (TTextPos{2, 3}));
  twin->owner->Select();
  BlockScript(twin, "{Paste}");
  Run();
  // The paste at {2, 3} breaks "three" into "th" and "ree". Both windows show one store, so both
  // must be redrawn.
  EXPECT_EQ(Lines(a), (std::vector<std::string>{"two", "thone", "ree"}));
  EXPECT_EQ(app.Text(1, 3, 5), "thone");
  EXPECT_EQ(app.Text(41, 3, 5), "thone");
}

TEST_F(ClipboardTest, CutKeepsTheBlockWhenTheClipboardCannotTakeIt) {
  auto many = std::make_unique<TTextStore>();
  // A new store already has one line; dropping it makes the count exactly MaxLines - 1.
  many->FreeLines();
  for (int i = 0; i < MaxLines - 1; ++i) many->InsertLine(many->Count(), "z");
  ASSERT_TRUE(ClipPut(*clip, *many));
  TTextView* v = OpenText({"one", "two", "three"});
  Mark(v, {1, 1}, {3, 1});
  BlockScript(v, "{Cut}{Msg}{Enter}");
  Run();
  EXPECT_NE(screenLog.find("Die Zwischenablage h\x84tte dann mehr"), std::string::npos)
      << screenLog;
  // The text may be deleted only after the clipboard has taken it, or a refused cut would lose the
  // block.
  EXPECT_EQ(Lines(v), (std::vector<std::string>{"one", "two", "three"}));
  EXPECT_TRUE(v->BlockShown);
  EXPECT_EQ(clip->LineCount(), MaxLines - 1);
}

TEST_F(ClipboardTest, WithoutAClipboardNothingHappens) {
  clipWindow->Close();
  // Close alone keeps the hidden window, so it is deleted to have no clipboard at all.
  delete clipWindow;
  EXPECT_EQ(ClipboardWindow(), nullptr);
  TTextView* v = OpenText({"one", "two"});
  Mark(v, {1, 1}, {2, 1});
  BlockScript(v, "{Cut}{Copy}{Paste}");
  Run();
  EXPECT_EQ(Lines(v), (std::vector<std::string>{"one", "two"}));
  EXPECT_TRUE(v->BlockShown);
  EXPECT_FALSE(ClipboardCanPaste());
}

TEST_F(ClipboardTest, ColumnBlocksGoThroughAsRectangles) {
  SetBlockMode(TBlockMode::Columns);
  TTextView* v = OpenText({"abcdef", "gh", "mnopqr"});
  Mark(v, {1, 2}, {3, 4});
  BlockScript(v, "{Copy}");
  Run();
  // Columns 2 and 3 of "gh" hold one character, so that row is padded to "h ". Pasted at column 5,
  // "gh" is filled up to column 4, "mnopqr" opens after "mnop", and a fourth line is added for the
  // last row.
  EXPECT_EQ(Lines(clip), (std::vector<std::string>{"bc", "h ", "no"}));
  Place(v, {2, 5});
  BlockScript(v, "{Paste}");
  Run();
  EXPECT_EQ(Lines(v), (std::vector<std::string>{"abcdef", "gh  bc", "mnoph qr", "    no"}));
  EXPECT_EQ(v->BlockBegin, (TTextPos{2, 5}));
  EXPECT_EQ(v->BlockEnd, (TTextPos{4, 7}));
}

TEST_F(ClipboardTest, APasteBeyond254ColumnsIsRefused) {
  SetBlockMode(TBlockMode::Columns);
  TTextView* v = OpenText({std::string(250, 'x'), "abcdef", "ghijkl"});
  Mark(v, {2, 1}, {3, 7});
  BlockScript(v, "{Copy}");
  Run();
  // 249 characters stay before the cursor, 6 come in and 1 follows: 256 is over 254. The refusal
  // must leave every line as it was.
  Place(v, {1, 250});
  BlockScript(v, "{Paste}{Msg}{Enter}");
  Run();
  EXPECT_NE(screenLog.find("Zeile zu lang!"), std::string::npos) << screenLog;
  EXPECT_EQ(Lines(v), (std::vector<std::string>{std::string(250, 'x'), "abcdef", "ghijkl"}));
}

TEST_F(ClipboardTest, ClearEmptiesTheClipboard) {
  TTextView* v = OpenText({"abc"});
  EXPECT_FALSE(ClipboardCanClear());
  Mark(v, {1, 1}, {1, 4});
  BlockScript(v, "{Copy}");
  Run();
  EXPECT_TRUE(ClipboardCanClear());
  app.Checkpoint([] { ClearClipboard(); });
  Run();
  EXPECT_EQ(Lines(clip), (std::vector<std::string>{""}));
  EXPECT_FALSE(clip->BlockShown);
  EXPECT_EQ((TTextPos{clip->CurLine, clip->CurCol}), (TTextPos{1, 1}));
  EXPECT_FALSE(ClipboardCanClear());
  EXPECT_FALSE(ClipboardCanPaste());
  // The next copy starts at line 1 again.
  BlockScript(v, "{Copy}");
  Run();
  EXPECT_EQ(Lines(clip), (std::vector<std::string>{"abc"}));
}

TEST_F(ClipboardTest, SavesUnderANewNameAndKeepsItsOwn) {
  TTextView* v = OpenText({"abc", "def"});
  Mark(v, {1, 1}, {3, 1});
  BlockScript(v, "{Copy}");
  Run();
  ShowClipboard();
  BlockScript(clip, "{^KS}saved.txt{Enter}");
  Run();
  EXPECT_EQ(ReadFile("saved.txt"), "abc\r\ndef\r\n");
  EXPECT_EQ(clip->Store->FileName, kClipboardName);
  EXPECT_FALSE(std::filesystem::exists(dir + "/Zwischenablage"));
}

TEST_F(ClipboardTest, NeverAsksAboutClosingOrSavesByItself) {
  TTextView* v = OpenText({"abc"});
  Mark(v, {1, 1}, {1, 4});
  BlockScript(v, "{Copy}");
  Run();
  // The flag is forced on, since an unmodified store would give no reason to ask or save and the
  // test would prove little.
  clip->Store->Modified = true;
  TEvent q = TEvent::Command(cmCloseQuery, nullptr, evBroadcast);
  clip->HandleEvent(q);
  // A handled event becomes evNothing, as the put message in the next test shows; evBroadcast left
  // in place means the clipboard did not take the query.
  EXPECT_EQ(q.what, evBroadcast);
  TEvent s = TEvent::Command(cmSaveModified, nullptr, evBroadcast);
  clip->HandleEvent(s);
  EXPECT_FALSE(std::filesystem::exists(dir + "/Zwischenablage"));
}

TEST_F(ClipboardTest, AnswersPutAndGetMessages) {
  auto lines = std::make_unique<TTextStore>();
  lines->ReplaceLine(0, "put");
  // The sender keeps its store: lines still owns it after the put.
  TEvent put = TEvent::Command(cmClipPut, lines.get());
  clip->HandleEvent(put);
  EXPECT_EQ(put.what, evNothing);
  EXPECT_EQ(Lines(clip), (std::vector<std::string>{"put"}));
  TEvent get = TEvent::Command(cmClipGet);
  clip->HandleEvent(get);
  // The store handed back belongs to the receiver, which must delete it.
  std::unique_ptr<TTextStore> got(static_cast<TTextStore*>(get.message.infoPtr));
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->GetLine(0), "put");
}

}  // namespace
}  // namespace quill::testing

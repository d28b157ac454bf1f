// Random key sequences over a text shown in two windows: whatever is typed, no line grows
// beyond 254 characters and both views keep their cursor and block inside the text.
#include <random>

#include "edit_test_support.h"

namespace quill::testing {
namespace {

// Feeds 1500 random picks from a key table into the first of two side-by-side views of one text,
// then checks the line count, the line lengths and both views' cursors and blocks. The seed drives
// the generator and also selects wrap, cursor and block mode, so a failing seed replays the same
// keys. The keys are queued first and take effect in Run.
class EditRandomTest : public EditTest, public ::testing::WithParamInterface<unsigned> {};

TEST_P(EditRandomTest, KeysKeepTheInvariants) {
  static const TKeyCode kKeys[] = {
      'a',     'b',     ' ',     '(',    ')',     'X',  kbEnter, kbBack, kbDel, kbTab,     kbCtrlT,
      kbCtrlU, kbCtrlY, kbCtrlN, kbLeft, kbRight, kbUp, kbDown,  kbHome, kbEnd, kbAltBack, kbCtrlM,
  };
  std::mt19937 rng(GetParam());
  // Among seeds 1 to 8 the even ones wrap words, 3 and 6 hold the cursor in the text, and 1 and 5
  // use column blocks.
  Options().Editor.WordWrap = GetParam() % 2 == 0;
  Options().Editor.CursorInText = GetParam() % 3 == 0;
  if (GetParam() % 4 == 1) SetBlockMode(TBlockMode::Columns);
  TTextView* one =
      OpenText({"  first line", "    (second) line", "", "last"}, "r.txt", TRect(0, 0, 40, 20));
  TTextView* two = Open("r.txt", TRect(40, 0, 80, 20))->View;
  two->BlockBegin = {2, 3};
  two->BlockEnd = {3, 1};
  two->BlockShown = true;
  Place(two, {4, 3});
  static_cast<TWindow*>(one->owner)->Select();
  for (int i = 0; i < 1500; ++i) {
    const TKeyCode k = kKeys[rng() % std::size(kKeys)];
    // Drops about three of four counter keys.
    if (k == kbCtrlM && rng() % 4 != 0) continue;
    app.Key(k);
    if (rng() % 50 == 0) app.Key(kbIns);
    if (k == kbEnd && rng() % 5 == 0)
      for (int j = 0; j < 60; ++j) app.Key(kbRight);
  }
  app.Key(kbEsc);
  Run();
  ASSERT_EQ(one->Store, two->Store);
  const int count = one->LineCount();
  EXPECT_GE(count, 1);
  EXPECT_LE(count, MaxLines);
  for (int l = 1; l <= count; ++l) EXPECT_LE(one->Line(l).size(), 254u) << l;
  for (TTextView* v : {one, two}) {
    EXPECT_GE(v->CurLine, 1);
    EXPECT_LE(v->CurLine, count);
    EXPECT_GE(v->CurCol, 1);
    EXPECT_LE(v->CurCol, 254);
    if (v->BlockShown) {
      // A block edge may lie just past the last line, so count + 1 still passes.
      EXPECT_LE(v->BlockBegin.line, count + 1);
      EXPECT_LE(v->BlockEnd.line, count + 1);
      EXPECT_GE(v->BlockBegin.line, 1);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, EditRandomTest, ::testing::Range(1u, 9u));

}  // namespace
}  // namespace quill::testing

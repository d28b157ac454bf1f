// Centring, stretching and the format run on a line store: the rules of each step, the limits
// (254 characters, the most lines a text holds, memory) and that no word is ever lost.
#include "transform/format_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "transform_test_support.h"

namespace quill::transform_test {
namespace {

const std::string k254(254, 'w');

TEST(FormatText, CentringAndStretching) {
  struct {
    const char* name;
    std::string text;
    TColumnRange range;
    bool stretch;
    std::string expected;
  } cases[] = {
      // 27 blanks: the text of 20 occupies columns 28..47.
      {"centre", std::string(20, 'c'), {1, 75}, false, std::string(27, ' ') + std::string(20, 'c')},
      // One blank, not zero, for a text one shorter than the range.
      {"centre one short", std::string(74, 'c'), {1, 75}, false, " " + std::string(74, 'c')},
      {"centre shifted", "ab", {5, 10}, false, std::string(4 + 2, ' ') + "ab"},
      {"centre empty", "", {1, 75}, false, ""},
      {"stretch x y z", "x y z", {1, 10}, true, "x   y    z"},
      {"stretch from column 3", "x y z", {3, 12}, true, "  x   y    z"},
      {"stretch replaces the gaps", "ab    cd e", {1, 12}, true, "ab   cd    e"},
      {"single word only shifted", "wort", {3, 12}, true, "  wort"},
      {"stretch empty", "", {3, 12}, true, ""},
      // A text longer than the range is shifted, not squeezed; not shifted past 254.
      {"too long shifted", "abc defghi jkl", {3, 8}, true, "  abc defghi jkl"},
      {"too long for the shift", k254, {3, 8}, true, k254},
  };
  for (const auto& c : cases) {
    const std::string got =
        c.stretch ? StretchedText(c.text, c.range) : CentredText(c.text, c.range);
    EXPECT_EQ(got, c.expected) << c.name;
    EXPECT_LE(got.size(), 254u) << c.name;
  }
  EXPECT_EQ(StripBlanks("  a b  "), "a b");
  EXPECT_EQ(StripBlanks("   "), "");
}

struct TRunCase {
  const char* name;
  std::vector<std::string> text;
  int lineLength;
  int first, last;  // last -1: the whole text (Count)
  std::vector<std::string> expected;
  int expectedLast;  // -1: the new Count
};

class FormatRunTest : public TransformStoreTest {};

TEST_F(FormatRunTest, Cases) {
  const TRunCase cases[] = {
      // "defghi" ends exactly in column 10 and moves down with klm.
      {"word ending at the length moves down",
       {"abc defghi klm"},
       10,
       0,
       -1,
       {"abc", "defghi klm"},
       -1},
      // A word from column 1 to the length keeps one blank behind it.
      {"single word reaches the length", {"abcdefghij klm"}, 10, 0, -1, {"abcdefghij ", "klm"}, -1},
      {"one long word stays whole", {std::string(30, 'x')}, 10, 0, -1, {std::string(30, 'x')}, -1},
      {"blank at the length is dropped", {"abcdefghi jk"}, 10, 0, -1, {"abcdefghi", "jk"}, -1},
      {"joins word by word up to the length",
       {"aa bb", "cc dd ee", "", "ff"},
       10,
       0,
       -1,
       {"aa bb cc", "dd ee", "", "ff"},
       -1},
      {"a joined line may be exactly the length",
       {"aaaa", "bbbbb", "cc"},
       10,
       0,
       -1,
       {"aaaa bbbbb", "cc"},
       -1},
      {"no word crosses an empty line", {"aa", "", "bb cc"}, 40, 0, -1, {"aa", "", "bb cc"}, -1},
      // A line of blanks only ends a paragraph as an empty one does.
      {"a line of blanks ends the paragraph",
       {"aa", "   ", "bb"},
       40,
       0,
       -1,
       {"aa", "   ", "bb"},
       -1},
      {"blank runs reduced where a line is joined",
       {"  a    b", "c    d"},
       40,
       0,
       -1,
       {"a b c d"},
       -1},
      {"a line that needs nothing keeps its spacing",
       {"  x   y", "", "z"},
       40,
       0,
       -1,
       {"  x   y", "", "z"},
       -1},
      // The range's last line takes no word from below it.
      {"range ends before the next line",
       {"aa", "bb", "cc", "dd"},
       40,
       0,
       1,
       {"aa bb", "cc", "dd"},
       0},
      {"range in the middle",
       {"xx yy zz", "aa bb cc dd", "ee", "ff gg"},
       5,
       1,
       2,
       {"xx yy zz", "aa", "bb", "cc dd", "ee", "ff gg"},
       4},
      // 254 characters: a word that would pass them stays on its line.
      {"join would pass 254",
       {std::string(250, 'a'), "bbbbbb cc"},
       254,
       0,
       -1,
       {std::string(250, 'a'), "bbbbbb cc"},
       -1},
      {"join up to exactly 254",
       {std::string(250, 'a'), "bbb cc"},
       254,
       0,
       -1,
       {std::string(250, 'a') + " bbb", "cc"},
       -1},
      {"line of 254 broken",
       {std::string(200, 'a') + " " + std::string(53, 'b')},
       200,
       0,
       -1,
       {std::string(200, 'a') + " ", std::string(53, 'b')},
       -1},
  };
  for (const TRunCase& c : cases) {
    TTextStore store;
    Fill(store, c.text);
    const int last = c.last < 0 ? store.Count() : c.last;
    const TFormatRunResult r = FormatRun(store, c.first, last, c.lineLength);
    EXPECT_EQ(Lines(store), c.expected) << c.name;
    EXPECT_EQ(r.stop, TRunStop::None) << c.name;
    EXPECT_EQ(r.last, c.expectedLast < 0 ? store.Count() : c.expectedLast) << c.name;
  }
}

// Random texts and lengths: every word stays, in order and in its paragraph; no line passes
// 254; every line fits the length unless it is one word (with its one blank).
TEST_F(FormatRunTest, RandomTextsKeepEveryWord) {
  std::mt19937 rng(24);
  for (int round = 0; round < 60; ++round) {
    const std::vector<std::string> text =
        RandomParagraphs(rng, 1 + round % 40, round % 3 ? 12 : 60);
    const int m = 2 + static_cast<int>(rng() % 253);
    TTextStore store;
    Fill(store, text);
    FormatRun(store, 0, store.Count(), m);
    const std::vector<std::string> out = Lines(store);
    EXPECT_EQ(Words(out), Words(text)) << "round " << round;
    auto paragraphs = [](const std::vector<std::string>& lines) {
      std::vector<std::vector<std::string>> p(1);
      for (const std::string& l : lines) {
        if (Words({l}).empty()) {
          if (!p.back().empty()) p.emplace_back();
        } else {
          for (const std::string& w : Words({l})) p.back().push_back(w);
        }
      }
      return p;
    };
    EXPECT_EQ(paragraphs(out), paragraphs(text)) << "round " << round;
    for (const std::string& l : out) {
      EXPECT_LE(l.size(), 254u);
      if (static_cast<int>(l.size()) > m) {
        EXPECT_EQ(Words({l}).size(), 1u) << l;
      }
    }
  }
}

TEST_F(FormatRunTest, StopsAtTheMostLinesATextHolds) {
  TTextStore store;
  std::vector<std::string> text(MaxLines - 1, "x");
  text.push_back("aa bb cc dd");
  Fill(store, text);
  const TFormatRunResult r = FormatRun(store, MaxLines - 1, MaxLines - 1, 2);
  EXPECT_EQ(r.stop, TRunStop::TooManyLines);
  EXPECT_EQ(store.Count(), MaxLines);
  EXPECT_EQ(store.GetLine(MaxLines - 1), "aa bb cc dd");
}

// A full text whose paragraphs take fewer lines when formatted: a line broken on the way
// does not count against the most lines a text holds, only the finished paragraph does.
TEST_F(FormatRunTest, FullTextThatShrinksIsFormatted) {
  std::vector<std::string> text;
  while (static_cast<int>(text.size()) < MaxLines) {
    text.push_back(std::string(50, 'a') + " " + std::string(25, 'b') + " cc");
    for (int k = 0; k < 5; ++k) text.emplace_back("dd ee");
    text.emplace_back();
  }
  text.resize(MaxLines);
  TTextStore store;
  Fill(store, text);
  const TFormatRunResult r = FormatRun(store, 0, store.Count(), 75);
  EXPECT_EQ(r.stop, TRunStop::None);
  EXPECT_LT(store.Count(), MaxLines);
  EXPECT_EQ(store.GetLine(0), std::string(50, 'a'));
  EXPECT_EQ(store.GetLine(1), std::string(25, 'b') + " cc dd ee dd ee dd ee dd ee dd ee");
  EXPECT_EQ(Words(Lines(store)), Words(text));
}

// Memory running out in the middle: the run ends there, every word is still in the text.
TEST_F(FormatRunTest, OutOfMemoryLosesNothing) {
  std::mt19937 rng(7);
  for (size_t room : {0u, 200u, 2000u, 8000u}) {
    const std::vector<std::string> text = RandomParagraphs(rng, 400);
    TTextStore store;
    Fill(store, text);
    store.SetLimit(2000);
    LeaveFree(room);
    const TFormatRunResult r = FormatRun(store, 0, store.Count(), 5);
    ConvSetBudget(size_t{65536} * 1024);
    EXPECT_EQ(r.stop, TRunStop::NoMemory) << room;
    EXPECT_EQ(Words(Lines(store)), Words(text)) << room;
    for (int i = 0; i < store.Count(); ++i) EXPECT_LE(store.StrAt(i).size(), 254u);
  }
}

TEST_F(FormatRunTest, CentreLinesStoresLongLinesStripped) {
  TTextStore store;
  Fill(store, {"  ab  ", "  abcdefghij  ", "", "x"});
  EXPECT_EQ(CentreLines(store, 0, 2, {1, 10}), TRunStop::None);
  EXPECT_EQ(Lines(store), (std::vector<std::string>{"    ab", "abcdefghij", "", "x"}));
}

// Stretching after the run: lines followed by text are widened; the last line of each
// paragraph and the range's last line stay in column 1; empty lines stay empty.
TEST_F(FormatRunTest, StretchParagraphs) {
  TTextStore store;
  Fill(store, {"aa bb cc", "dd ee", "", "ff gg", "hh", "   ", "ii jj", "kk ll"});
  EXPECT_EQ(StretchParagraphs(store, 0, 6, {3, 12}), TRunStop::None);
  EXPECT_EQ(Lines(store), (std::vector<std::string>{"  aa  bb  cc", "dd ee", "", "  ff      gg",
                                                    "hh", "   ", "ii jj", "kk ll"}));
}

// Justify twice over two paragraphs: the empty line between them stays empty, so the second
// run does not merge them.
TEST_F(FormatRunTest, JustifyKeepsParagraphsApart) {
  TTextStore store;
  const std::vector<std::string> text = {"eins zwei drei vier fuenf sechs", "",
                                         "sieben acht neun zehn elf"};
  Fill(store, text);
  std::vector<std::string> first;
  for (int round = 0; round < 2; ++round) {
    const TFormatRunResult r = FormatRun(store, 0, store.Count(), 14);
    StretchParagraphs(store, 0, r.last, {5, 19});
    if (round == 0) first = Lines(store);
  }
  EXPECT_EQ(first,
            (std::vector<std::string>{"    eins       zwei", "    drei       vier", "fuenf sechs",
                                      "", "    sieben     acht", "neun zehn elf"}));
  const std::vector<std::string> lines = Lines(store);
  const auto gap = std::find(lines.begin(), lines.end(), std::string());
  ASSERT_NE(gap, lines.end());
  EXPECT_EQ(Words({lines.begin(), gap}), Words({text[0]}));
  EXPECT_EQ(Words({gap + 1, lines.end()}), Words({text[2]}));
}

}  // namespace
}  // namespace quill::transform_test

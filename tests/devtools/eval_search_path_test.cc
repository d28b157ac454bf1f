// The search-path interpreter: every command on small outputs, faults, and the step limit.
#include <gtest/gtest.h>

#include "devtools/search_path.h"

namespace quill {
namespace {

const std::vector<std::string> kOutput = {
    "Compiling MAIN.SRC",                             // 0
    "MAIN.SRC(12,5) Fehler 3: Bezeichner unbekannt",  // 1
    "MAIN.SRC(20,1) Fehler 7: Typen passen nicht",    // 2
    "2 Fehler",                                       // 3
};

struct TMoveCase {
  const char* path;
  TEvalCursor start;
  TEvalCursor expected;
};

class SearchPathMoves : public ::testing::TestWithParam<TMoveCase> {};

TEST_P(SearchPathMoves, MovesTheCursor) {
  const TMoveCase& c = GetParam();
  TEvalCursor cursor = c.start;
  const TPathResult r = RunSearchPath(c.path, cursor, TEvalOutput(kOutput));
  EXPECT_EQ(r.status, TPathStatus::Done) << c.path;
  EXPECT_EQ(cursor.line, c.expected.line) << c.path;
  EXPECT_EQ(cursor.column, c.expected.column) << c.path;
}

INSTANTIATE_TEST_SUITE_P(
    Commands, SearchPathMoves,
    ::testing::Values(
        TMoveCase{"", {1, 7}, {1, 7}},                       // empty path: unchanged
        TMoveCase{"A", {1, 7}, {1, 1}},                      // start of line
        TMoveCase{"E", {3, 1}, {3, 8}},                      // last character
        TMoveCase{"E", {4, 3}, {4, 0}},                      // empty line (beyond the output)
        TMoveCase{"L", {1, 1}, {1, 1}},                      // not below 1
        TMoveCase{"LL", {1, 5}, {1, 3}},                     //
        TMoveCase{"R", {3, 8}, {3, 8}},                      // not beyond L
        TMoveCase{"r r", {3, 1}, {3, 3}},                    // lower case, blanks ignored
        TMoveCase{"B", {3, 4}, {0, 4}},                      //
        TMoveCase{"T", {0, 4}, {3, 4}},                      // last output line
        TMoveCase{"U", {0, 4}, {0, 4}},                      // not below 0
        TMoveCase{"UU", {3, 4}, {1, 4}},                     //
        TMoveCase{"D", {3, 4}, {4, 4}},                      // beyond the output is allowed
        TMoveCase{"S'('", {1, 20}, {1, 9}},                  // first occurrence
        TMoveCase{"S'xyz'", {1, 20}, {1, 1}},                // absent: column 1
        TMoveCase{"S'Fehler'W", {1, 1}, {1, 23}},            // word after "Fehler "
        TMoveCase{"A Z'MAIN'", {0, 9}, {1, 1}},              // line below starting at the column
        TMoveCase{"S'(' Z'(2'", {1, 1}, {2, 9}},             // "(2" begins at column 9 of line 2
        TMoveCase{"Z'nowhere'", {0, 1}, {3, 1}},             // none: last output line
        TMoveCase{"D O B P", {0, 5}, {1, 5}},                // saved line
        TMoveCase{"G1 D M1 D", {0, 1}, {1, 1}},              // jump over a command
        TMoveCase{"B M1 I'MAIN'2 D G1 M2", {3, 1}, {1, 1}},  // first line beginning MAIN
        TMoveCase{"B M1 N'MAIN'2 G3 M2 D G1 M3", {0, 1}, {1, 1}},
        TMoveCase{"A N''1 D M1", {3, 1}, {3, 1}},        // inside the line: N'' jumps
        TMoveCase{"E R N''1 D M1", {3, 1}, {3, 8}},      // E R stays at L: '' does not stand there
        TMoveCase{"I''1 D M1", {4, 1}, {4, 1}},          // empty line: '' stands at the cursor
        TMoveCase{"I'Fehler'1 D M1", {1, 16}, {1, 16}},  // "Fehler" stands at column 16
        TMoveCase{"M5 D", {0, 1}, {1, 1}},               // a label does nothing
        TMoveCase{"D=ignored", {0, 1}, {1, 1}}));        // "=" ends the commands

// W and V over lines with delimiters, empty lines and the end of the output.
TEST(SearchPathWords, WordRightAndLeft) {
  const std::vector<std::string> out = {"ab.cd  ef", "", "", "-x", "(  )"};
  const TEvalOutput o(out);
  struct {
    TEvalCursor start;
    const char* path;
    TEvalCursor expected;
  } cases[] = {
      {{0, 1}, "W", {0, 4}},   // after "."
      {{0, 4}, "W", {0, 8}},   // after the blanks
      {{0, 8}, "W", {0, 10}},  // no further word start: L + 1
      {{0, 10}, "W", {3, 2}},  // beyond the end: next non-empty line, its first word start
      {{1, 1}, "W", {3, 2}},   // empty line: on to the next non-empty one
      {{3, 2}, "W", {3, 3}},   // L + 1
      {{3, 3}, "W", {4, 5}},   // a line without word start: L + 1
      {{4, 5}, "W", {4, 5}},   // at the last output line it stops
      {{0, 8}, "V", {0, 4}},   // previous word start
      {{0, 4}, "V", {0, 1}},   //
      {{0, 1}, "V", {0, 1}},   // first line: stays at column 1
      {{3, 2}, "V", {0, 10}},  // none: previous line after its end, passing empty lines
      {{3, 1}, "V", {0, 10}},  //
      {{0, 30}, "V", {0, 8}},  // from beyond the end
  };
  for (const auto& c : cases) {
    TEvalCursor cursor = c.start;
    EXPECT_EQ(RunSearchPath(c.path, cursor, o).status, TPathStatus::Done);
    EXPECT_EQ(cursor, c.expected) << c.path << " from " << c.start.line << ":" << c.start.column;
  }
}

TEST(SearchPathLines, DownWrapsAfterLine255AndOnlyLines0To255AreReachable) {
  std::vector<std::string> out(300, "x");
  out[255] = "last reachable";
  const TEvalOutput o(out);
  EXPECT_EQ(o.LastLine(), 255);
  TEvalCursor cursor{255, 1};
  RunSearchPath("D", cursor, o);
  EXPECT_EQ(cursor.line, 0);
  cursor = {0, 1};
  RunSearchPath("T", cursor, o);
  EXPECT_EQ(cursor.line, 255);
  EXPECT_EQ(TEvalOutput().LastLine(), 0);
}

TEST(SearchPathLines, LongLinesAreReadUpTo132Characters) {
  const std::vector<std::string> out = {std::string(200, 'a') + "END"};
  TEvalCursor cursor{0, 1};
  RunSearchPath("E", cursor, TEvalOutput(out));
  EXPECT_EQ(cursor.column, 132);
  RunSearchPath("S'END'", cursor, TEvalOutput(out));
  EXPECT_EQ(cursor.column, 1);
}

// Faults: the position of the faulty character, and the message with the caret.
TEST(SearchPathFaults, ReportTheFaultyCharacter) {
  struct {
    const char* path;
    int position;
  } cases[] = {
      {"A X", 3},     // no command
      {"S", 2},       // missing apostrophe at the end
      {"S x'", 3},    // missing apostrophe
      {"Z'abc", 2},   // text without closing apostrophe
      {"I'a'", 5},    // missing digit after the text
      {"N'a'x", 5},   //
      {"G", 2},       // missing digit after G
      {"Gx", 2},      //
      {"G7", 2},      // label that does not exist: the digit
      {"I''3", 4},    // ('' stands at column 1 of an empty line)
      {"I '' 3", 6},  // blanks between the parts
      {"'a'", 1},     // a text without command
  };
  const std::vector<std::string> empty;
  for (const auto& c : cases) {
    TEvalCursor cursor;
    const TPathResult r = RunSearchPath(c.path, cursor, TEvalOutput(empty));
    EXPECT_EQ(r.status, TPathStatus::SyntaxError) << c.path;
    EXPECT_EQ(r.errorPosition, c.position) << c.path;
  }
}

TEST(SearchPathFaults, AFaultThatIsJumpedOverIsNoFault) {
  TEvalCursor cursor{0, 1};
  EXPECT_EQ(RunSearchPath("G1 X M1 D", cursor, TEvalOutput(kOutput)).status, TPathStatus::Done);
  EXPECT_EQ(cursor.line, 1);
}

TEST(SearchPathFaults, MessageShowsThePathWithACaret) {
  EXPECT_EQ(SearchPathErrorText("A X", 3), "Fehler im Suchweg:\nA X\n  ^");
  // Longer than 35: the first (position - 2) characters go, the caret stands under the third.
  const std::string path = "BM1AS'a'I'a'2DAI''9G1M2S'b'RRRRRRRRRRRRRRRRRRRQM9";
  const int q = static_cast<int>(path.find('Q')) + 1;
  EXPECT_EQ(SearchPathErrorText(path, q),
            "Fehler im Suchweg:\n" + path.substr(static_cast<size_t>(q - 3), 35) + "\n  ^");
  // A fault near the start keeps the beginning and cuts after 35 characters.
  EXPECT_EQ(SearchPathErrorText(std::string(40, 'A') + "X", 2),
            "Fehler im Suchweg:\n" + std::string(35, 'A') + "\n ^");
}

// The Part's note: a label and a jump back without a changing condition loops for ever.
TEST(SearchPathLimit, EndlessLoopsEndAtTheStepLimit) {
  const char* loops[] = {"M1 G1",     "B M1 I'MAIN'2 D G1 M2", "M1 R N''1", "M1 W G1", "M1 V G1",
                         "M1 Z'x' G1"};
  const std::vector<std::string> noMain = {"a", "b", "c"};
  for (const char* path : loops) {
    TEvalCursor cursor;
    const TPathResult r = RunSearchPath(path, cursor, TEvalOutput(noMain));
    EXPECT_EQ(r.status, TPathStatus::StepLimit) << path;
    EXPECT_LE(r.steps, kMaxSearchPathSteps) << path;
  }
  EXPECT_EQ(SearchPathLimitText("M1 G1"),
            "Suchweg nach 100000 Schritten abgebrochen (Endlosschleife?):\nM1 G1");
}

TEST(SearchPathLimit, TheEvaluationBudgetLowersTheLimit) {
  TEvalContext context;
  context.stepBudget = 10;
  TEvalCursor cursor;
  const TPathResult r = RunSearchPath("M1 G1", cursor, TEvalOutput(), context);
  EXPECT_EQ(r.status, TPathStatus::StepLimit);
  EXPECT_EQ(r.steps, 10);
  EXPECT_EQ(context.stepBudget, 0);
}

TEST(SearchPathLimit, PathsAreCutTo80Characters) {
  // The jump target lies beyond the 80th character: the label does not exist.
  const std::string path = "G1" + std::string(80, ' ') + "M1";
  TEvalCursor cursor;
  EXPECT_EQ(RunSearchPath(path, cursor, TEvalOutput()).status, TPathStatus::SyntaxError);
}

// Identification paths: the comparison after "=", or the whole path without "=".
TEST(SearchPathIdentification, ComparesTheTextAtTheCursor) {
  const TEvalOutput o(kOutput);
  struct {
    const char* path;
    TEvalCursor start;
    bool matched;
  } cases[] = {
      {"T A =0 Fehler", {0, 1}, false},  // "2 Fehler"
      {"T A =2 Fehler", {0, 1}, true},   //
      {"T A =2 fehler", {0, 1}, false},  // case-sensitive
      {"D A =MAIN.SRC", {1, 1}, true},   //
      {"D A =MAIN.SRC", {2, 1}, false},  //
      {"", {0, 1}, true},                // empty: always
      {"Compiling", {0, 1}, true},       // no "=": the whole path is the comparison
      {"Compiling", {0, 2}, false},      //
      {"S'=' =x", {0, 1}, false},        // "=" inside a text does not end the commands
      {"M= D =MAIN", {0, 1}, true},      // nor does a label named "="
      {"E R =C", {0, 1}, true},          //
      {"E R R =", {0, 1}, true},         // empty comparison after "="
      {"D D D D =x", {0, 1}, false},     // beyond the output
  };
  for (const auto& c : cases) {
    TEvalCursor cursor = c.start;
    TEvalContext context;
    bool matched = false;
    EXPECT_FALSE(RunIdentification(c.path, cursor, o, context, matched).Aborted()) << c.path;
    EXPECT_EQ(matched, c.matched) << c.path;
  }
}

TEST(SearchPathIdentification, SavedLineLastsForTheWholeEvaluation) {
  TEvalContext context;
  TEvalCursor a{2, 1};
  RunSearchPath("O", a, TEvalOutput(kOutput), context);
  TEvalCursor b{0, 1};
  RunSearchPath("P", b, TEvalOutput(kOutput), context);
  EXPECT_EQ(b.line, 2);
}

}  // namespace
}  // namespace quill

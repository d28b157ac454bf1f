// Line drawing, bracket matching, the counter, go to line, the character code, the file at
// the cursor, file information and the mode switches.
#include <climits>
#include <cstring>

#include "app/status_line.h"
#include "edit_test_support.h"
#include "editor/edit_commands.h"
#include "editor/edit_commands_internal.h"

namespace quill::testing {
namespace {

// Checks the editing tools at two levels. Table cases and several single tests queue key scripts
// against a view, and the result is there to compare after Run has processed them. The rule tests
// call the text, path and box character functions directly and need no view or application. The
// file information and line drawing tests sit between the two: they open a view but call its
// functions or commands themselves, which take effect at once.
const std::string kV = "  \xB3";  // a single vertical line in column 3

const TEditCase kToolCases[] = {
    {"DrawRight", {""}, {1, 1}, "{LD}{Right}{Right}{Right}", {"\xC4\xC4\xC4"}, {1, 4}},
    {"DrawLeftMovesBack", {""}, {1, 4}, "{LD}{Left}{Left}", {"  \xC4\xC4"}, {1, 2}},
    {"DrawCrossesVertical",
     {kV, "", kV},
     {2, 1},
     "{LD}{Right}{Right}{Right}{Right}",
     {kV, "\xC4\xC4\xC5\xC4", kV},
     {2, 5}},
    {"DrawCorner",
     {""},
     {1, 1},
     "{LD}{Right}{Right}{Down}{Down}",
     {"\xC4\xC4\xBF", "  \xB3", ""},
     {3, 3}},
    {"DrawUpJoinsBelow",
     {"", "\xC4\xC4\xC4"},
     {1, 2},
     "{LD}{Up}",
     {" \xB3", "\xC4\xC4\xC4"},
     {1, 2}},
    {"DrawDownOverLine",
     {"", "\xC4\xC4\xC4"},
     {1, 2},
     "{LD}{Down}",
     {" \xB3", "\xC4\xC4\xC4"},
     {2, 2}},
    {"DrawDouble", {""}, {1, 1}, "{LD}{LK}{Right}{Right}", {"\xCD\xCD"}, {1, 3}},
    {"DrawDoubleCrossesSingle",
     {kV, "", kV},
     {2, 2},
     "{LD}{LK}{Right}{Right}",
     {kV, " \xCD\xD8", kV},
     {2, 4}},
    {"DrawOwnCharacter", {"abc"}, {1, 1}, "{LD}{LK}{LK}*{Right}{Right}", {"**c"}, {1, 3}},
    {"DrawOffRestoresTyping", {"ab"}, {1, 1}, "{LD}{LD}X", {"Xab"}, {1, 2}},
    {"InsModeLockedWhileDrawing", {"ab"}, {1, 1}, "{LD}{Ins}X", {"Xb"}, {1, 2}},
    {"MatchForward", {"f(a, (b)", "  c)"}, {1, 2}, "{^Q<}", {"f(a, (b)", "  c)"}, {2, 4}},
    {"MatchBackward", {"f(a, (b)", "  c)"}, {2, 4}, "{^Q<}", {"f(a, (b)", "  c)"}, {1, 2}},
    {"MatchNested", {"[[]", "]"}, {1, 1}, "{^Q^\\}", {"[[]", "]"}, {2, 1}},
    {"MatchBraceInLine", {"{a{b}c}"}, {1, 3}, "{^Q<}", {"{a{b}c}"}, {1, 5}},
    {"MatchMissing",
     {"(a"},
     {1, 1},
     "{^Q<}{Msg}{Enter}",
     {"(a"},
     {1, 1},
     0,
     {0, 0},
     {0, 0},
     {0, 0},
     {0, 0},
     "Zugeh\x94rige Klammer existiert nicht!"},
    {"MatchNoBracket", {"ab"}, {1, 1}, "{^Q<}", {"ab"}, {1, 1}},
    {"CounterDecimal", {""}, {1, 1}, "{^QM}9{Enter}{^M} {^M}", {"9 10"}, {1, 5}},
    {"CounterHex", {""}, {1, 1}, "{^QM}255{Tab}{Space}{Enter}{^M} {^M}", {"FF 100"}, {1, 7}},
    {"CounterNegative", {""}, {1, 1}, "{^QM}-2{Enter}{^M} {^M} {^M}", {"-2 -1 0"}, {1, 8}},
    {"CounterRejectsText",
     {""},
     {1, 1},
     "{^QM}abc{Enter}{Msg}{Enter}{Esc}{^M}",
     {"0"},
     {1, 2},
     0,
     {0, 0},
     {0, 0},
     {0, 0},
     {0, 0},
     "Ung\x81ltiger Wert!"},
    {"GotoLine", {"a", "b", "c", "d"}, {1, 1}, "{^QN}3{Enter}", {"a", "b", "c", "d"}, {3, 1}},
    {"GotoLineRejectsTooLarge",
     {"a", "b"},
     {1, 1},
     "{^QN}9{Enter}{Msg}{Enter}2{Enter}",
     {"a", "b"},
     {2, 1},
     0,
     {0, 0},
     {0, 0},
     {0, 0},
     {0, 0},
     "Nur Werte von 1..2 g\x81ltig."},
    {"CharCode",
     {"A"},
     {1, 1},
     "{^QI}{Msg}{Enter}",
     {"A"},
     {1, 1},
     0,
     {0, 0},
     {0, 0},
     {0, 0},
     {0, 0},
     "ASCII-Code:  65d (41h)"},
    {"CharCodeBeyondEnd",
     {"A"},
     {1, 3},
     "{^QI}{Msg}{Enter}",
     {"A"},
     {1, 3},
     0,
     {0, 0},
     {0, 0},
     {0, 0},
     {0, 0},
     "An dieser Stelle"},
    {"FileInformation",
     {"abc", "defgh"},
     {2, 3},
     "{^KN}{Msg}{Enter}",
     {"abc", "defgh"},
     {2, 3},
     0,
     {0, 0},
     {0, 0},
     {0, 0},
     {0, 0},
     "Dateigr\x94sse:              10 Bytes"},
    {"OpenMissingFile",
     {"see nothere.txt"},
     {1, 6},
     "{^Enter}{Msg}{Enter}",
     {"see nothere.txt"},
     {1, 6},
     0,
     {0, 0},
     {0, 0},
     {0, 0},
     {0, 0},
     "Datei nothere.txt nicht gefunden!"},
};

// Parameterized test bodies and their tables are tied to the fixture, so a fixture of its own
// keeps this table from running under tests written for EditCaseTest itself.
class ToolCaseTest : public EditCaseTest {};

TEST_P(ToolCaseTest, ToolsGiveTextAndCursor) {
  RunCase(GetParam());
}

// CaseName turns the name field into the test name, so names in the table must be unique and made
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Tools, ToolCaseTest, ::testing::ValuesIn(kToolCases), CaseName);

TEST(EditRules, CounterText) {
  EXPECT_EQ(CounterText(0, false), "0");
  EXPECT_EQ(CounterText(-5, false), "-5");
  EXPECT_EQ(CounterText(255, true), "FF");
  // Hexadecimal shows the 32-bit two's complement pattern without a sign, while small values such
  // as FF get no leading zeros.
  EXPECT_EQ(CounterText(-1, true), "FFFFFFFF");
  // The smallest value has no positive counterpart in 32 bits, so code that negates first and
  // prints afterwards would fail here.
  EXPECT_EQ(CounterText(INT32_MIN, false), "-2147483648");
}

TEST_F(EditTest, CounterWrapsAtItsLargestValue) {
  TTextView* v = OpenText({""});
  // Set directly, so that the first insertion already types the largest value. The step after it
  // wraps to the smallest, which the second insertion types before stepping once more to INT32_MIN
  // + 1.
  v->Counter = INT32_MAX;
  Script(v, "{^M} {^M}");
  Run();
  EXPECT_EQ(v->Line(1), "2147483647 -2147483648");
  EXPECT_EQ(v->Counter, INT32_MIN + 1);
}

TEST(EditRules, BoxCharacters) {
  // The low four bits hold single arms and the high four the same arms doubled: 1 is up, 2 is
  // right, 4 is down. So 0x06 is right and down single, and 0x60 is the same pair doubled.
  EXPECT_EQ(BoxCharOfArms(0x06), 218);  // right + down single
  EXPECT_EQ(BoxCharOfArms(0x60), 201);  // right + down double
  EXPECT_EQ(BoxCharOfArms(0x52), 199);  // up + down double, right single
  // One arm alone has no box character, which is reported as 0.
  EXPECT_EQ(BoxCharOfArms(0x02), 0);
  // Splitting a character into arms and joining them again must give the same code for the whole
  // range, so no two of these characters may share an arm pattern.
  for (int c = 179; c <= 218; ++c)
    EXPECT_EQ(BoxCharOfArms(ArmsOfBoxChar(static_cast<uint8_t>(c))), c);
  // No CP437 character for a single up arm with a double down arm: the drawing style wins.
  EXPECT_EQ(LineDrawCell(0x04, 0x11, false, true), 179);
  // A lone arm, which BoxCharOfArms maps to 0, still draws a full line here: 0x02 gives the single
  // horizontal 196 and 0x40 the double vertical 186.
  EXPECT_EQ(LineDrawCell(0x02, 0x00, false, false), 196);
  EXPECT_EQ(LineDrawCell(0x40, 0x00, true, true), 186);
}

// Columns 6 and 12 both lie inside other.txt and find the same name. Names are cut to eight
// characters and extensions to three, so verylongname.h becomes verylong.h. The given extension is
// added to a name without one, except that "*" adds nothing.
TEST(EditRules, FileNameAtCursor) {
  struct {
    const char* line;
    int col;
    const char* ext;
    const char* name;
  } cases[] = {
      {"see other.txt here", 6, "", "other.txt"},
      {"see other.txt here", 12, "", "other.txt"},
      {"#include \"verylongname.h\"", 12, "", "verylong.h"},
      {"unit main;", 7, "PAS", "main.PAS"},
      {"unit main;", 7, "*", "main"},
      {"x.extension", 1, "", "x.ext"},
      {"   ", 2, "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FileNameAtCursor(c.line, c.col, c.ext), c.name) << c.line;
}

TEST(EditRules, ShortenedPath) {
  EXPECT_EQ(ShortenedPath("/a/b", 28), "/a/b");
  // The dots count towards the limit: 3 of them and the last 17 characters make 20, even if that
  // cuts a directory name.
  EXPECT_EQ(ShortenedPath("/home/someone/projects/quill/src", 20), "...rojects/quill/src");
}

TEST_F(EditTest, OpenAtCursorOpensTheFile) {
  WriteFile("other.txt", "inhalt");
  TTextView* v = OpenText({"see other.txt here"});
  // Column 6 is the second letter of other.txt, so the name must be found from inside the word.
  Place(v, {1, 6});
  Script(v, "{^Enter}");
  Run();
  ASSERT_NE(TTextView::LastActive, nullptr);
  EXPECT_EQ(TTextView::LastActive->FileName(), dir + "/other.txt");
  EXPECT_EQ(TTextView::LastActive->Line(1), "inhalt");
}

TEST_F(EditTest, FileInformationLines) {
  Options().Env.UnixLineEnds = true;
  // The end-of-file character adds one byte to the size: 3 + 2 + 5 + 2 + 1 + 1 = 14.
  Options().Env.EofChar = true;
  Options().Printer.LinesPerPage = 2;
  TTextView* v = OpenText({"abc", "defgh", "i"});
  Place(v, {3, 1});
  const std::vector<std::string> lines = edit::FileInfoLines(*v);
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[0], "Dateiname:                   t.txt");
  EXPECT_EQ(lines[2], "Aktuelle Cursorzeile:      3");
  EXPECT_EQ(lines[4], "Aktuelle Seite:            2");
  // Read with CR LF, written with CR LF whatever the option says.
  EXPECT_EQ(lines[5], "Dateigr\x94sse:              14 Bytes");
  EXPECT_EQ(lines[6], "Anzahl Zeilen:             3");
  EXPECT_EQ(lines[7], "L\x84ngste Zeile:             5");
  EXPECT_EQ(lines[8], "Anzahl Seiten:             2");
  EXPECT_EQ(lines[9], "Zeichensatz:                 CP437");
}

// A UTF-8 text says so, and its size is that of its file: two or three bytes for each
// character beyond ASCII, and the byte-order mark.
TEST_F(EditTest, FileInformationOfUtf8Texts) {
  Options().Env.EofChar = false;
  // The sizes are bytes in the file: 2 + 2 + 2 + 1 + 1 + 3 = 11 for the first text, and 3 for the
  // mark plus 5 for the second. The first literal is split because the e would otherwise be read
  // as another digit of \x9F. The euro sign is not in CP437, so the third text stays unconverted.
  const struct {
    const char* bytes;
    const char* size;
    const char* encoding;
  } cases[] = {{"Gr\xC3\xBC\xC3\x9F"
                "e\n\xE2\x94\x80",
                "11", "UTF-8"},
               {"\xEF\xBB\xBFK\xC3\xB6ln", "8", "UTF-8 mit BOM"},
               {"12 \xE2\x82\xAC", "6", "UTF-8 unkonvertiert"}};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.encoding);
    // A fresh name for each case, as opening a name that is already open gives another view of the
    // same store.
    const std::string name = "u" + std::to_string(++n) + ".txt";
    WriteFile(name, c.bytes);
    TTextView* v = Open(name)->View;
    const std::vector<std::string> lines = edit::FileInfoLines(*v);
    // The number is right-aligned in 15 columns.
    EXPECT_EQ(lines[5], std::string("Dateigr\x94sse: ") +
                            std::string(15 - std::strlen(c.size), ' ') + c.size + " Bytes");
    EXPECT_EQ(lines[9], std::string("Zeichensatz: ") +
                            std::string(21 - std::strlen(c.encoding), ' ') + c.encoding);
  }
}

// The size counts the line ends the text will be written with: its own, or the option's for
// a text read without any.
TEST_F(EditTest, FileInformationCountsTheTextsOwnLineEnds) {
  Options().Env.EofChar = false;
  // The first two cases set the option against the line ends in the file: 3 + 1 + 5 + 1 + 1 = 11
  // with LF, 3 + 2 + 5 + 2 + 1 = 13 with CR LF. LF CR also counts two bytes.
  const struct {
    const char* bytes;
    bool unixOption;
    const char* size;
  } cases[] = {{"abc\ndefgh\ni", false, "11"},
               {"abc\r\ndefgh\r\ni", true, "13"},
               {"abc\n\rdefgh\n\ri", true, "13"},
               {"abc", true, "3"}};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    Options().Env.UnixLineEnds = c.unixOption;
    const std::string name = "f" + std::to_string(++n) + ".txt";
    WriteFile(name, c.bytes);
    TTextView* v = Open(name)->View;
    const std::vector<std::string> lines = edit::FileInfoLines(*v);
    EXPECT_EQ(lines[5], std::string("Dateigr\x94sse: ") +
                            std::string(15 - std::strlen(c.size), ' ') + c.size + " Bytes");
  }
  // A line added to the one-line text gets the option's line end.
  Options().Env.UnixLineEnds = true;
  TTextView* v = Open("f4.txt")->View;
  // The text now has one line end, a single LF by the option: 3 + 1 + 2 = 6.
  v->Store->InsertLine(1, "de");
  EXPECT_EQ(edit::FileInfoLines(*v)[5], "Dateigr\x94sse:               6 Bytes");
}

TEST_F(EditTest, SwitchesToggleTheOptions) {
  TTextView* v = OpenText({"a"});
  Script(v, "{^OW}{^OI}");
  Run();
  EXPECT_TRUE(Options().Editor.WordWrap);
  EXPECT_FALSE(Options().Editor.AutoIndent);
  EXPECT_EQ(Options().EditorWord & edWordWrap, edWordWrap);
  // Moves the settings away from the values that the ^OS script must bring back; AutoIndent is
  // already off from the first script.
  Options().Editor.AutoTabs = false;
  Options().Editor.CursorInText = true;
  EditorState().InsertMode = false;
  SetBlockMode(TBlockMode::Columns);
  Script(v, "{^OS}");
  Run();
  EXPECT_TRUE(Options().Editor.AutoIndent);
  EXPECT_TRUE(Options().Editor.AutoTabs);
  EXPECT_TRUE(Options().Editor.AutoOutdent);
  EXPECT_FALSE(Options().Editor.CursorInText);
  EXPECT_TRUE(EditorState().InsertMode);
  EXPECT_EQ(BlockMode(), TBlockMode::Lines);
}

TEST_F(EditTest, LineDrawingSwitchesOverwriteAndBack) {
  TTextView* v = OpenText({"a"});
  // Insert mode is on beforehand, so that the last check can tell restoring from merely staying in
  // overwrite.
  EditorState().InsertMode = true;
  v->RunCommand(cmLineDrawing);
  EXPECT_TRUE(v->LineDraw);
  EXPECT_FALSE(EditorState().InsertMode);
  EXPECT_EQ(StatusContextOverride, hcLineDrawSingle);
  v->RunCommand(cmLineDrawKind);
  EXPECT_EQ(StatusContextOverride, hcLineDrawDouble);
  v->RunCommand(cmLineDrawing);
  EXPECT_EQ(StatusContextOverride, 0);
  EXPECT_FALSE(v->LineDraw);
  EXPECT_TRUE(EditorState().InsertMode);
}

}  // namespace
}  // namespace quill::testing

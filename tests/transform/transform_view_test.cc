// Each transformation command in a text window through the event loop: keys and dialog
// answers in, the text, the cursor and the block out.
#include "../search/status_recorder.h"
#include "transform/cipher.h"
#include "transform_view_test_support.h"

namespace quill::testing {
namespace {

const std::string k74(74, 'c');
// Both strings must stay above the tables that use them, since objects at namespace scope are
// initialised in the order of their definition.
const std::string kTen = "abcdefghij";

// The range includes both columns, so 3 to 12 is W = 10. Centring measures the text without its
// outer blanks; one column to spare still gives one blank. Justifying "x y z" to 10 has 7 blanks
// for two gaps and puts the larger share on the right: 3, then 4. A line that fills or exceeds the
// range keeps its leading blanks. The two refusals end differently: after "start not below end"
// Enter on the message is enough, while the validator leaves the dialog open, so the script needs
// Esc as well.
const TViewCase kFormatLine[] = {
    // W = 11, h = 5: three blanks.
    {"CentreLine",
     {"  hello  "},
     false,
     {0, 0},
     {0, 0},
     {1, 3},
     "{^QZ}1{Tab}11{Enter}",
     {"   hello"},
     {1, 3},
     false},
    {"CentreLineOneShortGetsOneBlank",
     {k74},
     false,
     {0, 0},
     {0, 0},
     {1, 1},
     "{^QZ}1{Tab}75{Enter}",
     {" " + k74},
     {1, 1},
     false},
    {"CentreLineAsLongAsTheRangeStaysAsStored",
     {"  " + kTen + "  "},
     false,
     {0, 0},
     {0, 0},
     {1, 1},
     "{^QZ}1{Tab}10{Enter}",
     {"  " + kTen},
     {1, 1},
     false},
    {"CentreEmptyLineStaysEmpty",
     {"a", "", "b"},
     false,
     {0, 0},
     {0, 0},
     {2, 1},
     "{^QZ}1{Tab}10{Enter}",
     {"a", "", "b"},
     {2, 1},
     false},
    {"JustifyLine",
     {"x y z"},
     false,
     {0, 0},
     {0, 0},
     {1, 2},
     "{^QO}1{Tab}10{Enter}",
     {"x   y    z"},
     {1, 2},
     false},
    {"JustifyLineFromColumnThree",
     {"x y z"},
     false,
     {0, 0},
     {0, 0},
     {1, 2},
     "{^QO}3{Tab}12{Enter}",
     {"  x   y    z"},
     {1, 2},
     false},
    {"JustifyLineSingleWordOnlyShifted",
     {"wort"},
     false,
     {0, 0},
     {0, 0},
     {1, 1},
     "{^QO}3{Tab}12{Enter}",
     {"  wort"},
     {1, 1},
     false},
    {"JustifyLineLongerThanTheRangeStays",
     {"aaaa  bbbb cccc"},
     false,
     {0, 0},
     {0, 0},
     {1, 1},
     "{^QO}1{Tab}10{Enter}",
     {"aaaa  bbbb cccc"},
     {1, 1},
     false},
    {"StartNotBelowEndIsRefused",
     {"  hello"},
     false,
     {0, 0},
     {0, 0},
     {1, 1},
     "{^QZ}10{Tab}5{Enter}{Msg}{Enter}",
     {"  hello"},
     {1, 1},
     false,
     {0, 0},
     {0, 0},
     "Anfangsspalte sein!"},
    {"ValidatorRefusesStartOutsideItsRange",
     {"  hello"},
     false,
     {0, 0},
     {0, 0},
     {1, 1},
     "{^QZ}253{Enter}{Msg}{Enter}{Esc}",
     {"  hello"},
     {1, 1},
     false,
     {0, 0},
     {0, 0},
     "Wert nicht im Bereich 1 bis 252."},
    {"CancelChangesNothing",
     {"  hello"},
     false,
     {0, 0},
     {0, 0},
     {1, 4},
     "{^QZ}{Esc}",
     {"  hello"},
     {1, 4},
     false},
};

const TViewCase kFormatBlock[] = {
    // The block becomes whole lines; the cursor goes to its start.
    {"CentreBlock",
     {"ab", "  cdef", "x"},
     false,
     {1, 2},
     {2, 3},
     {3, 1},
     "{^KZ}1{Tab}10{Enter}",
     {"    ab", "   cdef", "x"},
     {1, 1},
     true,
     {1, 1},
     {3, 1}},
    {"CentreBlockStoresLongLinesStripped",
     {"  " + kTen + "  ", "ab"},
     false,
     {1, 1},
     {3, 1},
     {2, 2},
     "{^KZ}1{Tab}10{Enter}",
     {kTen, "    ab"},
     {1, 1},
     true,
     {1, 1},
     {3, 1}},
    {"CentreBlockTurnsColumnBlocksOff",
     {"ab", "cdefgh", "x"},
     true,
     {1, 2},
     {2, 4},
     {1, 1},
     "{^KZ}1{Tab}10{Enter}",
     {"    ab", "  cdefgh", "x"},
     {1, 1},
     true,
     {1, 1},
     {3, 1}},
    {"CentreBlockNeedsABlock",
     {"ab"},
     false,
     {0, 0},
     {0, 0},
     {1, 1},
     "{^KZ}{Msg}",
     {"ab"},
     {1, 1},
     false},
    // The block ends at the end of the last formatted line (for the whole text, past it).
    {"FormatWholeText",
     {"abc defghi klm"},
     false,
     {0, 0},
     {0, 0},
     {1, 1},
     "{^KX}{Tab}10{Enter}",
     {"abc", "defghi klm"},
     {1, 1},
     false,
     {1, 1},
     {3, 1}},
    {"FormatSingleWordKeepsItsBlank",
     {"abcdefghij klm"},
     false,
     {0, 0},
     {0, 0},
     {1, 1},
     "{^KX}{Tab}10{Enter}",
     {"abcdefghij ", "klm"},
     {1, 1},
     false},
    // A block ending at column 1 leaves that line out; the cursor follows the deletion.
    {"FormatMarkedTextEndingInColumnOne",
     {"aa", "bb", "cc"},
     false,
     {1, 1},
     {3, 1},
     {3, 1},
     "{^KX}{Down}{Tab}10{Enter}",
     {"aa bb", "cc"},
     {2, 1},
     true,
     {1, 1},
     {1, 6}},
    {"FormatMarkedTextIsDisabledWithoutBlock",
     {"aa", "bb"},
     false,
     {0, 0},
     {0, 0},
     {1, 1},
     "{^KX}{Down}{Tab}10{Enter}",
     {"aa bb"},
     {1, 1},
     false},
    {"FormatCancelled",
     {"aa", "bb"},
     false,
     {0, 0},
     {0, 0},
     {1, 1},
     "{^KX}{Esc}",
     {"aa", "bb"},
     {1, 1},
     false},
    // M = E - S = 9; lines followed by text are stretched to W = 10 from column 3; the
    // empty line stays empty.
    {"JustifyWholeText",
     {"aa bb cc dd ee", "", "ff gg"},
     false,
     {0, 0},
     {0, 0},
     {1, 1},
     "{^KO}{Tab}3{Tab}12{Enter}",
     {"  aa  bb  cc", "dd ee", "", "ff gg"},
     {1, 1},
     false,
     {1, 1},
     {5, 1}},
    {"JustifyMarkedText",
     {"aa bb cc dd", "ee", "", "ff gg hh"},
     false,
     {1, 1},
     {2, 3},
     {2, 1},
     "{^KO}{Down}{Tab}1{Tab}8{Enter}",
     {"aa    bb", "cc    dd", "ee", "", "ff gg hh"},
     {2, 1},
     true,
     {1, 1},
     {4, 1}},
    {"JustifyStartNotBelowEnd",
     {"aa bb"},
     false,
     {0, 0},
     {0, 0},
     {1, 1},
     "{^KO}{Tab}12{Tab}12{Enter}{Msg}{Enter}",
     {"aa bb"},
     {1, 1},
     false,
     {0, 0},
     {0, 0},
     "Anfangsspalte sein!"},
};

const TViewCase kSortAndCase[] = {
    {"SortEqualKeysReversed",
     {"a", "A", "b", "B"},
     false,
     {1, 1},
     {4, 2},
     {2, 1},
     "{^KA}{Enter}",
     {"A", "a", "B", "b"},
     {2, 1},
     true,
     {1, 1},
     {5, 1}},
    {"SortNumeric",
     {"Wort 12", "7 Wort", "Wort"},
     false,
     {1, 1},
     {4, 1},
     {1, 1},
     "{^KA}{Space}{Enter}",
     {"Wort", "7 Wort", "Wort 12"},
     {1, 1},
     true,
     {1, 1},
     {4, 1}},
    {"SortReverse",
     {"b", "c", "a"},
     false,
     {1, 1},
     {4, 1},
     {1, 1},
     "{^KA}{Down}{Space}{Enter}",
     {"c", "b", "a"},
     {1, 1},
     true,
     {1, 1},
     {4, 1}},
    {"SortCaseSensitive",
     {"b", "B", "a"},
     false,
     {1, 1},
     {4, 1},
     {1, 1},
     "{^KA}{Down}{Down}{Space}{Enter}",
     {"B", "a", "b"},
     {1, 1},
     true,
     {1, 1},
     {4, 1}},
    {"SortUmlautsAfterZ",
     {"\x84rger", "Zebra", "apfel", "\x8Erger"},
     false,
     {1, 1},
     {5, 1},
     {1, 1},
     "{^KA}{Enter}",
     {"apfel", "Zebra", "\x8Erger", "\x84rger"},
     {1, 1},
     true,
     {1, 1},
     {5, 1}},
    // Only the block's columns decide; whole lines move; the block stays.
    {"SortColumnBlock",
     {"xxb2", "yya1", "zzc0"},
     true,
     {1, 3},
     {3, 5},
     {1, 1},
     "{^KA}{Enter}",
     {"yya1", "xxb2", "zzc0"},
     {1, 1},
     true,
     {1, 3},
     {3, 5}},
    {"SortCancelledLeavesWholeLines",
     {"bb", "aa"},
     false,
     {1, 2},
     {2, 2},
     {1, 1},
     "{^KA}{Esc}",
     {"bb", "aa"},
     {1, 1},
     true,
     {1, 1},
     {3, 1}},
    {"UpperLineBlock",
     {"abc \x84\x94\x81", "def"},
     false,
     {1, 2},
     {2, 2},
     {2, 3},
     "{^KG}",
     {"aBC \x8E\x99\x9A", "Def"},
     {2, 3},
     true,
     {1, 2},
     {2, 2}},
    {"LowerColumnBlock",
     {"ABCD", "EFGH"},
     true,
     {1, 2},
     {2, 4},
     {1, 1},
     "{^KE}",
     {"AbcD", "EfgH"},
     {1, 1},
     true,
     {1, 2},
     {2, 4}},
    {"ToggleCase",
     {"a\x8E xY"},
     false,
     {1, 1},
     {1, 6},
     {1, 1},
     "{^KF}",
     {"A\x84 Xy"},
     {1, 1},
     true,
     {1, 1},
     {1, 6}},
    // Letters without their other case in code page 437 stay; nothing becomes a box character.
    {"UpperKeepsLettersWithoutCapital",
     {"\x83\xA0\xE1\x98 \x90"},
     false,
     {1, 1},
     {1, 7},
     {1, 1},
     "{^KG}",
     {"\x83\xA0\xE1\x98 \x90"},
     {1, 1},
     true,
     {1, 1},
     {1, 7}},
    {"LowerKeepsBoxCharacters",
     {"\xB6\xB5\x90\x99"},
     false,
     {1, 1},
     {1, 5},
     {1, 1},
     "{^KE}",
     {"\xB6\xB5\x82\x94"},
     {1, 1},
     true,
     {1, 1},
     {1, 5}},
    {"CaseEndLineInColumnOne",
     {"ab", "cd"},
     false,
     {1, 1},
     {2, 1},
     {1, 1},
     "{^KG}",
     {"AB", "cd"},
     {1, 1},
     true,
     {1, 1},
     {2, 1}},
    {"AnsiToAscii",
     {"Gr\xFC\xDF"
      "e \xC4"},
     false,
     {0, 0},
     {0, 0},
     {1, 1},
     "{ToAscii}",
     {"Gr\x81\xE1"
      "e \x8E"},
     {1, 1},
     false},
    {"AsciiToAnsi",
     {"\x84\x94\x81\xC4\x15"},
     false,
     {0, 0},
     {0, 0},
     {1, 1},
     "{ToAnsi}",
     {"\xE4\xF6\xFC-\xA7"},
     {1, 1},
     false},
    // The cursor on a cipher line ends on its plain line.
    {"CipherRoundTrip",
     {"Erste Zeile", "zwei  Leerzeichen", "", "vierte"},
     false,
     {0, 0},
     {0, 0},
     {2, 3},
     "{Enc}geheim{Tab}geheim{Enter}{Down}{Down}{Down}{Dec}geheim{Enter}",
     {"Erste Zeile", "zwei  Leerzeichen", "", "vierte"},
     {2, 3},
     false},
    {"CipherKeysMustMatch",
     {"Text"},
     false,
     {0, 0},
     {0, 0},
     {1, 1},
     "{Enc}abc{Tab}abd{Enter}{Msg}{Enter}{Esc}",
     {"Text"},
     {1, 1},
     false,
     {0, 0},
     {0, 0},
     "stimmen nicht"},
    {"DecipherAsksForAPlainText",
     {"kein", "Geheimtext"},
     false,
     {0, 0},
     {0, 0},
     {1, 1},
     "{Dec}{Msg}{Esc}",
     {"kein", "Geheimtext"},
     {1, 1},
     false,
     {0, 0},
     {0, 0},
     "beginnt nicht mit den Warnzeilen"},
};

// The fixture is built anew for each row, so a row may rely on nothing an earlier one left behind.
TEST_P(TransformCaseTest, Run) {
  RunViewCase(GetParam());
}

// The name function turns each row's name into part of the test name, so names must be unique
// within a table and consist of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(FormatLine, TransformCaseTest, ::testing::ValuesIn(kFormatLine),
                         TransformCaseName);
INSTANTIATE_TEST_SUITE_P(FormatBlock, TransformCaseTest, ::testing::ValuesIn(kFormatBlock),
                         TransformCaseName);
INSTANTIATE_TEST_SUITE_P(SortAndCase, TransformCaseTest, ::testing::ValuesIn(kSortAndCase),
                         TransformCaseName);

TEST_F(TransformViewTest, CentreBlockSwitchesToLineBlocks) {
  // Only the text, the column mode, the block and the cursor of this row are used; the script is
  // queued separately below and the expected values are placeholders that nothing compares.
  TTextView* v =
      Prepare({"columns", {"ab", "cd"}, true, {1, 1}, {2, 2}, {1, 1}, "", {}, {1, 1}, true});
  TransformScript(v, "{^KZ}1{Tab}10{Enter}");
  Run();
  // The mode is held in two places, the block mode and the editor state's flag, and the command
  // has to change both.
  EXPECT_EQ(BlockMode(), TBlockMode::Lines);
  EXPECT_FALSE(EditorState().ColumnBlocks);
}

// The status line shows the operation's text and its spinner while it runs.
TEST_F(TransformViewTest, StatusMessages) {
  // The case commands share the text of the format commands. The three that need no marked block
  // run with one all the same, since every case gets the same set-up.
  const struct {
    std::string script;
    const char* text;
  } cases[] = {
      {"{^KA}{Enter}", "Sortiere Text...  "},
      {"{^KG}", "Formatiere Text...  "},
      {"{^KX}{Tab}10{Enter}", "Formatiere Text...  "},
      {"{ToAscii}", "Konvertiere Text...  "},
      {"{Enc}k{Tab}k{Enter}", "Verschl\x81ssle Text...  "},
  };
  // The counter gives each case its own file name. Opening a name again would share the store of
  // the window already open, with the text the previous case has transformed.
  int n = 0;
  for (const auto& c : cases) {
    TTextView* v =
        Prepare({"status", {"b", "a", "c"}, false, {1, 1}, {3, 2}, {1, 1}, "", {}, {1, 1}, true},
                "s" + std::to_string(++n) + ".txt");
    // Created inside the loop, so each case records into a fresh log, and before Run() so that the
    // first message is caught.
    TStatusRecorderScope status;
    TransformScript(v, c.script);
    Run();
    // Must be an assertion that stops the test, because front() on an empty log is undefined.
    ASSERT_FALSE(status.line.log.empty()) << c.text;
    // The order is fixed: the text once at the start, at least one progress step, and the end as
    // the last entry.
    EXPECT_EQ(status.line.log.front(), std::string("begin:") + c.text);
    EXPECT_EQ(status.line.log[1], "progress");
    EXPECT_EQ(status.line.log.back(), "end");
  }
}

// The key is shown as stars; the typed characters never reach the screen.
TEST_F(TransformViewTest, CipherKeyIsHidden) {
  TTextView* v = OpenText({"Text"});
  // The second key is left unfinished on purpose: {Msg} records the screen while both fields hold
  // input, and Esc then drops the dialog without enciphering.
  TransformScript(v, "{Enc}geheim{Tab}gehe{Msg}{Esc}");
  Run();
  EXPECT_NE(screenLog.find("Chiffrieren"), std::string::npos) << screenLog;
  // Six stars, one for each letter of "geheim".
  EXPECT_NE(screenLog.find("******"), std::string::npos) << screenLog;
  EXPECT_EQ(screenLog.find("geheim"), std::string::npos) << screenLog;
  // Looks for the shorter second key, which is also the beginning of the first, so a partly
  // visible key is found too.
  EXPECT_EQ(screenLog.find("gehe"), std::string::npos) << screenLog;
  EXPECT_EQ(Lines(v), std::vector<std::string>{"Text"});
}

// Encipher with a key that cannot be used for this text: the message, and the text unchanged.
TEST_F(TransformViewTest, KeyThatCannotEncipher) {
  // The text is built backwards from the key. LineKey depends on the length, so plain gets its
  // final 200 characters before k is computed. XOR of the first character with k gives 32, and so
  // does XOR of each later one with k + 32, cut to a byte. With k = 100 the first would be 32 ^
  // 100 = 68 and the rest 32 ^ 132 = 164.
  const TCipherKey key = MakeCipherKey("voll");
  std::string plain(200, ' ');
  const uint8_t k = LineKey(key, 0, plain.size());
  plain[0] = static_cast<char>(32 ^ k);
  for (size_t j = 1; j < plain.size(); ++j)
    plain[j] = static_cast<char>(32 ^ static_cast<uint8_t>(k + 32));
  TTextView* v = OpenText({plain});
  // The bytes depend on the key and can be unusual ones. Had loading changed any of them, the text
  // would no longer fit the key and the test would prove nothing.
  ASSERT_EQ(Lines(v), std::vector<std::string>{plain});
  TransformScript(v, "{Enc}voll{Tab}voll{Enter}{Msg}{Enter}");
  Run();
  // Recorded while the message is open; the Enter after {Msg} closes it.
  EXPECT_NE(screenLog.find("angegebenen"), std::string::npos) << screenLog;
  EXPECT_EQ(Lines(v), std::vector<std::string>{plain});
  // A refused operation must not mark the text as changed either.
  EXPECT_FALSE(v->Store->Modified);
}

// An enciphered text has the two warning lines and two lines for each line of the text; a
// second window of the same text follows the deciphering.
TEST_F(TransformViewTest, EncipheredLayoutAndTwinWindow) {
  TTextView* v = OpenText({"eins", "zwei", "drei"});
  TransformScript(v, "{Enc}k{Tab}k{Enter}");
  Run();
  // 2 warning lines + 2 * 3 cipher lines = 8.
  ASSERT_EQ(v->LineCount(), 8);
  EXPECT_EQ(v->Line(1), kCipherWarning1);
  EXPECT_EQ(v->Line(2), kCipherWarning2);
  EXPECT_TRUE(v->Store->Modified);
  // Opening the same file name gives a second view on the same store, which the assertion below
  // confirms before the test relies on it.
  TTextView* twin = Open("t.txt", TRect(0, 0, 40, 10))->View;
  ASSERT_EQ(twin->Store, v->Store);
  Place(twin, {7, 2});
  // {Dec} is handed straight to v, whichever window is in front; only the key and Enter travel
  // through the queue to the dialog. The twin gets no input, so its new cursor line can only come
  // from the shared store's change.
  TransformScript(v, "{Dec}k{Enter}");
  Run();
  EXPECT_EQ(Lines(v), (std::vector<std::string>{"eins", "zwei", "drei"}));
  EXPECT_EQ(twin->CurLine, 3);  // its cipher line 7 became plain line 3
}

}  // namespace
}  // namespace quill::testing

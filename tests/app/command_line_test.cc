/*
 * Checks how the parameters are read: help and version requests, the help text, the cursor and
 * palette switches, the file masks and the rule for a leading dot. The functions under test work
 * on the arguments or the name passed in, so no program or display is set up. Most tests run a
 * table of cases through one function and name the failing case in the message.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

// The beginning decides: "?x" and "-hilfe" count as well, "h" without its dash does not, and "-?"
// after a file name is no request.
TEST(CommandLine, HelpOnlyAsFirstParameter) {
  struct Case {
    TArgs args;
    bool help;
  } cases[] = {
      {{"-?"}, true}, {{"?"}, true},      {{"?x"}, true},     {{"-h"}, true},
      {{"-H"}, true}, {{"--help"}, true}, {{"-hilfe"}, true}, {{"a.txt", "-?"}, false},
      {{}, false},    {{"-O"}, false},    {{"h"}, false},     {{"--version"}, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsHelpRequest(c.args), c.help) << (c.args.empty() ? "" : c.args[0]);
  EXPECT_TRUE(IsVersionRequest({"--version"}));
  EXPECT_FALSE(IsVersionRequest({"a", "--version"}));
}

TEST(CommandLine, HelpTextIsExact) {
  const auto& l = HelpTextLines();
  ASSERT_EQ(l.size(), 23u);
  EXPECT_EQ(l[0], "");
  EXPECT_EQ(l[1], "Aufrufsyntax:");
  EXPECT_EQ(l[3], " QUILL [<Parameter> [<Parameter> [...]]] [<Dateimaske> [<Dateimaske>] [...]]]");
  // Split after the umlaut because the "c" that follows is a hex digit and would be taken into the
  // escape.
  EXPECT_EQ(l[4], "Folgende Parameter sind g\x81ltig:");
  EXPECT_EQ(l[6],
            " -D<Oberfl\x84"
            "chendatei>[.DSK] : Oberfl\x84"
            "che wiederherstellen");
  EXPECT_EQ(l[9], " -F<Zeichensatzdatei>[.FON] : Zeichens\x84tze lesen");
  EXPECT_EQ(l[10],
            " -A<Name f\x81r alle Dateien>  : Alle Konfigurationsdateien mit diesem Namen lesen");
  EXPECT_EQ(l[15], " -C<C,L oder M>             : Standard-Farbpalette Color, LCD oder Monochrom");
  EXPECT_EQ(l[18], "-O, -M, -F und -A QUILL.* als Vorgabe.");
  EXPECT_EQ(l[22], "Im Hilfemen\x81 (?) finden Sie genauere Angaben zur Parameterzeile.");
  // The switch column lines up: every switch line has its colon at column 28.
  for (int i : {6, 7, 8, 9, 10, 12, 13, 15}) EXPECT_EQ(l[i].find(" : "), 27u) << i;
}

// Line and column stay at 1 unless a valid switch sets them. A later valid switch wins, while an
// invalid one adds an error and leaves the earlier value: 30 survives "-Z99999". Only five
// characters of the number count, so "-Z1234567" gives 12345. The highest accepted column is 254.
TEST(CommandLine, CursorSwitchTable) {
  struct Case {
    TArgs args;
    bool lineGiven, columnGiven;
    int line, column;
    std::vector<std::string> errors;
  } cases[] = {
      {{"-Z200"}, true, false, 200, 1, {}},
      {{"-S10"}, false, true, 1, 10, {}},
      {{"-z5", "-s7"}, true, true, 5, 7, {}},
      {{"-Z99999"}, false, false, 1, 1, {"Die Cursorzeile (99999) ist ung\x81ltig."}},
      {{"-Zabc"}, false, false, 1, 1, {"Die Cursorzeile (abc) ist ung\x81ltig."}},
      {{"-Z-3"}, false, false, 1, 1, {"Die Cursorzeile (-3) ist ung\x81ltig."}},
      {{"-S255"}, false, false, 1, 1, {"Die Cursorspalte (255) ist ung\x81ltig."}},
      {{"-S254"}, false, true, 1, 254, {}},
      {{"-Z16384"}, true, false, 16384, 1, {}},
      {{"-Z10", "-Zx", "-Z20"}, true, false, 20, 1, {"Die Cursorzeile (x) ist ung\x81ltig."}},
      {{"-Z30", "-Z99999"}, true, false, 30, 1, {"Die Cursorzeile (99999) ist ung\x81ltig."}},
      {{"-Z1234567"}, true, false, 12345, 1, {}},
      {{"-Z"}, false, false, 1, 1, {"Die Cursorzeile () ist ung\x81ltig."}},
      {{"z200.txt"}, false, false, 1, 1, {}},
  };
  for (const auto& c : cases) {
    TCursorRequest r = ParseCursorSwitches(c.args);
    // Needs at least one argument in every row of the table.
    SCOPED_TRACE(c.args[0]);
    EXPECT_EQ(r.lineGiven, c.lineGiven);
    EXPECT_EQ(r.columnGiven, c.columnGiven);
    EXPECT_EQ(r.line, c.line);
    EXPECT_EQ(r.column, c.column);
    EXPECT_EQ(r.errors, c.errors);
  }
}

TEST(CommandLine, PaletteSwitchLastWins) {
  EXPECT_EQ(ParsePaletteSwitch({}), TPaletteChoice::None);
  EXPECT_EQ(ParsePaletteSwitch({"-CM"}), TPaletteChoice::Monochrome);
  EXPECT_EQ(ParsePaletteSwitch({"-cl"}), TPaletteChoice::BlackWhite);
  EXPECT_EQ(ParsePaletteSwitch({"-CM", "-Cc"}), TPaletteChoice::Color);
  // Unknown or empty letters are passed over, so the earlier "-CL" stays in force.
  EXPECT_EQ(ParsePaletteSwitch({"-CL", "-CX", "-C"}), TPaletteChoice::BlackWhite);
}

// Whatever starts with a dash is no mask, and the masks keep their order. The report switch must
// be "-N" alone, in either case.
TEST(CommandLine, MasksAndReportSwitch) {
  TArgs args{"-Oproj", "a.txt", "-N", "*.c"};
  EXPECT_EQ(FileMasks(args), (std::vector<std::string>{"a.txt", "*.c"}));
  EXPECT_TRUE(NoReportSwitch(args));
  EXPECT_TRUE(NoReportSwitch({"-n"}));
  EXPECT_FALSE(NoReportSwitch({"-Nx", "n"}));
}

TEST(CommandLine, LeadingDotRule) {
  struct Case {
    const char *in, *out;
  } cases[] = {
      {".PAS", "*.PAS"}, {"src/.c", "src/*.c"}, {"../x.c", "../x.c"},
      {"./a", "./a"},    {"a.c", "a.c"},        {".", "."},
      {"..", ".."},      {"d/..", "d/.."},
  };
  for (const auto& c : cases) EXPECT_EQ(ApplyLeadingDotRule(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace quill

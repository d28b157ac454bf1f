// Parameter lines: prompt placeholders, the main file for "@", the split into arguments.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "devtools/program_file.h"
#include "devtools/program_params.h"
#include "gtest/gtest.h"

namespace quill {
namespace {

using TArgs = std::vector<std::string>;

// Blanks and tabs separate arguments unless quoted, and either kind of quote protects the other.
// Quotes may begin inside a word, so a"b c"d becomes the one argument "ab cd". An empty pair gives
// an empty argument, and an unclosed quote runs to the end of the line. Semicolons, pipes, $( )
// and backslashes are ordinary characters, because no shell reads the line.
TEST(ChildParams, SplitArguments) {
  const struct {
    std::string line;
    TArgs args;
  } cases[] = {
      {"", {}},
      {"   ", {}},
      {"-c main.c", {"-c", "main.c"}},
      {"  -O2\t-Wall  ", {"-O2", "-Wall"}},
      {"\"with blank.c\" x", {"with blank.c", "x"}},
      {"'single q' \"double q\"", {"single q", "double q"}},
      {"a\"b c\"d", {"ab cd"}},
      {"\"it's\" 'say \"hi\"'", {"it's", "say \"hi\""}},
      {"\"\" ''", {"", ""}},
      {"\"unclosed rest", {"unclosed rest"}},
      {"a;touch PWNED.c", {"a;touch", "PWNED.c"}},
      {"$(id) `id` | > &", {"$(id)", "`id`", "|", ">", "&"}},
      {"back\\slash", {"back\\slash"}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitArguments(c.line), c.args) << c.line;
}

// The line is split first and each "@" replaced afterwards, so blanks, quotes or semicolons in the
// file name can neither split an argument nor start a new one.
TEST(ChildParams, ExpandReplacesEveryAtInsideItsArgument) {
  const struct {
    std::string line, mainFile;
    // Decides what an empty file name means: with a window open "@" becomes an empty text, without
    // one the result is NoFile. A line that has no "@" needs neither.
    bool windowOpen;
    TExpandError error;
    TArgs args;
  } cases[] = {
      {"-c @", "/src/main.c", true, TExpandError::None, {"-c", "/src/main.c"}},
      {"@.PAS @",
       "D:\\SRC\\MAIN",
       true,
       TExpandError::None,
       {"D:\\SRC\\MAIN.PAS", "D:\\SRC\\MAIN"}},
      {"-c @", "/tmp/with blank.c", true, TExpandError::None, {"-c", "/tmp/with blank.c"}},
      {"-c @", "/tmp/a;touch PWNED.c", true, TExpandError::None, {"-c", "/tmp/a;touch PWNED.c"}},
      {"-c @", "/tmp/$(id).c", true, TExpandError::None, {"-c", "/tmp/$(id).c"}},
      {"-c @", "/tmp/q\"uote'.c", true, TExpandError::None, {"-c", "/tmp/q\"uote'.c"}},
      {"-o@.o", "x", true, TExpandError::None, {"-ox.o"}},
      {"\"@ here\"", "f", true, TExpandError::None, {"f here"}},
      {"no placeholder", "", false, TExpandError::None, {"no", "placeholder"}},
      {"-c @", "", false, TExpandError::NoFile, {}},
      {"-c @", "", true, TExpandError::None, {"-c", ""}},
      // 4 + 251 = 255 still fits; one more is too long (the line would be 256 or more).
      {"-c @", std::string(251, 'n'), true, TExpandError::None, {"-c", std::string(251, 'n')}},
      {"-c @", std::string(252, 'n'), true, TExpandError::TooLong, {}},
      // Every "@" counts: the line is never cut.
      {"@ @ @", std::string(100, 'n'), true, TExpandError::TooLong, {}},
      {"@ @",
       std::string(120, 'n'),
       true,
       TExpandError::None,
       {std::string(120, 'n'), std::string(120, 'n')}},
  };
  for (const auto& c : cases) {
    TExpansion e = ExpandParameterLine(c.line, c.mainFile, c.windowOpen);
    EXPECT_EQ(e.error, c.error) << c.line << " / " << c.mainFile;
    // On an error the argument list must be empty too, so that no half-expanded command is left.
    // The length counts all replacements: two names of 120 and a blank make 241 and fit, three of
    // 100 make 302 and do not.
    EXPECT_EQ(e.args, c.args) << c.line << " / " << c.mainFile;
  }
}

// $PROMPT wins over $MACROPROMPT even when it comes later, and of several $PROMPT the first
// counts. Since the dollar sign belongs to the name, $MACROPROMPT does not contain a $PROMPT. Case
// matters.
TEST(ChildParams, PromptPlaceholders) {
  const struct {
    std::string line;
    TPromptKind kind;
    // The texts on either side of the placeholder; a second placeholder stays in the right-hand
    // part as plain text.
    std::string before, initial;
  } cases[] = {
      {"/Q $PROMPT /W", TPromptKind::Prompt, "/Q ", " /W"},
      {"-x $MACROPROMPT -y", TPromptKind::MacroPrompt, "-x ", " -y"},
      {"$MACROPROMPT a $PROMPT b", TPromptKind::Prompt, "$MACROPROMPT a ", " b"},
      {"$PROMPT", TPromptKind::Prompt, "", ""},
      {"a $PROMPT b $PROMPT c", TPromptKind::Prompt, "a ", " b $PROMPT c"},
      {"$prompt", TPromptKind::None, "", ""},
      {"plain", TPromptKind::None, "", ""},
  };
  for (const auto& c : cases) {
    TPromptPlaceholder p = FindPromptPlaceholder(c.line);
    EXPECT_EQ(p.kind, c.kind) << c.line;
    EXPECT_EQ(p.before, c.before) << c.line;
    EXPECT_EQ(p.initial, c.initial) << c.line;
  }
  // The text after the placeholder is cut to 127 characters.
  EXPECT_EQ(FindPromptPlaceholder("$PROMPT" + std::string(200, 'x')).initial.size(), 127u);
}

// A main file that is set takes precedence over the file in the window. With "ignore" the
// extension is dropped, but only if its dot is among the last four characters: ".cpp" goes,
// ".json" stays.
TEST(ChildParams, MainFileAndItsExtension) {
  const struct {
    std::string mainFile, window;
    bool ignore;
    std::string result;
  } cases[] = {
      {"", "/src/a.c", false, "/src/a.c"},
      {"/prj/main.pas", "/src/a.c", false, "/prj/main.pas"},
      {"/prj/main.pas", "", true, "/prj/main"},
      {"", "/src/a.c", true, "/src/a"},
      {"", "/src/a.cpp", true, "/src/a"},
      {"", "/src/a.json", true, "/src/a.json"},  // the dot is not among the last four
      {"", "/src.d/ab", true, "/src.d/ab"},      // a directory's dot stays
      {"", "/src/.c", true, "/src/.c"},          // a hidden file keeps its name
      {"", "noext", true, "noext"},
      {"", "", true, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MainFileForAt(c.mainFile, c.window, c.ignore), c.result) << c.mainFile << c.window;
}

TEST(ChildParams, JoinArgumentsQuotesWhereNeeded) {
  // Quotes appear only where splitting needs them: around blanks, for an empty argument, and
  // single ones where the text contains a double quote. SplitArguments turns this line back into
  // the same four arguments.
  EXPECT_EQ(JoinArguments({"-c", "a b.c", "", "it\"s"}), "-c \"a b.c\" \"\" 'it\"s'");
}

class ChildProgramFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array, not a pointer to a literal, because mkdtemp replaces the X characters in
    // place.
    char tmpl[] = "/tmp/quill_prog_XXXXXX";
    dir = ::mkdtemp(tmpl);
  }
  void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }
  std::string Make(const std::string& name, const std::string& text, mode_t mode) {
    std::string path = dir + "/" + name;
    // The stream is a temporary that closes at the end of this statement, so the text is on file
    // before the mode changes. The explicit chmod makes the mode independent of the umask.
    std::ofstream(path) << text;
    ::chmod(path.c_str(), mode);
    return path;
  }
  std::string dir;
};

TEST_F(ChildProgramFile, ClassifiesProgramFiles) {
  EXPECT_EQ(ClassifyProgramFile(""), TProgramKind::NotSet);
  EXPECT_EQ(ClassifyProgramFile(dir + "/none"), TProgramKind::Missing);
  EXPECT_EQ(ClassifyProgramFile(dir), TProgramKind::NotRunnable);
  EXPECT_EQ(ClassifyProgramFile(Make("data.txt", "text", 0644)), TProgramKind::NotRunnable);
  // The execute permission decides before the "#!" line does: the same kind of text with mode 0644
  // is a Script, as the next case shows.
  EXPECT_EQ(ClassifyProgramFile(Make("tool", "#!/bin/sh\n", 0755)), TProgramKind::Executable);
  EXPECT_EQ(ClassifyProgramFile(Make("run.py", "#!/usr/bin/python3\n", 0644)),
            TProgramKind::Script);
  // Without a "#!" line and without execute permission, the file name's extension makes it a
  // script; data.txt above has none of the three.
  EXPECT_EQ(ClassifyProgramFile(Make("build.sh", "make\n", 0644)), TProgramKind::Script);
  EXPECT_EQ(ClassifyProgramFile(Make("OLD.BAT", "make\n", 0644)), TProgramKind::Script);
  EXPECT_EQ(ClassifyProgramFile("sh"), TProgramKind::Executable);  // found in PATH
  EXPECT_TRUE(ProgramAvailable(TProgramKind::Script));
  EXPECT_FALSE(ProgramAvailable(TProgramKind::Missing));
}

TEST_F(ChildProgramFile, CommandsForScripts) {
  std::string py = Make("run.py", "#!/usr/bin/env python3\nprint(1)\n", 0644);
  TChildCommand c = CommandForProgram(py, TProgramKind::Script, {"a b"});
  EXPECT_EQ(c.program, "/usr/bin/env");
  // The "#!" line is taken apart as the system would do it: interpreter, its argument, the
  // script's path, then the user's arguments. "a b" stays one argument.
  EXPECT_EQ(c.args, (TArgs{"python3", py, "a b"}));
  std::string sh = Make("build.sh", "echo hi\n", 0644);
  ::setenv("SHELL", "/bin/dash", 1);
  // This script names no interpreter, so the shell from SHELL runs it, with the script's path as
  // first argument.
  c = CommandForProgram(sh, TProgramKind::Script, {"x"});
  EXPECT_EQ(c.program, "/bin/dash");
  EXPECT_EQ(c.args, (TArgs{sh, "x"}));
  ::unsetenv("SHELL");
  // With SHELL unset the fallback is /bin/sh.
  EXPECT_EQ(CommandShell(), "/bin/sh");
  // An executable is started directly, with its arguments unchanged.
  c = CommandForProgram("/usr/bin/gcc", TProgramKind::Executable, {"-c", "f.c"});
  EXPECT_EQ(c.program, "/usr/bin/gcc");
  EXPECT_EQ(c.args, (TArgs{"-c", "f.c"}));
}

// The menu shows the file name without its directory. Short names are padded with blanks to a
// common width, longer ones are not cut, and an empty name gets no padding.
TEST(ChildParams, RunCommandMenuText) {
  EXPECT_EQ(RunCommandMenuText("/usr/bin/gcc"), "gcc                ");
  EXPECT_EQ(RunCommandMenuText("make"), "make               ");
  // A tilde marks the shortcut letter in menu texts, so one in a file name is replaced by a dash.
  EXPECT_EQ(RunCommandMenuText("/x/a~b"), "a-b                ");
  EXPECT_EQ(RunCommandMenuText("/x/" + std::string(25, 'l')), std::string(25, 'l'));
  EXPECT_EQ(RunCommandMenuText(""), "");
}

}  // namespace
}  // namespace quill

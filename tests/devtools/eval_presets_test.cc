// The ready-made evaluation settings on outputs as the tools write them.
#include "devtools/eval_presets.h"

#include <gtest/gtest.h>

#include <string_view>

#include "devtools/eval_engine.h"

namespace quill {
namespace {

// Runs the presets over canned tool output and compares the errors found with a table.
// ExpectErrors looks a preset up by name, passes it with the output, an exit code and the
// directory /w to EvaluateMessages, and compares the resulting list entry by entry, in order.
// TBoxes stands in for the user interface by recording the error boxes, so a test can demand that
// none appeared or name the one that must.
class TBoxes : public TEvalReporter {
 public:
  void ErrorBox(const std::string& text) override { boxes.push_back(text); }
  bool LowMemory() const override { return false; }
  std::vector<std::string> boxes;
};

// An unknown name fails the test without ending it, and the caller goes on with default settings.
const TEvaluationSettings& PresetNamed(std::string_view name) {
  for (const TEvalPreset& p : EvalPresets())
    if (name == p.name) return p.settings;
  ADD_FAILURE() << "no preset " << name;
  // Static because the function returns a reference, which must outlive the call.
  static TEvaluationSettings none;
  return none;
}

// The file is the name after resolution against /w: "main.c" is expected as "/w/main.c", "./hdr.h"
// as "/w/hdr.h", while an absolute name stays as it is. Column 0 is expected where the preset
// delivers no column.
struct TExpected {
  const char* file;
  uint16_t line, column;
  const char* message;
};

// The exit code defaults to 1 because with 0 the presets report NoError whatever the output says.
void ExpectErrors(std::string_view preset, const std::vector<std::string>& out,
                  const std::vector<TExpected>& expected, uint16_t exitCode = 1) {
  SCOPED_TRACE(std::string(preset));
  TBoxes reporter;
  const TEvalResult r =
      EvaluateMessages({PresetNamed(preset), out, exitCode, nullptr, "/w"}, reporter);
  // The streamed text is evaluated only when the check fails, so front() is not called on an empty
  // vector.
  EXPECT_TRUE(reporter.boxes.empty()) << reporter.boxes.front();
  EXPECT_EQ(r.outcome, TEvalOutcome::Errors);
  // Must end the function on a mismatch, since the loop indexes the error list by the length of
  // the expected table.
  ASSERT_EQ(r.errors.Count(), static_cast<int>(expected.size()));
  for (size_t i = 0; i < expected.size(); ++i) {
    const TErrorInfo& e = r.errors.At(static_cast<int>(i));
    EXPECT_EQ(e.File, expected[i].file) << i;
    EXPECT_EQ(e.Line, expected[i].line) << i;
    EXPECT_EQ(e.Column, expected[i].column) << i;
    EXPECT_EQ(e.Message, expected[i].message) << i;
  }
}

TEST(EvalPresets, EveryPathFitsTheSettingsAndEveryPresetEndsWithoutErrorOnExitCode0) {
  for (const TEvalPreset& p : EvalPresets()) {
    const TEvaluationSettings& s = p.settings;
    for (const std::string* path :
         {&s.StartPointPath, &s.FileNamePath, &s.LineNumberPath, &s.ColumnPath, &s.NumberPath,
          &s.MessagePath, &s.FurtherErrorId, &s.NoErrorText})
      EXPECT_LE(path->size(), kMaxSearchPathLength) << p.name << ": " << *path;
    TBoxes reporter;
    const std::vector<std::string> out = {"anything"};
    EXPECT_EQ(EvaluateMessages({s, out, 0, nullptr, "/w"}, reporter).outcome, TEvalOutcome::NoError)
        << p.name;
  }
}

TEST(EvalPresets, Gcc) {
  // Thirteen lines give four errors. The note is left out although it has a full position, and so
  // are the quoted source line with its own colon and the collect2 line, which has no position.
  // The hyphen in my-lib.h must not cut the name short.
  ExpectErrors(
      "gcc/g++",
      {"In file included from main.c:1:", "my-lib.h: In function 'f':",
       "my-lib.h:1:22: error: 'z' undeclared (first use in this function)",
       "    1 | int f(void) { return z; }", "      |                      ^",
       "my-lib.h:1:22: note: each undeclared identifier is reported only once",
       "main.c: In function 'main':",
       "main.c:3:11: warning: unused variable 'q' [-Wunused-variable]",
       "    3 |   int q, x = y ? a : b;", "main.c:4:20: error: expected ';' before 'return'",
       "/usr/include/stdio.h:10:1: fatal error: x.h: No such file or directory",
       "compilation terminated.", "collect2: error: ld returned 1 exit status"},
      {{"/w/my-lib.h", 1, 22, "error: 'z' undeclared (first use in this function)"},
       {"/w/main.c", 3, 11, "warning: unused variable 'q' [-Wunused-variable]"},
       {"/w/main.c", 4, 20, "error: expected ';' before 'return'"},
       {"/usr/include/stdio.h", 10, 1, "fatal error: x.h: No such file or directory"}});
}

// Without the capture file the output is the kept screen: every row, all columns, blank rows
// below the messages.
TEST(EvalPresets, GccFromTheScreenRows) {
  std::vector<std::string> rows = {
      "main.c: In function 'main':", "main.c:3:11: error: 'y' undeclared", "    3 |   int x = y;",
      "main.c:4:20: error: expected ';' before 'return'"};
  rows.resize(25);
  // Pads each row with blanks to 80 columns. The expected messages have none at the end, so the
  // padding must not reach the message text.
  for (std::string& r : rows) r.resize(80, ' ');
  ExpectErrors("gcc/g++", rows,
               {{"/w/main.c", 3, 11, "error: 'y' undeclared"},
                {"/w/main.c", 4, 20, "error: expected ';' before 'return'"}});
}

// 256 lines and more: only lines 0..255 can be reached, and the paths do not go round them.
TEST(EvalPresets, GccOnALongOutputListsEveryReachableErrorOnce) {
  std::vector<std::string> out;
  for (int i = 1; i <= 300; ++i)
    out.push_back("f.c:" + std::to_string(i) + ":1: error: e" + std::to_string(i));
  // ExpectErrors does not fit here, as it demands that no box appears, while this run must list
  // errors and show one box.
  TBoxes reporter;
  const TEvalResult r = EvaluateMessages({PresetNamed("gcc/g++"), out, 1, nullptr, "/w"}, reporter);
  EXPECT_EQ(r.outcome, TEvalOutcome::Errors);
  EXPECT_EQ(r.errors.Count(), 256);
  EXPECT_EQ(r.errors.At(255).Line, 256);
  EXPECT_EQ(reporter.boxes, std::vector<std::string>{kMsgOnly256Lines});
}

TEST(EvalPresets, Clang) {
  ExpectErrors("clang/clang++",
               {"./hdr.h:1:22: error: use of undeclared identifier 'z'",
                "int f(void) { return z; }", "                     ^",
                "two.c:4:20: error: expected ';' after expression", "2 errors generated."},
               {{"/w/hdr.h", 1, 22, "error: use of undeclared identifier 'z'"},
                {"/w/two.c", 4, 20, "error: expected ';' after expression"}});
}

TEST(EvalPresets, GnuMake) {
  // The position stands either at the start of the line or inside the brackets, as in
  // "[GNUmakefile:12: all]". In both cases the message starts at the asterisks. The last line has
  // asterisks but no position, so it gives no error.
  ExpectErrors("GNU make",
               {"cc -c x.c", "Makefile:3: *** missing separator.  Stop.",
                "make[1]: *** [GNUmakefile:12: all] Error 1",
                "make: *** No rule to make target 'nothere'.  Stop."},
               {{"/w/Makefile", 3, 0, "*** missing separator.  Stop."},
                {"/w/GNUmakefile", 12, 0, "*** [GNUmakefile:12: all] Error 1"}});
}

// Two frames share one message, which comes after both of them. The presets for all frames and for
// the innermost frame read this same text and must differ only in the frames they list.
const std::vector<std::string> kTraceback = {
    "Traceback (most recent call last):",
    "  File \"/tmp/my-dir/t.py\", line 4, in <module>",
    "    main()",
    "  File \"lib-x.py\", line 12, in main",
    "    return 1/0",
    "           ~^~",
    "ZeroDivisionError: division by zero",
};

TEST(EvalPresets, PythonEveryFrame) {
  ExpectErrors("Python (alle Aufrufe)", kTraceback,
               {{"/tmp/my-dir/t.py", 4, 0, "ZeroDivisionError: division by zero"},
                {"/w/lib-x.py", 12, 0, "ZeroDivisionError: division by zero"}});
  // A syntax error comes without the heading line, and its frame line ends after the number, with
  // no ", in" part.
  ExpectErrors(
      "Python (alle Aufrufe)",
      {"  File \"s.py\", line 1", "    x = (1,", "        ^", "SyntaxError: '(' was never closed"},
      {{"/w/s.py", 1, 0, "SyntaxError: '(' was never closed"}});
}

TEST(EvalPresets, PythonInnermostFrame) {
  ExpectErrors("Python (innerster Aufruf)", kTraceback,
               {{"/w/lib-x.py", 12, 0, "ZeroDivisionError: division by zero"}});
  // With a single frame, the first one is also the innermost.
  ExpectErrors("Python (innerster Aufruf)", {"  File \"s.py\", line 1", "SyntaxError: x"},
               {{"/w/s.py", 1, 0, "SyntaxError: x"}});
}

TEST(EvalPresets, FreePascal) {
  ExpectErrors(
      "Free Pascal",
      {"Free Pascal Compiler version 3.2.2+dfsg-20 [2023/03/30] for x86_64",
       "Copyright (c) 1993-2021 by Florian Klaempfl and others", "Target OS: Linux for x86-64",
       "Compiling t.pas", "t.pas(4,8) Error: Identifier not found \"y\"",
       "t.pas(6,3) Fatal: Syntax error, \";\" expected but \"identifier X\" found",
       "Fatal: Compilation aborted", "Error: /usr/bin/ppcx64 returned an error exitcode"},
      {{"/w/t.pas", 4, 8, "Error: Identifier not found \"y\""},
       {"/w/t.pas", 6, 3, "Fatal: Syntax error, \";\" expected but \"identifier X\" found"}});
}

TEST(EvalPresets, Msvc) {
  ExpectErrors("MSVC (cl)",
               {"x.c", "x.c(12): error C2065: 'y': undeclared identifier",
                "x.c(20,5): warning C4996: 'strcpy': unsafe",
                "LINK : fatal error LNK1104: cannot open file 'x.exe'"},
               {{"/w/x.c", 12, 0, "error C2065: 'y': undeclared identifier"},
                {"/w/x.c", 20, 0, "warning C4996: 'strcpy': unsafe"}});
}

}  // namespace
}  // namespace quill

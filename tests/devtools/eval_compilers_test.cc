// The ready-made settings on the output of the real compilers of this machine, run with their
// default settings on a pseudo-terminal (so with colours and links), compiling small broken
// programs whose error positions are known.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string_view>

#include "devtools/eval_engine.h"
#include "devtools/eval_presets.h"
#include "devtools/program_output.h"
#include "tests/devtools/eval_pty.h"

namespace quill {
namespace {

using testing::ProgramAvailable;
using testing::RunOnPty;

// The terminal's bytes as the capture keeps them for evaluation (the program-output reader:
// escape sequences dropped, UTF-8 to code page 437, the line rules).
std::vector<std::string> CaptureLines(std::string_view bytes) {
  // The builder writes into out, so the lines are read only after Finish has closed the input.
  TProgramOutput out;
  TCaptureLineBuilder builder(out);
  EXPECT_TRUE(builder.Feed(bytes));
  EXPECT_TRUE(builder.Finish());
  return out.Lines();
}

// Collects the messages that would otherwise appear as boxes, so Check can demand that there were
// none. LowMemory stays false because a true answer ends the evaluation with an empty list.
class TBoxes : public TEvalReporter {
 public:
  void ErrorBox(const std::string& text) override { boxes.push_back(text); }
  bool LowMemory() const override { return false; }
  std::vector<std::string> boxes;
};

class EvalCompilers : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so the template must be a writable array and not
    // a string literal.
    char tmpl[] = "/tmp/quill_eval_XXXXXX";
    dir_ = ::mkdtemp(tmpl);
  }
  void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }
  // The temporary stream is closed at the end of the statement, so the file is complete before a
  // compiler starts. Writing a name again replaces its old content.
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ + "/" + name, std::ios::binary) << text;
  }

  // One error in the order in which the evaluation must list it. Column 0 means that the tool
  // reports no column, as with Python and make.
  struct TExpected {
    std::string file;  // relative to the directory
    uint16_t line, column;
    std::string messageStart;  // the message begins with it
    std::string messagePart;   // and contains it
  };

  // Runs the program, checks that it failed and that its colours reached the terminal, and
  // evaluates the output with the preset.
  void Check(const std::vector<std::string>& argv, std::string_view preset,
             const std::vector<TExpected>& expected, bool coloured) {
    const testing::TPtyRun run = RunOnPty(argv, dir_);
    // The sources are broken on purpose, so exit code 0 would mean the tool missed the error. 127
    // is the usual code for a program that could not be started. A failed ASSERT leaves only
    // Check, so a test that calls it several times goes on with its next call.
    ASSERT_NE(run.exitCode, 0) << run.bytes;
    ASSERT_NE(run.exitCode, 127) << argv[0] << " did not start";
    // Escape sequences in the raw bytes prove that the capture had something to strip. With false,
    // nothing is demanded either way.
    if (coloured) {
      EXPECT_NE(run.bytes.find("\x1b["), std::string::npos) << "no colours";
    }
    const std::vector<std::string> lines = CaptureLines(run.bytes);
    const TEvaluationSettings* settings = nullptr;
    for (const TEvalPreset& p : EvalPresets())
      if (preset == p.name) settings = &p.settings;
    ASSERT_NE(settings, nullptr);
    TBoxes reporter;
    const TEvalResult r = EvaluateMessages(
        {*settings, lines, static_cast<uint16_t>(run.exitCode), nullptr, dir_}, reporter);
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    // The streamed text is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(reporter.boxes.empty()) << reporter.boxes.front() << "\n" << all;
    EXPECT_EQ(r.outcome, TEvalOutcome::Errors) << all;
    // An exact count also catches a note or a source excerpt taken for an error, and it must hold
    // before At(i) is used below.
    ASSERT_EQ(r.errors.Count(), static_cast<int>(expected.size())) << all;
    for (size_t i = 0; i < expected.size(); ++i) {
      const TErrorInfo& e = r.errors.At(static_cast<int>(i));
      const TExpected& x = expected[i];
      // The evaluation gets dir_ as its base directory, so a relative name in the output must come
      // back with dir_ in front, while an absolute one stays as it is.
      EXPECT_EQ(e.File, x.file[0] == '/' ? x.file : dir_ + "/" + x.file) << i << "\n" << all;
      EXPECT_EQ(e.Line, x.line) << i << "\n" << all;
      EXPECT_EQ(e.Column, x.column) << i << "\n" << all;
      // Searching backwards from position 0 can match only at the start, so this tests for a
      // prefix.
      EXPECT_EQ(e.Message.rfind(x.messageStart, 0), 0u) << e.Message;
      EXPECT_NE(e.Message.find(x.messagePart), std::string::npos) << e.Message;
    }
  }

  std::string dir_;
};

// An included header with an error, two errors in the C file; notes and excerpts between.
constexpr char kHeader[] = "int f(void) { return z; }\n";
constexpr char kBrokenC[] =
    "#include \"my-header.h\"\n"
    "int main(void) {\n"
    "  int x = undeclared_y;\n"
    "  return x\n"
    "}\n";

TEST_F(EvalCompilers, Gcc) {
  if (!ProgramAvailable("gcc")) GTEST_SKIP() << "gcc is not installed";
  Write("my-header.h", kHeader);
  Write("broken-file.c", kBrokenC);
  Check({"gcc", "-c", "broken-file.c"}, "gcc/g++",
        {{"my-header.h", 1, 22, "error: ", "undeclared"},
         {"broken-file.c", 3, 11, "error: ", "undeclared_y"},
         {"broken-file.c", 4, 11, "error: ", "expected ';'"}},
        true);
}

TEST_F(EvalCompilers, Gxx) {
  if (!ProgramAvailable("g++")) GTEST_SKIP() << "g++ is not installed";
  // The plus sign in the name must not end it. The faulty 1.5 starts at column 19 and the argument
  // s at column 12.
  Write("t+t.cpp",
        "#include <string>\n"
        "int g(int a) { return a; }\n"
        "int main() {\n"
        "  std::string s = 1.5;\n"
        "  return g(s);\n"
        "}\n");
  Check({"g++", "-c", "t+t.cpp"}, "gcc/g++",
        {{"t+t.cpp", 4, 19, "error: ", "conversion from"},
         {"t+t.cpp", 5, 12, "error: ", "cannot convert"}},
        true);
}

TEST_F(EvalCompilers, Clang) {
  if (!ProgramAvailable("clang")) GTEST_SKIP() << "clang is not installed";
  Write("my-header.h", kHeader);
  // The same sources as for gcc must give the same three positions, though the wording of the
  // messages differs.
  Write("broken-file.c", kBrokenC);
  Check({"clang", "-c", "broken-file.c"}, "clang/clang++",
        {{"my-header.h", 1, 22, "error: ", "undeclared identifier 'z'"},
         {"broken-file.c", 3, 11, "error: ", "undeclared_y"},
         {"broken-file.c", 4, 11, "error: ", "expected ';'"}},
        true);
}

TEST_F(EvalCompilers, Python) {
  const char* python = ProgramAvailable("python3") ? "python3" : nullptr;
  if (!python) GTEST_SKIP() << "python3 is not installed";
  Write("helper_mod.py", "def divide(a):\n    return a / 0\n");
  Write("main_prog.py",
        "import helper_mod\n"
        "\n"
        "helper_mod.divide(1)\n");
  // A traceback lists the outermost call first and the exception last, so both entries carry the
  // same final message. The second preset keeps only the innermost call.
  Check({python, "main_prog.py"}, "Python (alle Aufrufe)",
        {{"main_prog.py", 3, 0, "ZeroDivisionError", "division by zero"},
         {"helper_mod.py", 2, 0, "ZeroDivisionError", "division by zero"}},
        false);
  Check({python, "main_prog.py"}, "Python (innerster Aufruf)",
        {{"helper_mod.py", 2, 0, "ZeroDivisionError", "division by zero"}}, false);
  // A syntax error comes from no call, so even the preset for all calls gives one entry, at the
  // line of the open bracket.
  Write("syntax.py", "x = 1\ny = (2,\n");
  Check({python, "syntax.py"}, "Python (alle Aufrufe)",
        {{"syntax.py", 2, 0, "SyntaxError", "never closed"}}, false);
}

TEST_F(EvalCompilers, FreePascal) {
  if (!ProgramAvailable("fpc")) GTEST_SKIP() << "fpc is not installed (Debian: fp-compiler)";
  Write("t.pas",
        "program t;\n"
        "var x: integer;\n"
        "begin\n"
        "  x := y;\n"
        "  writeln(x)\n"
        "  x := 2\n"
        "end.\n");
  Check({"fpc", "t.pas"}, "Free Pascal",
        {{"t.pas", 4, 8, "Error: ", "not found"}, {"t.pas", 6, 3, "Fatal: ", "expected"}}, false);
}

TEST_F(EvalCompilers, GnuMake) {
  if (!ProgramAvailable("make")) GTEST_SKIP() << "make is not installed";
  Write("Makefile", "all:\n\techo hi\n  bad line\n");
  Check({"make"}, "GNU make", {{"Makefile", 3, 0, "***", "missing separator"}}, false);
  Write("Makefile", "all:\n\tfalse\n");
  Check({"make"}, "GNU make", {{"Makefile", 2, 0, "***", "Error 1"}}, false);
}

}  // namespace
}  // namespace quill

// Message evaluation: the error loop, the items, the messages and the bounds.
#include "devtools/eval_engine.h"

#include <gtest/gtest.h>

#include "devtools/error_messages.h"

namespace quill {
namespace {

class TRecordingReporter : public TEvalReporter {
 public:
  void ErrorBox(const std::string& text) override { boxes.push_back(text); }
  void Progress() override { ++progress; }
  bool LowMemory() const override { return lowMemory; }
  std::vector<std::string> boxes;
  int progress = 0;
  bool lowMemory = false;
};

const std::vector<std::string> kPartOutput = {
    "Compiling MAIN.SRC",
    "MAIN.SRC(12,5) Fehler 3: Bezeichner unbekannt",
    "MAIN.SRC(20,1) Fehler 7: Typen passen nicht",
    "2 Fehler",
};

// The settings of the Part's example.
TEvaluationSettings PartSettings() {
  TEvaluationSettings s;
  s.Mode = kEvalModeText;
  s.NoErrorText = "T A =0 Fehler";
  s.Items = eiFile | eiLine | eiColumn | eiNumber | eiMessage | eiSeveral;
  s.StartPointPath = "B D";
  s.FileNamePath = "";
  s.LineNumberPath = "S'(' R";
  s.ColumnPath = "S',' R";
  s.ColumnSource = kColumnFromText;
  s.NumberPath = "S'Fehler' W";
  s.NumberSource = kNumberFromText;
  s.MessagePath = "S':' R R";
  s.FurtherErrorId = "D A =MAIN.SRC";
  return s;
}

TEvalResult Evaluate(const TEvaluationSettings& s, const std::vector<std::string>& out,
                     TRecordingReporter& reporter, uint16_t exitWord = 0,
                     const TErrorMessages* messages = nullptr) {
  TEvalInput in{s, out, exitWord, messages, "/src"};
  return EvaluateMessages(in, reporter);
}

TEST(EvalEngine, ThePartsExampleFindsTwoErrors) {
  TRecordingReporter r;
  const TEvalResult result = Evaluate(PartSettings(), kPartOutput, r);
  EXPECT_TRUE(r.boxes.empty());
  EXPECT_EQ(result.outcome, TEvalOutcome::Errors);
  EXPECT_EQ(result.current, 0);
  ASSERT_EQ(result.errors.Count(), 2);
  EXPECT_EQ(result.errors.At(0), (TErrorInfo{3, "/src/MAIN.SRC", "Bezeichner unbekannt", 12, 5}));
  EXPECT_EQ(result.errors.At(1), (TErrorInfo{7, "/src/MAIN.SRC", "Typen passen nicht", 20, 1}));
}

TEST(EvalEngine, ModeNoneEvaluatesNothing) {
  TEvaluationSettings s = PartSettings();
  s.Mode = kEvalModeNone;
  TRecordingReporter r;
  const TEvalResult result = Evaluate(s, kPartOutput, r);
  EXPECT_EQ(result.outcome, TEvalOutcome::NotEvaluated);
  EXPECT_TRUE(result.errors.Empty());
}

TEST(EvalEngine, NoErrorRecognition) {
  struct {
    uint16_t mode;
    const char* codes;
    const char* text;
    uint16_t exit;
    TEvalOutcome outcome;
    size_t boxes;
  } cases[] = {
      {kEvalModeText, "", "", 0, TEvalOutcome::NoError, 0},               // empty: always
      {kEvalModeText, "", "T A =2 Fehler", 0, TEvalOutcome::NoError, 0},  //
      {kEvalModeText, "", "T A =0 Fehler", 0, TEvalOutcome::Errors, 0},   //
      {kEvalModeExitCode, "0;255", "", 255, TEvalOutcome::NoError, 0},    //
      {kEvalModeExitCode, "0 , 1. 2:3", "", 3, TEvalOutcome::NoError, 0},
      {kEvalModeExitCode, "0;255", "", 1, TEvalOutcome::Errors, 0},     //
      {kEvalModeExitCode, "0;x;300", "", 0, TEvalOutcome::NoError, 1},  // valid codes still count
      {kEvalModeExitCode, "", "", 0, TEvalOutcome::Errors, 0},         // no codes: never error-free
      {kEvalModeExitCode, "0", "", 0x0100, TEvalOutcome::NoError, 0},  // the low byte counts
  };
  for (const auto& c : cases) {
    TEvaluationSettings s = PartSettings();
    s.Mode = c.mode;
    s.NoErrorExitCodes = c.codes;
    s.NoErrorText = c.text;
    TRecordingReporter r;
    const TEvalResult result = Evaluate(s, kPartOutput, r, c.exit);
    EXPECT_EQ(result.outcome, c.outcome) << c.codes << " / " << c.text;
    ASSERT_EQ(r.boxes.size(), c.boxes) << c.codes;
    if (c.boxes) {
      EXPECT_EQ(r.boxes[0], kMsgExitCodes);
    }
    if (c.outcome == TEvalOutcome::NoError) {
      EXPECT_EQ(result.current, kNoCurrentError);
    }
  }
}

TEST(EvalEngine, ParseExitCodes) {
  bool ok = false;
  EXPECT_EQ(ParseExitCodes("0;255", ok), (std::vector<uint8_t>{0, 255}));
  EXPECT_TRUE(ok);
  EXPECT_EQ(ParseExitCodes(" 1,,2 ", ok), (std::vector<uint8_t>{1, 2}));
  EXPECT_TRUE(ok);
  EXPECT_EQ(ParseExitCodes("1;-2;256;0003;a", ok), (std::vector<uint8_t>{1}));
  EXPECT_FALSE(ok);
}

TEST(EvalEngine, ColumnFromAMarkUnderTheSourceLine) {
  TEvaluationSettings s;
  s.Mode = kEvalModeExitCode;
  s.Items = eiLine | eiColumn;
  s.StartPointPath = "";
  s.LineNumberPath = "S'line '  W";
  s.ColumnPath = "D S'^'";
  s.ColumnSource = kColumnFromMark;
  const std::vector<std::string> out = {"error in line 7", "   ^"};
  TRecordingReporter r;
  const TEvalResult result = Evaluate(s, out, r, 1);
  ASSERT_EQ(result.errors.Count(), 1);
  EXPECT_EQ(result.errors.At(0).Line, 7);
  EXPECT_EQ(result.errors.At(0).Column, 4);
}

TEST(EvalEngine, NumberFromTheExitCodeAndMessageFromTheTable) {
  TEvaluationSettings s;
  s.Mode = kEvalModeExitCode;
  s.Items = eiNumber | eiSeveral;
  s.NumberSource = kNumberFromExitCode;
  s.NumberPath = "S'#' R";
  s.FurtherErrorId = "D =#";
  TErrorMessages table;
  table.Set(42, "Diskette voll");
  table.Set(9, "Neun");
  const std::vector<std::string> out = {"#1", "#9"};
  TRecordingReporter r;
  const TEvalResult result = Evaluate(s, out, r, 42, &table);
  ASSERT_EQ(result.errors.Count(), 2);
  // The first error's number is the exit code; later ones come from the output.
  EXPECT_EQ(result.errors.At(0).Number, 42);
  EXPECT_EQ(result.errors.At(0).Message, "Diskette voll");
  EXPECT_EQ(result.errors.At(1).Number, 9);
  EXPECT_EQ(result.errors.At(1).Message, "Neun");
}

// Each item's failure stops the evaluation with its message; the errors completed before
// stay, and the last of them is the current error.
TEST(EvalEngine, ItemFailuresStopAndKeepTheErrorsBefore) {
  struct {
    uint16_t item;
    const char* bad;  // the second output line, on which the item fails
    const char* message;
  } cases[] = {
      {eiFile, "MAIN.SRC", kMsgFileName},  // a name at the very end of the line
      {eiLine, "MAIN.SRC(x,1) Fehler 7: y", kMsgLineNumber},
      {eiColumn, "MAIN.SRC(20,) Fehler 7: y", kMsgColumnNumber},
      {eiNumber, "MAIN.SRC(20,1) Fehler : y", kMsgErrorNumber},
  };
  for (const auto& c : cases) {
    TEvaluationSettings s = PartSettings();
    std::vector<std::string> out = kPartOutput;
    out[2] = c.bad;
    TRecordingReporter r;
    const TEvalResult result = Evaluate(s, out, r);
    EXPECT_EQ(result.outcome, TEvalOutcome::Stopped) << c.bad;
    ASSERT_EQ(r.boxes.size(), 1u) << c.bad;
    EXPECT_EQ(r.boxes[0], c.message);
    ASSERT_EQ(result.errors.Count(), 1) << c.bad;
    EXPECT_EQ(result.errors.At(0).Line, 12);
    EXPECT_EQ(result.current, 0);
  }
}

TEST(EvalEngine, AFaultyPathStopsWithTheCaretMessage) {
  TEvaluationSettings s = PartSettings();
  s.StartPointPath = "B X";
  TRecordingReporter r;
  const TEvalResult result = Evaluate(s, kPartOutput, r);
  EXPECT_EQ(result.outcome, TEvalOutcome::Stopped);
  EXPECT_EQ(result.current, kNoCurrentError);
  ASSERT_EQ(r.boxes.size(), 1u);
  EXPECT_EQ(r.boxes[0], "Fehler im Suchweg:\nB X\n  ^");
}

// The Part's note: paths that loop for ever end at the bounds, with a message, keeping what
// was found.
TEST(EvalEngine, EndlessPathsEndAtTheBounds) {
  {
    // A start point that never finds its line.
    TEvaluationSettings s = PartSettings();
    s.StartPointPath = "B M1 I'NOWHERE'2 D G1 M2";
    TRecordingReporter r;
    const TEvalResult result = Evaluate(s, kPartOutput, r);
    EXPECT_EQ(result.outcome, TEvalOutcome::Stopped);
    ASSERT_EQ(r.boxes.size(), 1u);
    EXPECT_EQ(r.boxes[0], SearchPathLimitText(s.StartPointPath));
  }
  {
    // A further-error path that loops after the first error: that error is kept.
    TEvaluationSettings s = PartSettings();
    s.FurtherErrorId = "M1 G1 =x";
    TRecordingReporter r;
    const TEvalResult result = Evaluate(s, kPartOutput, r);
    EXPECT_EQ(result.outcome, TEvalOutcome::Stopped);
    ASSERT_EQ(result.errors.Count(), 1);
    EXPECT_EQ(result.current, 0);
  }
  {
    // An empty further-error path always matches without moving: one error, not a full list.
    TEvaluationSettings s = PartSettings();
    s.FurtherErrorId = "";
    TRecordingReporter r;
    const TEvalResult result = Evaluate(s, kPartOutput, r);
    EXPECT_EQ(result.outcome, TEvalOutcome::Errors);
    EXPECT_EQ(result.errors.Count(), 1);
    ASSERT_EQ(r.boxes.size(), 1u);
    EXPECT_EQ(r.boxes[0], kMsgNoProgress);
  }
  {
    // A further-error path that comes back round the 256 lines to its first start: it would
    // find the same errors again.
    TEvaluationSettings s = PartSettings();
    s.Items = eiLine | eiSeveral;
    s.StartPointPath = "B D";
    s.FurtherErrorId = "D =";
    s.LineNumberPath = "";
    const std::vector<std::string> out(300, "17");
    TRecordingReporter r;
    const TEvalResult result = Evaluate(s, out, r);
    EXPECT_EQ(result.outcome, TEvalOutcome::Errors);
    EXPECT_EQ(result.errors.Count(), 256);
    ASSERT_EQ(r.boxes.size(), 1u);
    EXPECT_EQ(r.boxes[0], kMsgOnly256Lines);
  }
  {
    // A further-error path that always finds a new place: the error bound.
    TEvaluationSettings s = PartSettings();
    s.Items = eiSeveral;
    s.StartPointPath = "";
    s.FurtherErrorId = "W =";
    std::vector<std::string> out(300, "1 2 3 4 5");
    TRecordingReporter r;
    const TEvalResult result = Evaluate(s, out, r);
    EXPECT_EQ(result.outcome, TEvalOutcome::Errors);
    EXPECT_EQ(result.errors.Count(), kMaxEvalErrors);
    EXPECT_EQ(result.current, 0);
    ASSERT_EQ(r.boxes.size(), 1u);
    EXPECT_EQ(r.boxes[0], TooManyErrorsText());
    EXPECT_GT(r.progress, 0);
  }
}

TEST(EvalEngine, LowMemoryEmptiesTheList) {
  TRecordingReporter r;
  r.lowMemory = true;
  const TEvalResult result = Evaluate(PartSettings(), kPartOutput, r);
  EXPECT_EQ(result.outcome, TEvalOutcome::NoMemory);
  EXPECT_TRUE(result.errors.Empty());
  EXPECT_EQ(result.current, kNoCurrentError);
  ASSERT_EQ(r.boxes.size(), 1u);
  EXPECT_EQ(r.boxes[0], kMsgNoMemory);
}

TEST(EvalEngine, OneErrorWhenSeveralAreNotAsked) {
  TEvaluationSettings s = PartSettings();
  s.Items &= static_cast<uint16_t>(~eiSeveral);
  TRecordingReporter r;
  EXPECT_EQ(Evaluate(s, kPartOutput, r).errors.Count(), 1);
}

// File names on this system: "-", "+", "/", ".", "_", "~" belong to a name; a blank, ":",
// double and single quotes, "(" and "," end it.
TEST(EvalEngine, FileNamesOfThisSystem) {
  struct {
    const char* line;
    int column;
    const char* name;  // nullptr: no name
  } cases[] = {
      {"my-prog.c:3:1: error", 1, "my-prog.c"},
      {"/home/u/src/a+b_c~.cpp:12: x", 1, "/home/u/src/a+b_c~.cpp"},
      {"  File \"/tmp/t.py\", line 4", 9, "/tmp/t.py"},
      {"t.pas(4,8) Error", 1, "t.pas"},
      {"x.c, line 3", 1, "x.c"},
      {"'q.c' 3", 2, "q.c"},
      {"a.c b", 1, "a.c"},
      {"\"", 1, nullptr},      // the cursor character alone and the line ends
      {"main.c", 1, nullptr},  // no delimiter before the end
      {"x", 5, nullptr},       // the cursor beyond the end
  };
  for (const auto& c : cases) {
    const std::vector<std::string> out = {c.line};
    std::string name;
    const bool ok = TakeFileName({0, c.column}, TEvalOutput(out), name);
    if (c.name) {
      EXPECT_TRUE(ok) << c.line;
      EXPECT_EQ(name, c.name) << c.line;
    } else {
      EXPECT_FALSE(ok) << c.line;
    }
  }
  // Longer than the 79 characters of a DOS name.
  const std::vector<std::string> longName = {std::string(120, 'a') + ":1"};
  std::string name;
  EXPECT_TRUE(TakeFileName({0, 1}, TEvalOutput(longName), name));
  EXPECT_EQ(name.size(), 120u);
}

TEST(EvalEngine, RelativeNamesAreExpandedAgainstTheDirectory) {
  TEvaluationSettings s;
  s.Mode = kEvalModeExitCode;
  s.Items = eiFile;
  const std::vector<std::string> a = {"../lib/x.c:1"}, b = {"/abs/y.c:1"};
  TRecordingReporter r;
  EXPECT_EQ(Evaluate(s, a, r, 1).errors.At(0).File, "/lib/x.c");
  EXPECT_EQ(Evaluate(s, b, r, 1).errors.At(0).File, "/abs/y.c");
}

TEST(EvalEngine, ExitWordOfAWaitStatus) {
  EXPECT_EQ(ExitWordOf(0), 0);
  EXPECT_EQ(ExitWordOf(1 << 8), 1);  // exit(1)
  EXPECT_EQ(ExitWordOf(255 << 8), 255);
  EXPECT_EQ(ExitWordOf(2), 0x0100 | 130);  // SIGINT
  EXPECT_EQ(ExitWordOf(9), 0x0200 | 137);  // SIGKILL
}

TEST(EvalEngine, NumbersAtTheCursor) {
  const std::vector<std::string> out = {"12a 65535 65536 x"};
  const TEvalOutput o(out);
  uint16_t v = 0;
  EXPECT_TRUE(TakeNumber({0, 1}, o, v));
  EXPECT_EQ(v, 12);
  EXPECT_TRUE(TakeNumber({0, 5}, o, v));
  EXPECT_EQ(v, 65535);
  EXPECT_FALSE(TakeNumber({0, 11}, o, v));  // too large
  EXPECT_FALSE(TakeNumber({0, 17}, o, v));
  EXPECT_FALSE(TakeNumber({0, 0}, o, v));
  EXPECT_FALSE(TakeNumber({0, 40}, o, v));
}

}  // namespace
}  // namespace quill

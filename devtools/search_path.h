#pragma once
// The search-path language of message evaluation: a short command string that moves a cursor
// (output line and column) through the captured output of the first child program. The
// interpreter never runs longer than kMaxSearchPathSteps commands per run, so a path with a
// backward jump and an unchanging condition ends with TPathStatus::StepLimit.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

// A stored path holds at most this many characters; longer input is cut.
inline constexpr size_t kMaxSearchPathLength = 80;
// The interpreter reads at most this much of an output line.
inline constexpr size_t kMaxEvalLineLength = 132;
// Only output lines 0..255 can be reached (the line index is 8 bits wide).
inline constexpr int kReachableOutputLines = 256;
// Commands one run of a path may execute (Z, W and V count one per line they look at).
inline constexpr long kMaxSearchPathSteps = 100000;

// The evaluation cursor: output line (0-based, 0..255) and column (1-based; 0 after E on an
// empty line, L + 1 when it stands beyond the end of a line of length L).
struct TEvalCursor {
  int line = 0;
  int column = 1;
  friend bool operator==(const TEvalCursor&, const TEvalCursor&) = default;
};

// The output lines a path moves through. Lines beyond the last one read as empty.
class TEvalOutput {
 public:
  TEvalOutput() = default;
  explicit TEvalOutput(const std::vector<std::string>& lines) : lines_(&lines) {}

  // The line at a 0-based index, cut to kMaxEvalLineLength; "" beyond the last.
  std::string_view Line(int line) const;
  // The last reachable output line (0 when there is no output).
  int LastLine() const;

 private:
  const std::vector<std::string>* lines_ = nullptr;
};

// The word-delimiter set of message evaluation: blank ! ' ( ) * + , - . / : ; < = > ? [ ] ^ { }.
bool IsEvalDelimiter(uint8_t c);

enum class TPathStatus : uint8_t { Done, SyntaxError, StepLimit };

// What the runs of one evaluation share: the saved line of O and P (0 at the start) and the
// steps the evaluation may still spend (every run is also held to kMaxSearchPathSteps).
struct TEvalContext {
  int savedLine = 0;
  long stepBudget = kMaxSearchPathSteps;
};

struct TPathResult {
  TPathStatus status = TPathStatus::Done;
  // SyntaxError: the 1-based position of the faulty character in the path.
  int errorPosition = 0;
  // The commands executed (labels and jumps included).
  long steps = 0;
  bool Aborted() const { return status != TPathStatus::Done; }
};

// Runs path (cut to kMaxSearchPathLength) on the cursor, which it changes in place. The
// commands end at the first "=" outside a text argument. The context's budget is charged
// with the steps and lowers the limit of this run to what is left of it.
TPathResult RunSearchPath(std::string_view path, TEvalCursor& cursor, const TEvalOutput& output,
                          TEvalContext& context);
TPathResult RunSearchPath(std::string_view path, TEvalCursor& cursor, const TEvalOutput& output);

// An identification path: the commands before the first "=" outside a text argument and the
// comparison text after it; a path without "=" has no commands and is compared as a whole.
struct TPathParts {
  std::string_view commands;
  std::string_view comparison;
};
TPathParts SplitSearchPath(std::string_view path);

// Whether the output at the cursor (as many characters as the text has) equals text,
// case-sensitively. An empty text always matches.
bool ComparisonMatches(std::string_view text, const TEvalCursor& cursor, const TEvalOutput& output);

// Runs an identification path (commands, then the comparison of SplitSearchPath) on the
// cursor; matched tells the outcome of the comparison when the run was not aborted.
TPathResult RunIdentification(std::string_view path, TEvalCursor& cursor, const TEvalOutput& output,
                              TEvalContext& context, bool& matched);

// The message of a faulty path: "Fehler im Suchweg:", the path (shortened to 35 characters
// around the fault) and a line with "^" under the faulty character.
std::string SearchPathErrorText(std::string_view path, int errorPosition);
// The message of a path stopped at the step limit, with the path shortened to 35 characters.
std::string SearchPathLimitText(std::string_view path);

}  // namespace quill

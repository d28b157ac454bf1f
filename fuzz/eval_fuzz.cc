// Feeds random search paths and random program output to message evaluation. The input is cut
// at NUL bytes: the first byte chooses mode, items and sources, the next nine pieces are the
// settings' texts (start point, file, line, column, number, message, further errors, no-error
// text, exit codes), the rest are the output lines. Every evaluation must end, within its
// bounds, and every single path run within the step limit.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "devtools/eval_engine.h"
#include "devtools/search_path.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

class TSilentReporter : public quill::TEvalReporter {
 public:
  void ErrorBox(const std::string&) override { ++boxes; }
  bool LowMemory() const override { return false; }
  int boxes = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quill;
  if (size == 0) return 0;
  const uint8_t flags = data[0];
  std::vector<std::string> pieces;
  std::string piece;
  for (size_t i = 1; i < size; ++i) {
    if (data[i] == 0) {
      pieces.push_back(piece);
      piece.clear();
    } else {
      piece.push_back(static_cast<char>(data[i]));
    }
  }
  pieces.push_back(piece);
  auto take = [&](size_t i) { return i < pieces.size() ? pieces[i] : std::string(); };

  TEvaluationSettings s;
  s.Mode = static_cast<uint16_t>((flags & 3) % 3);
  s.Items = static_cast<uint16_t>(((flags >> 2) & 0x3F) | eiSeveral);
  s.ColumnSource = (flags >> 6) & 1;
  s.NumberSource = (flags >> 7) & 1;
  s.StartPointPath = take(0);
  s.FileNamePath = take(1);
  s.LineNumberPath = take(2);
  s.ColumnPath = take(3);
  s.NumberPath = take(4);
  s.MessagePath = take(5);
  s.FurtherErrorId = take(6);
  s.NoErrorText = take(7);
  s.NoErrorExitCodes = take(8);
  std::vector<std::string> output;
  for (size_t i = 9; i < pieces.size(); ++i) output.push_back(pieces[i]);

  // Each path on its own, from a few cursors.
  const TEvalOutput out(output);
  for (const std::string* path : {&s.StartPointPath, &s.FurtherErrorId}) {
    for (TEvalCursor start : {TEvalCursor{0, 1}, TEvalCursor{255, 0}, TEvalCursor{3, 140}}) {
      TEvalCursor cursor = start;
      const TPathResult r = RunSearchPath(*path, cursor, out);
      Check(r.steps <= kMaxSearchPathSteps);
      Check(cursor.line >= 0 && cursor.line < kReachableOutputLines);
      Check(cursor.column >= 0 && cursor.column <= 256);
      if (r.status == TPathStatus::SyntaxError)
        Check(SearchPathErrorText(*path, r.errorPosition).size() < 200);
    }
  }

  TSilentReporter reporter;
  const TEvalResult r = EvaluateMessages({s, output, flags, nullptr, "/fuzz"}, reporter);
  Check(r.errors.Count() <= kMaxEvalErrors);
  if (r.current != kNoCurrentError) Check(r.current < r.errors.Count());
  if (r.outcome == TEvalOutcome::Errors) Check(!r.errors.Empty() && r.current == 0);
  if (r.outcome == TEvalOutcome::NoError || r.outcome == TEvalOutcome::NotEvaluated)
    Check(r.errors.Empty());
  return 0;
}

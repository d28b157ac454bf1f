/*
 * Turns a program's output and exit word into a list of errors by running the user's search paths
 * over the text. Run first decides whether there was an error, then loops: reach a start, take the
 * wanted items, store the record, look for the next start. The path runs share one context with
 * the step budget and the saved line, so an earlier run can affect a later one. An aborted path or
 * missing item ends the loop but keeps the errors already stored; lack of memory empties the list.
 */
#include "devtools/eval_engine.h"

#include <sys/wait.h>

#include <algorithm>
#include <csignal>
#include <utility>

#include "devtools/error_messages.h"
#include "platform/dos_files.h"
#include "platform/memory.h"
#include "storage/text_store.h"  // kMemoryReserve

namespace quill {
namespace {

// Adapts the general delimiter test to names: four characters that occur in paths never end one,
// and a double quote does, so a quoted a.c stops at the closing quote.
bool IsNameDelimiter(uint8_t c) {
  switch (c) {
    case '-':
    case '+':
    case '/':
    case '.': return false;
    case '"': return true;
    default: return IsEvalDelimiter(c);
  }
}

bool IsExitCodeSeparator(char c) {
  return c == ' ' || c == ',' || c == '.' || c == ':' || c == ';';
}

std::string ExpandAgainst(const std::string& name, const std::string& directory) {
  if (!name.empty() && name[0] == '/') return ExpandPath(name);
  if (directory.empty()) return ExpandPath(name);
  return ExpandPath(directory + "/" + name);
}

// One evaluation: the cursor, the record being filled and the path runs.
class TEvaluation {
 public:
  TEvaluation(const TEvalInput& in, TEvalReporter& reporter)
      : in_(in), s_(in.settings), out_(in.output), reporter_(reporter) {
    context_.stepBudget = kMaxEvaluationSteps;
  }

  TEvalResult Run() {
    TEvalResult result;
    if (s_.Mode == kEvalModeNone) return result;
    bool codesOk = true;
    const std::vector<uint8_t> codes = ParseExitCodes(s_.NoErrorExitCodes, codesOk);
    if (!codesOk) reporter_.ErrorBox(kMsgExitCodes);
    // Only the low byte is compared: a child ended by SIGINT has exit word 0x0182, so a listed 130
    // counts it as free of errors.
    if (s_.Mode == kEvalModeExitCode &&
        std::find(codes.begin(), codes.end(), static_cast<uint8_t>(in_.exitWord & 0xFF)) !=
            codes.end()) {
      result.outcome = TEvalOutcome::NoError;
      return result;
    }
    TEvalCursor cursor;
    TErrorInfo record;
    for (int k = 0;; ++k) {
      if (k == 0) {
        if (s_.Mode == kEvalModeText) {
          // The identification runs on a copy, so the start path below begins at the initial
          // cursor wherever the identification ended.
          TEvalCursor copy = cursor;
          bool matched = false;
          if (!Identify(s_.NoErrorText, copy, matched)) return Stop(std::move(result));
          if (matched) {
            result.outcome = TEvalOutcome::NoError;
            return result;
          }
        }
        if (!Run(s_.StartPointPath, cursor)) return Stop(std::move(result));
        NewStart(cursor);
      } else {
        bool matched = false;
        // Moves the cursor itself towards the next start. The record of the previous pass is
        // stored before ran is tested, so a complete error survives when this path is aborted.
        const bool ran = Identify(s_.FurtherErrorId, cursor, matched);
        result.errors.Insert(record);
        record = {};
        if (!result.errors.Valid() || reporter_.LowMemory()) return NoMemory(std::move(result));
        if (!ran) return Stop(std::move(result));
        if (!matched || !(s_.Items & eiSeveral)) return Finish(std::move(result));
        if (result.errors.Count() >= kMaxEvalErrors) {
          reporter_.ErrorBox(TooManyErrorsText());
          return Finish(std::move(result));
        }
        if (!NewStart(cursor)) {
          // The paths depend on nothing but the cursor and the saved line: from a start they
          // had before they would find the same errors again, for ever.
          reporter_.ErrorBox(in_.output.size() >= static_cast<size_t>(kReachableOutputLines)
                                 ? kMsgOnly256Lines
                                 : kMsgNoProgress);
          return Finish(std::move(result));
        }
      }
      // On failure the half-filled record is dropped, as a record is stored only in the pass after
      // it was filled.
      if (!TakeItems(k, cursor, record)) return Stop(std::move(result));
    }
  }

 private:
  // Each path gets a fresh copy of the start cursor, so where one item was found does not shift
  // the search for the next.
  bool TakeItems(int k, const TEvalCursor& cursor, TErrorInfo& record) {
    if (s_.Items & eiFile) {
      TEvalCursor c = cursor;
      if (!Run(s_.FileNamePath, c)) return false;
      std::string name;
      if (!TakeFileName(c, out_, name)) return Fail(kMsgFileName);
      record.File = ExpandAgainst(name, in_.directory);
    }
    if (s_.Items & eiLine) {
      TEvalCursor c = cursor;
      if (!Run(s_.LineNumberPath, c)) return false;
      if (!TakeNumber(c, out_, record.Line)) return Fail(kMsgLineNumber);
    }
    if (s_.Items & eiColumn) {
      TEvalCursor c = cursor;
      if (!Run(s_.ColumnPath, c)) return false;
      // Here the cursor's own column is the result, not a number in the text: a path ending on a
      // mark in column 14 gives 14.
      if (s_.ColumnSource == kColumnFromMark)
        record.Column = static_cast<uint16_t>(std::max(0, c.column));
      else if (!TakeNumber(c, out_, record.Column))
        return Fail(kMsgColumnNumber);
    }
    if (s_.Items & eiNumber) {
      // The one exit word is used only for the first error; later ones need the number path. The
      // whole word is taken, not just the low byte.
      if (k == 0 && s_.NumberSource == kNumberFromExitCode) {
        record.Number = in_.exitWord;
      } else {
        TEvalCursor c = cursor;
        if (!Run(s_.NumberPath, c)) return false;
        if (!TakeNumber(c, out_, record.Number)) return Fail(kMsgErrorNumber);
      }
    }
    if (s_.Items & eiMessage) {
      TEvalCursor c = cursor;
      if (!Run(s_.MessagePath, c)) return false;
      record.Message = TakeRest(c, out_);
    } else if (record.Number != 0 && record.Number < kErrorMessageCount && in_.messages) {
      // The table steps in only when the message is not taken from the output; number 0 gets no
      // text, and the range test guards At.
      record.Message = std::string(in_.messages->At(record.Number));
    }
    return true;
  }

  // Records the start of an error; false when an earlier error started there already.
  bool NewStart(const TEvalCursor& c) {
    // The saved line belongs to the key because paths may depend on it: the same line and column
    // with another saved line is a new start.
    const TStart start{c.line, c.column, context_.savedLine};
    if (std::find(starts_.begin(), starts_.end(), start) != starts_.end()) return false;
    starts_.push_back(start);
    return true;
  }

  bool Fail(const char* text) {
    reporter_.ErrorBox(text);
    return false;
  }

  // Runs a path; false (after the message) when it was aborted.
  bool Run(std::string_view path, TEvalCursor& cursor) {
    return Report(path, RunSearchPath(path, cursor, out_, context_));
  }
  // The return value tells whether the path ran to its end; a failed match is reported in matched
  // and is no abort.
  bool Identify(std::string_view path, TEvalCursor& cursor, bool& matched) {
    return Report(path, RunIdentification(path, cursor, out_, context_, matched));
  }
  bool Report(std::string_view path, const TPathResult& r) {
    if (++runs_ % 25 == 0) reporter_.Progress();
    switch (r.status) {
      case TPathStatus::Done: return true;
      case TPathStatus::SyntaxError:
        reporter_.ErrorBox(SearchPathErrorText(path, r.errorPosition));
        return false;
      case TPathStatus::StepLimit:
        // A used-up budget means the limit for the whole evaluation was hit; otherwise this single
        // path ran too long.
        reporter_.ErrorBox(context_.stepBudget <= 0 ? EvaluationLimitText()
                                                    : SearchPathLimitText(path));
        return false;
    }
    return false;
  }

  TEvalResult Finish(TEvalResult r) {
    r.outcome = TEvalOutcome::Errors;
    r.current = 0;
    return r;
  }
  TEvalResult Stop(TEvalResult r) {
    r.outcome = TEvalOutcome::Stopped;
    // With three errors kept this is 2; the empty test prevents Count() - 1 from wrapping round.
    r.current = r.errors.Empty() ? kNoCurrentError : static_cast<uint16_t>(r.errors.Count() - 1);
    return r;
  }
  TEvalResult NoMemory(TEvalResult r) {
    reporter_.ErrorBox(kMsgNoMemory);
    r.errors.Clear();
    r.outcome = TEvalOutcome::NoMemory;
    r.current = kNoCurrentError;
    return r;
  }

  const TEvalInput& in_;
  const TEvaluationSettings& s_;
  TEvalOutput out_;
  TEvalReporter& reporter_;
  TEvalContext context_;
  long runs_ = 0;
  struct TStart {
    int line, column, savedLine;
    friend bool operator==(const TStart&, const TStart&) = default;
  };
  std::vector<TStart> starts_;
};

}  // namespace

bool TEvalReporter::LowMemory() const {
  return MemAvail() < kMemoryReserve;
}

// The text 0, 5.7;300 yields 0, 5 and 7 with ok false, because 300 exceeds a byte. Empty text
// yields no codes and ok stays true.
std::vector<uint8_t> ParseExitCodes(std::string_view text, bool& ok) {
  ok = true;
  std::vector<uint8_t> codes;
  size_t i = 0;
  while (i < text.size()) {
    if (IsExitCodeSeparator(text[i])) {
      ++i;
      continue;
    }
    size_t j = i;
    while (j < text.size() && !IsExitCodeSeparator(text[j])) ++j;
    const std::string_view token = text.substr(i, j - i);
    unsigned value = 0;
    // The limit of three digits keeps value below 1000, so it cannot overflow; 0005 is refused as
    // well.
    bool digits = token.size() <= 3;
    for (char c : token) {
      if (c < '0' || c > '9') digits = false;
      if (digits) value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (digits && value <= 255)
      codes.push_back(static_cast<uint8_t>(value));
    else
      ok = false;
    i = j;
  }
  return codes;
}

bool TakeFileName(const TEvalCursor& cursor, const TEvalOutput& output, std::string& name) {
  const std::string_view line = output.Line(cursor.line);
  const int len = static_cast<int>(line.size());
  name.clear();
  if (cursor.column < 1 || cursor.column > len) return false;
  name.push_back(line[static_cast<size_t>(cursor.column - 1)]);
  for (int col = cursor.column + 1;; ++col) {
    if (col > len) return false;  // the line ended before a delimiter
    const char c = line[static_cast<size_t>(col - 1)];
    if (IsNameDelimiter(static_cast<uint8_t>(c))) return true;
    name.push_back(c);
    if (name.size() > kMaxEvalFileName) return false;
  }
}

bool TakeNumber(const TEvalCursor& cursor, const TEvalOutput& output, uint16_t& value) {
  const std::string_view line = output.Line(cursor.line);
  if (cursor.column < 1) return false;
  size_t i = static_cast<size_t>(cursor.column - 1);
  unsigned v = 0;
  size_t digits = 0;
  while (i < line.size() && line[i] >= '0' && line[i] <= '9') {
    v = v * 10 + static_cast<unsigned>(line[i] - '0');
    // Tested after each digit, so v is at most 655359 before the function gives up; 65535 passes,
    // and 65536 fails with value untouched.
    if (v > 0xFFFF) return false;
    ++i;
    ++digits;
  }
  if (digits == 0) return false;
  value = static_cast<uint16_t>(v);
  return true;
}

std::string TakeRest(const TEvalCursor& cursor, const TEvalOutput& output) {
  std::string_view line = output.Line(cursor.line);
  // Rows of the kept screen run to the last column: their trailing blanks are no message.
  while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
  // Columns count from 1 and lower ones are raised to it. A cursor among the stripped blanks is
  // past the end and gives an empty text.
  const size_t from = static_cast<size_t>(std::max(1, cursor.column) - 1);
  if (from >= line.size()) return {};
  return std::string(line.substr(from));
}

std::string TooManyErrorsText() {
  return "Es werden h\x94"
         "chstens " +
         std::to_string(kMaxEvalErrors) +
         " Fehler ausgewertet; die weiteren Meldungen bleiben unbeachtet.";
}

std::string EvaluationLimitText() {
  return "Auswertung nach " + std::to_string(kMaxEvaluationSteps) +
         " Schritten der Suchwege abgebrochen (Endlosschleife?).";
}

// Exit code 3 gives 0x0003; an end by signal 11 gives 128 + 11 = 139 with type 2, thus 0x028B. A
// status that is neither an exit nor a signal gives 0.
uint16_t ExitWordOf(int waitStatus) {
  if (WIFEXITED(waitStatus)) return static_cast<uint16_t>(WEXITSTATUS(waitStatus) & 0xFF);
  if (WIFSIGNALED(waitStatus)) {
    const int sig = WTERMSIG(waitStatus);
    const uint16_t type = sig == SIGINT ? 1 : 2;
    return static_cast<uint16_t>((type << 8) | ((128 + sig) & 0xFF));
  }
  return 0;
}

// A new TEvaluation per call starts with a full step budget and no remembered starts.
TEvalResult EvaluateMessages(const TEvalInput& input, TEvalReporter& reporter) {
  return TEvaluation(input, reporter).Run();
}

}  // namespace quill

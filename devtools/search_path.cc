#include "devtools/search_path.h"

#include <algorithm>
#include <cassert>

namespace quill {
namespace {

// One command of a path as the tokenizer found it. Faults stay in the list as error tokens
// and count only when they are executed, so a jump can pass over them.
struct TToken {
  char command = 0;       // upper-case command letter; '!' = fault
  int position = 0;       // 1-based position of the command (of the fault for '!')
  char label = 0;         // M: the label character (0 when the path ends after M); G, I, N: digit
  int labelPosition = 0;  // G, I, N: the 1-based position of the digit
  std::string_view text;
};

bool IsBlank(char c) {
  return c == ' ';
}

char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Splits the command part of path into tokens; end is set to the index of the "=" that ends
// the commands (path.size() when there is none).
class TTokenizer {
 public:
  explicit TTokenizer(std::string_view path) : path_(path) {}

  std::vector<TToken> Run(size_t& end) {
    std::vector<TToken> tokens;
    while (true) {
      SkipBlanks();
      if (i_ >= path_.size()) break;
      const char c = Upper(path_[i_]);
      if (c == '=') break;
      TToken t;
      t.command = c;
      t.position = static_cast<int>(i_) + 1;
      ++i_;
      switch (c) {
        case 'A':
        case 'E':
        case 'L':
        case 'R':
        case 'B':
        case 'T':
        case 'U':
        case 'D':
        case 'W':
        case 'V':
        case 'O':
        case 'P': break;
        case 'M':
          SkipBlanks();
          if (i_ < path_.size()) t.label = path_[i_++];
          break;
        case 'G': ReadDigit(t); break;
        case 'S':
        case 'Z': ReadText(t); break;
        case 'I':
        case 'N':
          if (ReadText(t)) ReadDigit(t);
          break;
        default: Fault(t, t.position); break;
      }
      tokens.push_back(t);
    }
    end = std::min(i_, path_.size());
    return tokens;
  }

 private:
  void SkipBlanks() {
    while (i_ < path_.size() && IsBlank(path_[i_])) ++i_;
  }
  static void Fault(TToken& t, int position) {
    t.command = '!';
    t.position = position;
  }
  bool ReadText(TToken& t) {
    SkipBlanks();
    if (i_ >= path_.size() || path_[i_] != '\'') {
      Fault(t, static_cast<int>(i_) + 1);
      return false;
    }
    const size_t open = i_;
    const size_t close = path_.find('\'', open + 1);
    if (close == std::string_view::npos) {
      Fault(t, static_cast<int>(open) + 1);
      i_ = path_.size();
      return false;
    }
    t.text = path_.substr(open + 1, std::min(close - open - 1, kMaxEvalLineLength));
    i_ = close + 1;
    return true;
  }
  void ReadDigit(TToken& t) {
    SkipBlanks();
    if (i_ >= path_.size() || path_[i_] < '0' || path_[i_] > '9') {
      Fault(t, static_cast<int>(i_) + 1);
      return;
    }
    t.labelPosition = static_cast<int>(i_) + 1;
    t.label = path_[i_++];
  }

  std::string_view path_;
  size_t i_ = 0;
};

std::string_view CutPath(std::string_view path) {
  return path.substr(0, std::min(path.size(), kMaxSearchPathLength));
}

// 1-based position of the first occurrence of text in s; 0 when absent or text is empty.
int Pos(std::string_view text, std::string_view s) {
  if (text.empty()) return 0;
  const size_t p = s.find(text);
  return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

bool IsWordStart(std::string_view s, int col) {
  const auto c = static_cast<uint8_t>(s[static_cast<size_t>(col - 1)]);
  if (IsEvalDelimiter(c)) return false;
  return col == 1 || IsEvalDelimiter(static_cast<uint8_t>(s[static_cast<size_t>(col - 2)]));
}

// Whether text stands at the cursor: its first occurrence begins at the column; the empty
// text stands there when the column lies beyond the end of the line.
bool StandsAt(std::string_view text, const TEvalCursor& c, std::string_view line) {
  if (text.empty()) return c.column > static_cast<int>(line.size());
  const int p = Pos(text, line);
  return p > 0 && p == c.column;
}

class TInterpreter {
 public:
  TInterpreter(const TEvalOutput& output, TEvalCursor& cursor, long limit)
      : out_(output), c_(cursor), limit_(limit) {}

  TPathResult Run(const std::vector<TToken>& tokens) {
    TPathResult r;
    size_t pc = 0;
    while (pc < tokens.size()) {
      if (!Charge()) {
        r.status = TPathStatus::StepLimit;
        break;
      }
      const TToken& t = tokens[pc++];
      const std::string_view line = out_.Line(c_.line);
      const int len = static_cast<int>(line.size());
      int jump = -1;  // a label digit to continue after
      switch (t.command) {
        case 'A': c_.column = 1; break;
        case 'E': c_.column = len; break;
        case 'L': c_.column = std::max(1, c_.column - 1); break;
        case 'R':
          if (c_.column < len) ++c_.column;
          break;
        case 'B': c_.line = 0; break;
        case 'T': c_.line = out_.LastLine(); break;
        case 'U': c_.line = std::max(0, c_.line - 1); break;
        case 'D': c_.line = (c_.line + 1) % kReachableOutputLines; break;
        case 'W': WordRight(); break;
        case 'V': WordLeft(); break;
        case 'S': c_.column = std::max(1, Pos(t.text, line)); break;
        case 'Z': SearchDown(t.text); break;
        case 'O': saved_ = c_.line; break;
        case 'P': c_.line = saved_; break;
        case 'M': break;
        case 'G': jump = t.label; break;
        case 'I':
          if (StandsAt(t.text, c_, line)) jump = t.label;
          break;
        case 'N':
          if (!StandsAt(t.text, c_, line)) jump = t.label;
          break;
        default:
          r.status = TPathStatus::SyntaxError;
          r.errorPosition = t.position;
          r.steps = steps_;
          return r;
      }
      if (truncated_) {
        // A word move or line search ran out of steps before it was done.
        r.status = TPathStatus::StepLimit;
        break;
      }
      if (jump >= 0) {
        const auto target = std::find_if(tokens.begin(), tokens.end(), [&](const TToken& m) {
          return m.command == 'M' && m.label == jump;
        });
        if (target == tokens.end()) {
          r.status = TPathStatus::SyntaxError;
          r.errorPosition = t.labelPosition;
          r.steps = steps_;
          return r;
        }
        pc = static_cast<size_t>(target - tokens.begin()) + 1;
      }
    }
    r.steps = steps_;
    return r;
  }

  // The saved line of O and P lives for one evaluation; the caller keeps it between runs.
  int saved_ = 0;

 private:
  // Counts one step; false (and the running command cut short) when none is left.
  bool Charge() {
    if (steps_ >= limit_) {
      truncated_ = true;
      return false;
    }
    ++steps_;
    return true;
  }

  void WordRight() {
    std::string_view line = out_.Line(c_.line);
    int len = static_cast<int>(line.size());
    if (c_.column <= len && len > 0) {
      for (int col = std::max(1, c_.column + 1); col <= len; ++col)
        if (IsWordStart(line, col)) {
          c_.column = col;
          return;
        }
      c_.column = len + 1;
      return;
    }
    // Beyond the end or on an empty line: on to the next non-empty line.
    const int last = out_.LastLine();
    while (c_.line < last) {
      if (!Charge()) return;
      ++c_.line;
      line = out_.Line(c_.line);
      len = static_cast<int>(line.size());
      if (len == 0) continue;
      for (int col = 1; col <= len; ++col)
        if (IsWordStart(line, col)) {
          c_.column = col;
          return;
        }
      c_.column = len + 1;
      return;
    }
  }

  void WordLeft() {
    while (true) {
      const std::string_view line = out_.Line(c_.line);
      const int len = static_cast<int>(line.size());
      for (int col = std::min(c_.column - 1, len); col >= 1; --col)
        if (IsWordStart(line, col)) {
          c_.column = col;
          return;
        }
      if (c_.line == 0) {
        c_.column = 1;
        return;
      }
      if (!Charge()) return;
      --c_.line;
      const int above = static_cast<int>(out_.Line(c_.line).size());
      c_.column = above + 1;
      if (above > 0) return;
    }
  }

  void SearchDown(std::string_view text) {
    const int last = out_.LastLine();
    for (int line = c_.line + 1; line <= last; ++line) {
      if (!Charge()) {
        c_.line = line;
        return;
      }
      const int p = Pos(text, out_.Line(line));
      if (p > 0 && p == c_.column) {
        c_.line = line;
        return;
      }
    }
    c_.line = last;
  }

  const TEvalOutput& out_;
  TEvalCursor& c_;
  long limit_;
  long steps_ = 0;
  bool truncated_ = false;
};

// The path as the message box shows it: at most 35 characters; a longer one loses its front
// so that the faulty character becomes the third. shift tells how many characters went.
std::string ShownPath(std::string_view path, int errorPosition, int& shift) {
  constexpr size_t kShown = 35;
  shift = 0;
  std::string s(path);
  if (s.size() > kShown) {
    if (errorPosition > 3) {
      shift = std::min(errorPosition - 3, static_cast<int>(s.size()));
      s.erase(0, static_cast<size_t>(shift));
    }
    if (s.size() > kShown) s.resize(kShown);
  }
  return s;
}

}  // namespace

std::string_view TEvalOutput::Line(int line) const {
  if (!lines_ || line < 0 || line >= static_cast<int>(lines_->size()) ||
      line >= kReachableOutputLines)
    return {};
  const std::string& s = (*lines_)[static_cast<size_t>(line)];
  return std::string_view(s).substr(0, std::min(s.size(), kMaxEvalLineLength));
}

int TEvalOutput::LastLine() const {
  if (!lines_ || lines_->empty()) return 0;
  return std::min(static_cast<int>(lines_->size()), kReachableOutputLines) - 1;
}

bool IsEvalDelimiter(uint8_t c) {
  switch (c) {
    case ' ':
    case '!':
    case '\'':
    case '(':
    case ')':
    case '*':
    case '+':
    case ',':
    case '-':
    case '.':
    case '/':
    case ':':
    case ';':
    case '<':
    case '=':
    case '>':
    case '?':
    case '[':
    case ']':
    case '^':
    case '{':
    case '}': return true;
    default: return false;
  }
}

TPathParts SplitSearchPath(std::string_view path) {
  path = CutPath(path);
  size_t end = 0;
  TTokenizer(path).Run(end);
  if (end >= path.size()) return {{}, path};
  return {path.substr(0, end), path.substr(end + 1)};
}

TPathResult RunSearchPath(std::string_view path, TEvalCursor& cursor, const TEvalOutput& output,
                          TEvalContext& context) {
  path = CutPath(path);
  size_t end = 0;
  const std::vector<TToken> tokens = TTokenizer(path).Run(end);
  const long limit = std::min(kMaxSearchPathSteps, std::max(0L, context.stepBudget));
  TInterpreter interpreter(output, cursor, limit);
  interpreter.saved_ = context.savedLine;
  const TPathResult r = interpreter.Run(tokens);
  context.savedLine = interpreter.saved_;
  context.stepBudget -= r.steps;
  return r;
}

TPathResult RunSearchPath(std::string_view path, TEvalCursor& cursor, const TEvalOutput& output) {
  TEvalContext context;
  return RunSearchPath(path, cursor, output, context);
}

bool ComparisonMatches(std::string_view text, const TEvalCursor& cursor,
                       const TEvalOutput& output) {
  if (text.empty()) return true;
  const std::string_view line = output.Line(cursor.line);
  const size_t from = static_cast<size_t>(std::max(1, cursor.column) - 1);
  if (from >= line.size()) return false;
  return line.substr(from, text.size()) == text;
}

TPathResult RunIdentification(std::string_view path, TEvalCursor& cursor, const TEvalOutput& output,
                              TEvalContext& context, bool& matched) {
  const TPathParts parts = SplitSearchPath(path);
  const TPathResult r = RunSearchPath(parts.commands, cursor, output, context);
  matched = !r.Aborted() && ComparisonMatches(parts.comparison, cursor, output);
  return r;
}

std::string SearchPathErrorText(std::string_view path, int errorPosition) {
  path = CutPath(path);
  int shift = 0;
  std::string shown = ShownPath(path, errorPosition, shift);
  const int caret = std::max(1, errorPosition - shift);
  return "Fehler im Suchweg:\n" + shown + "\n" + std::string(static_cast<size_t>(caret - 1), ' ') +
         "^";
}

std::string SearchPathLimitText(std::string_view path) {
  path = CutPath(path);
  int shift = 0;
  return "Suchweg nach " + std::to_string(kMaxSearchPathSteps) +
         " Schritten abgebrochen (Endlosschleife?):\n" + ShownPath(path, 0, shift);
}

}  // namespace quill

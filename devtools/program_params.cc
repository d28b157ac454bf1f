/*
 * Prepares a child program's parameter line in separate steps that share no state.
 * ExpandParameterLine checks the length, splits the line and only then puts the file name in for
 * "@"; in the reverse order, blanks or quotes in the name would split or change the arguments.
 */
#include "devtools/program_params.h"

#include <algorithm>

namespace quill {

TPromptPlaceholder FindPromptPlaceholder(std::string_view line) {
  TPromptPlaceholder p;
  static constexpr std::string_view kPrompt = "$PROMPT", kMacroPrompt = "$MACROPROMPT";
  // This search cannot hit "$MACROPROMPT", where no "$" stands directly before "PROMPT".
  size_t at = line.find(kPrompt);
  size_t length = kPrompt.size();
  p.kind = TPromptKind::Prompt;
  if (at == std::string_view::npos) {
    at = line.find(kMacroPrompt);
    length = kMacroPrompt.size();
    p.kind = TPromptKind::MacroPrompt;
  }
  if (at == std::string_view::npos) return TPromptPlaceholder{};
  p.before = std::string(line.substr(0, at));
  p.initial = std::string(line.substr(at + length, kMaxParameterLine));
  return p;
}

std::string MainFileForAt(std::string_view mainFile, std::string_view activeWindowFile,
                          bool ignoreExtension) {
  std::string name(mainFile.empty() ? activeWindowFile : mainFile);
  if (!ignoreExtension || name.empty()) return name;
  // "main.cc" is searched from index 3 and becomes "main"; "a.html" is searched from index 2, past
  // its dot, and stays whole.
  const size_t from = name.size() >= 4 ? name.size() - 4 : 0;
  const size_t dot = name.find('.', from);
  const size_t slash = name.rfind('/');
  // NOTE: only a dot of the file's own name counts, so "/src.d/a" keeps its directory.
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash + 1)) name.erase(dot);
  return name;
}

std::vector<std::string> SplitArguments(std::string_view line) {
  std::vector<std::string> args;
  std::string current;
  bool inArgument = false;
  char quote = 0;
  for (char c : line) {
    if (quote != 0) {
      if (c == quote)
        quote = 0;
      else
        current += c;
      continue;
    }
    if (c == ' ' || c == '\t') {
      if (inArgument) args.push_back(std::move(current));
      current.clear();
      inArgument = false;
      continue;
    }
    // Set for an opening quote too, so that "" yields an empty argument. Quoted and plain parts
    // join: a"b c"d is the one argument "ab cd".
    inArgument = true;
    if (c == '"' || c == '\'')
      quote = c;
    else
      current += c;
  }
  if (inArgument) args.push_back(std::move(current));
  return args;
}

TExpansion ExpandParameterLine(std::string_view line, std::string_view mainFile,
                               bool textWindowOpen) {
  TExpansion e;
  const size_t ats = static_cast<size_t>(std::count(line.begin(), line.end(), '@'));
  if (ats > 0) {
    // The check of the stored line and, instead of cutting the result at 255 characters
    // (which would cut a file name), the length of the line with every "@" replaced.
    const size_t expanded = line.size() - ats + ats * mainFile.size();
    // With one "@" the first test is the stricter by one character; with several, the second
    // counts each insertion.
    if (line.size() + mainFile.size() >= kMaxExpandedLine + 1 || expanded > kMaxExpandedLine) {
      e.error = TExpandError::TooLong;
      return e;
    }
    // An open window without a file name passes, and "@" is then replaced by nothing.
    if (!textWindowOpen && mainFile.empty()) {
      e.error = TExpandError::NoFile;
      return e;
    }
  }
  e.args = SplitArguments(line);
  if (ats == 0) return e;
  for (std::string& arg : e.args) {
    // Building a new string keeps an "@" within the file name from being replaced again.
    std::string out;
    for (char c : arg) {
      if (c == '@')
        out += mainFile;
      else
        out += c;
    }
    arg = std::move(out);
  }
  return e;
}

std::string JoinArguments(const std::vector<std::string>& args) {
  std::string line;
  for (const std::string& a : args) {
    if (!line.empty()) line += ' ';
    const bool plain = !a.empty() && a.find_first_of(" \t\"'") == std::string::npos;
    if (plain) {
      line += a;
    } else {
      // An argument holding a double quote is shown in single quotes; an empty one appears as "".
      const char q = a.find('"') == std::string::npos ? '"' : '\'';
      line += q;
      line += a;
      line += q;
    }
  }
  return line;
}

}  // namespace quill

#pragma once
// The parameter line of a child program: the prompt placeholders "$PROMPT" and
// "$MACROPROMPT", the main file that replaces "@", and the split into the arguments that the
// child receives. No shell ever sees the line: it is split at blanks ("..." and '...' keep
// blanks inside one argument) and a file name that replaces "@" stays inside its argument,
// so a name with blanks, quotes or shell characters reaches the child unchanged.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

inline constexpr size_t kMaxParameterLine = 127;  // the stored template and the prompt
inline constexpr size_t kMaxExpandedLine = 255;   // the line with "@" replaced

enum class TPromptKind : uint8_t { None, Prompt, MacroPrompt };

// The first prompt placeholder of a line ("$PROMPT" takes precedence): the text before it,
// and the text after it (at most 127 characters) as the prompt's initial value.
struct TPromptPlaceholder {
  TPromptKind kind = TPromptKind::None;
  std::string before;
  std::string initial;
};
TPromptPlaceholder FindPromptPlaceholder(std::string_view line);

// The name that replaces "@": MainFile when set, else the active text window's file (empty
// when there is none). With the extension switch a dot among the last four characters of the
// name (and in its last component) is removed together with what follows it.
std::string MainFileForAt(std::string_view mainFile, std::string_view activeWindowFile,
                          bool ignoreExtension);

// The arguments of a parameter line: blanks and tabs separate them; inside "..." or '...'
// blanks belong to the argument, the quotes themselves are removed; "" gives an empty
// argument; an unclosed quote runs to the end of the line.
std::vector<std::string> SplitArguments(std::string_view line);

enum class TExpandError : uint8_t { None, TooLong, NoFile };
struct TExpansion {
  TExpandError error = TExpandError::None;
  std::vector<std::string> args;
};
// Splits the line and replaces every "@" by mainFile inside its argument. TooLong when the
// line with the name put in would be 256 characters or more; NoFile when the line holds "@"
// but there is neither a main file nor an open text window.
TExpansion ExpandParameterLine(std::string_view line, std::string_view mainFile,
                               bool textWindowOpen);

// The arguments as a line again, for showing (quoted where a blank or quote needs it).
std::string JoinArguments(const std::vector<std::string>& args);

}  // namespace quill

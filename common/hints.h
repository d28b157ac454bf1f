#pragma once
// The hint table: one German line per help context, shown by the status line. Some hints carry
// format specifiers that are filled from the hint parameter block while an operation runs.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "common/help_contexts.h"

namespace quill {

// One parameter of a hint or message text: a string (%s, %c takes its first byte) or a number
// (%d, %u, %x, %X, %c).
using THintParam = std::variant<std::string, long long>;
using THintParams = std::vector<THintParam>;

// The hint of a context: the table's, else the one a subsystem registered (an empty view when
// neither has one). The text is CP437.
std::string_view HintText(THelpContext context);

// Every context that has a hint, ascending (for tests and the help compiler).
std::vector<THelpContext> HintContexts();

// printf-like formatting without printf: %s %c %d %i %u %x %X %%, with an optional '-' or '0'
// flag, '#', a width and a precision. A specifier without a parameter of a fitting kind
// produces nothing; unknown specifiers are copied as they are. The result is never longer
// than maxLength bytes.
std::string FormatText(std::string_view format, const THintParams& params, size_t maxLength = 255);

// A text that FormatText (and so the message box and the status line) shows as it is: every
// "%" doubled, so a file name with "%" cannot act as a specifier.
std::string FormatLiteral(std::string_view text);

// The parameter block that operations fill before they set an override context whose hint
// has format specifiers (1001 "Öffne %s", 420, 703 ...).
THintParams& HintParams();

}  // namespace quill

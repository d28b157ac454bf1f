/*
 * Decides whether typed text is acceptable and reports refused text in a message box. Validate
 * asks the virtual IsValid and, on refusal, calls the virtual Error, so a derived class supplies
 * both the rule and the message. The range validator uses the character filter while typing, but
 * parses the whole text as a number for the final check.
 */
#include "textui/validator.h"

#include <charconv>
#include <functional>

#include "textui/msg_box.h"

namespace quill {

const char* const kFileNameChars =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!#$%&'()-@^_`{}~+,;=[]."
    "\x80\x81\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8D\x8E\x8F\x90\x91\x92\x93\x94\x95"
    "\x96\x97\x98\x99\x9A\xA0\xA1\xA2\xA3\xA4\xA5\xE1";

bool TValidator::Validate(const std::string& s) {
  if (IsValid(s)) return true;
  Error();
  return false;
}

void TValidator::ShowError(const std::string& text) {
  messageBox(text, mfError | mfOKButton);
}

void TFilterValidator::Error() {
  ShowError("Ung\x81ltiges Zeichen in der Eingabe.");
}

bool TFilterValidator::IsValidInput(std::string& s, bool) {
  return s.find_first_not_of(validChars_) == std::string::npos;
}

bool TFilterValidator::IsValid(const std::string& s) {
  return s.find_first_not_of(validChars_) == std::string::npos;
}

TRangeValidator::TRangeValidator(int32_t aMin, int32_t aMax)
    : TFilterValidator(aMin < 0 ? "-0123456789" : "0123456789"), min(aMin), max(aMax) {}

void TRangeValidator::Error() {
  ShowError("Wert nicht im Bereich " + std::to_string(min) + " bis " + std::to_string(max) + ".");
}

bool TRangeValidator::IsValidInput(std::string& s, bool suppressFill) {
  if (!TFilterValidator::IsValidInput(s, suppressFill)) return false;
  // Looks for the last minus, so both 1-2 and --5 are refused. The range is not checked yet,
  // because the 1 of 15 may still be below min.
  size_t minus = s.rfind('-');
  return minus == std::string::npos || minus == 0;
}

bool TRangeValidator::IsValid(const std::string& s) {
  std::string_view t(s);
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  if (t.empty()) return false;
  // 64 bits let a number just beyond int32_t be parsed and then fail the comparison with the
  // limits. In 12a parsing stops before the a, so end falls short and the text is refused.
  int64_t value = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  if (ec != std::errc() || end != t.data() + t.size()) return false;
  return value >= min && value <= max;
}

}  // namespace quill

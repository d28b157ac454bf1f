#pragma once
// Validators check what the user types into an input line: IsValidInput while typing
// (characters that can never be part of a valid entry are refused at once), IsValid for the
// whole text when the dialog closes. Validate reports a refused text in a message box.
#include <cstdint>
#include <string>
#include <string_view>

namespace quill {

class TValidator {
 public:
  virtual ~TValidator() = default;
  // Shows why the text is not valid.
  virtual void Error() {}
  virtual bool IsValidInput(std::string& s, bool suppressFill) {
    (void)s;
    (void)suppressFill;
    return true;
  }
  virtual bool IsValid(const std::string& s) {
    (void)s;
    return true;
  }
  // IsValid, reporting through Error when the text is refused.
  bool Validate(const std::string& s);

  // The message box the validators use; the program may replace it (tests record it).
  static void ShowError(const std::string& text);
};

// Allows only the characters of a set.
class TFilterValidator : public TValidator {
 public:
  explicit TFilterValidator(std::string_view validChars) : validChars_(validChars) {}
  void Error() override;
  bool IsValidInput(std::string& s, bool suppressFill) override;
  bool IsValid(const std::string& s) override;
  const std::string& ValidChars() const { return validChars_; }

 private:
  std::string validChars_;
};

// An integer between min and max; while typing only digits (and a leading minus when min is
// negative) get in.
class TRangeValidator : public TFilterValidator {
 public:
  TRangeValidator(int32_t min, int32_t max);
  void Error() override;
  bool IsValid(const std::string& s) override;
  bool IsValidInput(std::string& s, bool suppressFill) override;

  int32_t min;
  int32_t max;
};

// The characters a file name may hold on this system (letters, digits and the usual marks).
extern const char* const kFileNameChars;

}  // namespace quill

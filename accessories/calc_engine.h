#pragma once
// The calculator's arithmetic: the state its display keeps (stored with the desktop) and the
// handling of every calculator command on it. It computes on 80-bit extended reals, shows them
// with 18 significant digits, and ends in the error state (Fehler, overflow) before
// any operation could leave the number range; no command runs into a floating-point fault.
// The engine knows no views: what it needs from the window goes through TCalcHost.
#include <cstdint>
#include <optional>
#include <string>

#include "accessories/calc_commands.h"

namespace quill {

static_assert(sizeof(long double) >= 10 && __LDBL_MANT_DIG__ == 64,
              "the calculator computes on 80-bit extended reals");

// The fields in the order the stream form writes them.
struct TCalcState {
  uint16_t Status = kCalcCleared;
  long double Memory = 0, Y = 0, X = 0;
  uint16_t PendingOp = cmCalcNoOp, LastOp = cmCalcNoOp, SavedOp = cmCalcNoOp;
  long double SavedY = 0;
  std::string Entry;
  uint16_t LastKey = 0;
  bool StartFresh = true;
  bool NewEntry = false;
  std::string Mantissa;
  std::string ExponentText;
  long double Shown = 0;
  uint8_t Base = kBaseDec;
  bool BaseChanged = false;
  uint8_t FixedDecimals = 255;  // 0..18 fixed-point decimals, 255 floating display
  bool ExpEntry = false;
};

inline constexpr uint8_t kFloatingDisplay = 255;

// What the engine asks of its window.
class TCalcHost {
 public:
  virtual ~TCalcHost() = default;
  // The modifier boxes (kCalcArc, kCalcHyp).
  virtual uint16_t AngleModifiers() { return 0; }
  // The error state began: every button but AC is disabled.
  virtual void ErrorStarted() {}
  // AC: the base selector goes back to decimal.
  virtual void BaseReset() {}
  // The base changed or the error ended: the buttons follow the base.
  virtual void AvailabilityChanged() {}
  // The clipboard: hand over one line (false: there is no clipboard), fetch the first line of
  // its marked block (nullopt: no block).
  virtual bool ClipboardPut(const std::string& line) {
    (void)line;
    return false;
  }
  virtual std::optional<std::string> ClipboardGet() { return std::nullopt; }
  // The dialog "Dezimaldarstellung": fixed is FixedDecimals; true when it was changed.
  virtual bool DecimalDisplayDialog(uint8_t& fixed) {
    (void)fixed;
    return false;
  }
};

class TCalcEngine {
 public:
  explicit TCalcEngine(TCalcHost* host = nullptr);

  void SetHost(TCalcHost* host) { host_ = host ? host : &noHost_; }
  // Carries out one calculator command (ignored when it is not available in the base).
  void Command(TCommand command);
  // The base selector chose another base.
  void ChangeBase(uint8_t base);

  // What the display line and the exponent field show.
  const std::string& DisplayText() const { return display_; }
  std::string ExponentField() const;
  bool InError() const { return state_.Status == kCalcError || state_.Status == kCalcOverflow; }

  TCalcState& State() { return state_; }
  const TCalcState& State() const { return state_; }
  // After the state was read from a stream: the display shows what it showed.
  void SetDisplayText(std::string text) { display_ = std::move(text); }

  // AC (the start state).
  void AllClear();

 private:
  // Commands.
  void Digit(int value);
  void Point();
  void Backspace();
  void Operator(TCommand op);
  void Function(TCommand f);
  void Memory(TCommand m);
  void ExponentCommand(TCommand c);
  void EndExponentEntry();
  void Copy();
  void Paste();
  void Decimals();

  // Applies op to left and right into result; false after an error (the state is set).
  bool Apply(TCommand op, long double left, long double right, long double& result);
  // Shows X: the error state when it is outside the base's range.
  void ShowX(bool extraDigit = false);
  void Fail(uint16_t status);
  long double EntryValue() const;

  TCalcState state_;
  std::string display_ = "0";
  TCalcHost noHost_;
  TCalcHost* host_;
};

// Formatting and reading numbers as the calculator does.
struct TCalcText {
  std::string mantissa;
  std::string exponent;  // sign (blank for +) and four digits; empty for none
};
// X in decimal floating display with maxDigits significant digits before the point moves
// (18, or 19 for the keys that allow one more); expEntry keeps the scientific form.
TCalcText FormatCalcFloating(long double x, int maxDigits, bool expEntry);
// X with decimals digits after the point.
std::string FormatCalcFixed(long double x, int decimals);
// The integer in base 16, 2 or 8 (upper-case digits, "0" for zero).
std::string FormatCalcInteger(long double x, uint8_t base);
// The largest value a base and display shows.
long double CalcLargest(uint8_t base, uint8_t fixedDecimals);
// The number text a pasted line gives in a base ("" when it holds no digit of it).
std::string CalcPasteText(const std::string& line, uint8_t base);
// The value of a digit string in a base (decimal: with point and "E" exponent).
long double CalcTextValue(const std::string& text, uint8_t base);

}  // namespace quill

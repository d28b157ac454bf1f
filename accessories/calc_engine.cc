/*
 * Carries out the calculator's commands on one state record. Command filters each command by base,
 * error state and exponent entry, passes it to a handler and, except for backspace, records it as
 * LastKey, which later commands consult. Digits build the text Entry and the number X together,
 * while operators combine Y with X and can hold one low-priority operation back in SavedOp and
 * SavedY. Results go through ShowX, which checks the range and either renews the display texts or
 * enters the error state.
 */
#include "accessories/calc_engine.h"

#include <cmath>
#include <cstdio>

namespace quill {

namespace {

// Both tables are indexed by the base constants, so their order must stay decimal, hexadecimal,
// binary, octal.
constexpr int kEntryDigits[] = {18, 7, 28, 10};
constexpr int kBaseRadix[] = {10, 16, 2, 8};
// The characters the display line shows.
constexpr size_t kCalcWidth = 33;

bool IsLowOp(TCommand op) {
  return op == cmCalcAdd || op == cmCalcSub || op == cmCalcAnd || op == cmCalcOr || op == cmCalcXor;
}

// Power and root rank with multiplication, not above it: in 2 × 3 power 2 the product 6 is
// computed first.
bool IsHighOp(TCommand op) {
  return op == cmCalcMul || op == cmCalcDiv || op == cmCalcMod || op == cmCalcIntDiv ||
         op == cmCalcPower || op == cmCalcRoot;
}

// "=" counts as an operator here, so it takes the same path through Operator as the others.
bool IsBinaryOp(TCommand op) {
  return op == cmCalcEquals || IsLowOp(op) || IsHighOp(op);
}

bool IsEntryKey(TCommand c) {
  return CalcDigitValue(c) >= 0 || c == cmCalcPoint;
}

int EntryDigits(const std::string& entry) {
  int n = 0;
  for (char c : entry)
    if (c != '.') ++n;
  return n;
}

char DigitChar(int v) {
  return static_cast<char>(v < 10 ? '0' + v : 'A' + v - 10);
}

}  // namespace

bool CalcCommandAvailable(TCommand c, uint8_t base) {
  const bool dec = base == kBaseDec;
  const int digit = CalcDigitValue(c);
  if (digit >= 0) {
    if (digit <= 1) return true;
    if (digit <= 7) return base != kBaseBin;
    if (digit <= 9) return base == kBaseDec || base == kBaseHex;
    return base == kBaseHex;
  }
  switch (c) {
    case cmCalcEquals:
    case cmCalcAdd:
    case cmCalcSub:
    case cmCalcMul:
    case cmCalcDiv:
    case cmCalcMemAdd:
    case cmCalcMemSub:
    case cmCalcMemClear:
    case cmCalcMemRecall:
    case cmCalcClear:
    case cmCalcAllClear:
    case cmCalcBack:
    case cmCalcCopy:
    case cmCalcPaste: return true;
    case cmCalcAnd:
    case cmCalcNot:
    case cmCalcOr:
    case cmCalcXor:
    case cmCalcMod:
    case cmCalcIntDiv: return !dec;
    case cmCalcPoint:
    case cmCalcSign:
    case cmCalcExpEntry:
    case cmCalcDecimals:
    case cmCalcReciprocal:
    case cmCalcFactorial: return dec;
    // Codes outside the function range are refused in decimal too, so Command ignores them.
    default: return dec && c >= cmCalcSin && c <= cmCalcPi;
  }
}

// host_ falls back to the member noHost_, so it is never null and its calls need no check.
TCalcEngine::TCalcEngine(TCalcHost* host) : host_(host ? host : &noHost_) {}

void TCalcEngine::Command(TCommand c) {
  if (!CalcCommandAvailable(c, state_.Base)) return;
  // The error state lasts until AC; the other keys do nothing meanwhile.
  if (InError() && c != cmCalcAllClear) return;
  TCalcState& s = state_;
  if (s.ExpEntry) {
    // During exponent entry digits, sign and clear edit the exponent. Another available command
    // first ends the entry and then works on the resulting X.
    const bool kept =
        (CalcDigitValue(c) >= 0 && CalcDigitValue(c) <= 9) || c == cmCalcSign || c == cmCalcClear;
    if (kept) {
      ExponentCommand(c);
      s.LastKey = c;
      return;
    }
    EndExponentEntry();
    // A second press of the exponent key only ends the entry; an overflow found while ending it
    // also stops the command.
    if (c == cmCalcExpEntry || InError()) {
      s.LastKey = c;
      return;
    }
  }
  const int digit = CalcDigitValue(c);
  if (digit >= 0) {
    Digit(digit);
  } else if (c == cmCalcPoint) {
    Point();
  } else if (c == cmCalcBack) {
    // Backspace keeps the entry going: the next one removes another digit.
    if (IsEntryKey(s.LastKey)) Backspace();
    return;
  } else if (IsBinaryOp(c)) {
    Operator(c);
  } else if (c >= cmCalcMemAdd && c <= cmCalcMemRecall) {
    Memory(c);
  } else if (c == cmCalcClear) {
    // Only the current number goes; Y and the waiting operator stay. 5 + 3, clear, 4 = gives 9.
    s.X = 0;
    s.Entry.clear();
    ShowX(true);
  } else if (c == cmCalcAllClear) {
    AllClear();
  } else if (c == cmCalcExpEntry) {
    ExponentCommand(c);
  } else if (c == cmCalcCopy) {
    Copy();
  } else if (c == cmCalcPaste) {
    Paste();
  } else if (c == cmCalcDecimals) {
    Decimals();
  } else {
    Function(c);
  }
  s.LastKey = c;
}

void TCalcEngine::AllClear() {
  const bool wasError = InError();
  TCalcState& s = state_;
  // The status must be cleared before BaseReset below, since ChangeBase returns at once in the
  // error state.
  s.Status = kCalcCleared;
  s.Memory = s.Y = s.X = s.SavedY = 0;
  s.PendingOp = s.LastOp = s.SavedOp = cmCalcNoOp;
  s.Entry.clear();
  s.ExponentText.clear();
  s.ExpEntry = false;
  s.StartFresh = true;
  s.NewEntry = false;
  s.Shown = 0;
  s.Mantissa = "0";
  display_ = "0";
  host_->BaseReset();
  if (wasError) host_->AvailabilityChanged();
}

void TCalcEngine::ChangeBase(uint8_t base) {
  TCalcState& s = state_;
  if (base > kBaseOct || base == s.Base || InError()) return;
  if (s.ExpEntry) EndExponentEntry();
  // The digits in Entry belong to the old base, so this flag makes the next digit begin a new
  // number.
  s.BaseChanged = true;
  s.Base = base;
  // 12.7 becomes 12 and shows as C in hexadecimal; a negative integer ends in the error state in
  // ShowX.
  if (base != kBaseDec) s.X = truncl(s.X);
  ShowX(true);
  host_->AvailabilityChanged();
}

long double TCalcEngine::EntryValue() const {
  return CalcTextValue(state_.Entry, state_.Base);
}

void TCalcEngine::Digit(int value) {
  TCalcState& s = state_;
  // A digit right after "=" begins a new calculation.
  if (s.LastKey == cmCalcEquals) s.StartFresh = s.NewEntry = true;
  if (s.NewEntry || s.BaseChanged) {
    s.X = 0;
    s.Entry.clear();
    s.ExponentText.clear();
    s.NewEntry = s.BaseChanged = false;
  }
  const bool room = EntryDigits(s.Entry) < kEntryDigits[s.Base];
  // Leading zeros are not stored, so 0, 0, 7 gives "7". A digit beyond the limit for the base is
  // ignored.
  if (room && (value != 0 || !s.Entry.empty())) {
    s.Entry += DigitChar(value);
    // Decimal entries may hold a point, so their whole text is read again. Other bases shift X by
    // one place: from an empty hexadecimal entry, 1 and F give 1 * 16 + 15 = 31.
    if (s.Base == kBaseDec)
      s.X = EntryValue();
    else
      s.X = s.X * kBaseRadix[s.Base] + value;
  }
  display_ = s.Entry.empty() ? "0" : s.Entry;
}

void TCalcEngine::Point() {
  TCalcState& s = state_;
  if (s.LastKey == cmCalcEquals) s.StartFresh = s.NewEntry = true;
  if (s.NewEntry || s.BaseChanged) {
    s.X = 0;
    s.Entry.clear();
    s.ExponentText.clear();
    s.NewEntry = s.BaseChanged = false;
  }
  // A second point is ignored. The "0." put into an empty entry also lets following zeros be
  // stored, as in 0.05.
  if (s.Entry.find('.') == std::string::npos) s.Entry = s.Entry.empty() ? "0." : s.Entry + ".";
  s.X = EntryValue();
  display_ = s.Entry;
}

void TCalcEngine::Backspace() {
  TCalcState& s = state_;
  if (s.Entry.empty()) return;
  s.Entry.pop_back();
  // Removing the point from "0." would leave a leading zero, which Digit never stores; the entry
  // becomes empty instead.
  if (s.Entry == "0") s.Entry.clear();
  s.X = EntryValue();
  display_ = s.Entry.empty() ? "0" : s.Entry;
}

// Y holds the left operand and X the right one. In 2 + 3 × 4 = the "×" moves the addition and the
// 2 into SavedOp and SavedY and makes 3 the left operand; "=" then computes 3 × 4 = 12 and after
// it 2 + 12 = 14.
void TCalcEngine::Operator(TCommand op) {
  TCalcState& s = state_;
  // "=" without an operator before it, or pressed again, does nothing, so it does not repeat the
  // last operation.
  if (op == cmCalcEquals && (s.LastOp == cmCalcNoOp || s.LastKey == cmCalcEquals)) return;
  s.NewEntry = true;
  // There is no left operand yet: X becomes it and nothing is computed.
  if (s.StartFresh) {
    s.Y = s.X;
    s.PendingOp = s.LastOp;
    s.LastOp = op;
    s.StartFresh = false;
    return;
  }
  s.PendingOp = s.LastOp;
  s.LastOp = op;
  // A high operator after a low one: the low operation waits for the high one's result.
  if (IsHighOp(op) && IsLowOp(s.PendingOp)) {
    s.SavedOp = s.PendingOp;
    s.SavedY = s.Y;
    s.Y = s.X;
    s.PendingOp = op;
    return;
  }
  long double r = 0;
  if (!Apply(s.PendingOp, s.Y, s.X, r)) return;
  s.X = r;
  // Another high operator leaves the saved operation waiting: in 2 + 3 × 4 × 5 the 2 is added only
  // at the end.
  if (s.SavedOp != cmCalcNoOp && (IsLowOp(op) || op == cmCalcEquals)) {
    if (!Apply(s.SavedOp, s.SavedY, s.X, r)) return;
    s.X = r;
    s.SavedOp = cmCalcNoOp;
    s.SavedY = 0;
  }
  ShowX();
  if (InError()) return;
  s.Y = s.X;
  s.PendingOp = s.LastOp;
}

void TCalcEngine::Memory(TCommand m) {
  TCalcState& s = state_;
  switch (m) {
    case cmCalcMemAdd:
      // The test comes before the addition, so Memory keeps its value when the sum would pass
      // 1e37.
      if (s.X > 1e37L - s.Memory) return Fail(kCalcOverflow);
      s.Memory += s.X;
      s.Entry.clear();  // the next digit begins a new number
      break;
    case cmCalcMemSub: {
      long double r = 0;
      if (!Apply(cmCalcSub, s.Memory, s.X, r)) return;
      s.Memory = r;
      s.Entry.clear();
      break;
    }
    case cmCalcMemClear: s.Memory = 0; break;
    default:
      s.X = s.Memory;
      s.Entry.clear();
      ShowX();
      break;
  }
}

void TCalcEngine::ExponentCommand(TCommand c) {
  TCalcState& s = state_;
  if (c == cmCalcExpEntry) {
    // Exponent entry exists in floating display only.
    if (s.FixedDecimals != kFloatingDisplay) return;
    s.ExpEntry = true;
    // The field starts with the exponent X has in scientific form, or with zeros when there is
    // none.
    const TCalcText t = FormatCalcFloating(s.X, 18, true);
    s.ExponentText = t.exponent.empty() ? " 0000" : t.exponent;
    ShowX();
    return;
  }
  if (s.ExponentText.size() != 5) s.ExponentText = " 0000";
  if (c == cmCalcSign) {
    s.ExponentText[0] = s.ExponentText[0] == '-' ? ' ' : '-';
  } else if (c == cmCalcClear) {
    s.ExponentText = " 0000";
  } else {
    // The text is a sign and four digits. A new digit pushes out the leftmost one: " 0012" and 3
    // give " 0123".
    const std::string digits = s.ExponentText.substr(2) + DigitChar(CalcDigitValue(c));
    // Both strings have four digits, so comparing them as text orders them as numbers. After "
    // 0493" a 2 would give 4932 and is ignored.
    if (digits > "4931") return;
    s.ExponentText = s.ExponentText.substr(0, 1) + digits;
  }
}

void TCalcEngine::EndExponentEntry() {
  TCalcState& s = state_;
  s.ExpEntry = false;
  char buf[64];
  // The typed exponent replaces the one X had: 1500 is written as 1.5 with exponent 3, and a typed
  // 0007 makes it 1.5E+0007. The mantissa passes through this text with 15 significant digits.
  std::snprintf(buf, sizeof buf, "%.14Le", s.X);
  std::string text = buf;
  const size_t e = text.find('e');
  if (e != std::string::npos && s.ExponentText.size() == 5) {
    const char sign = s.ExponentText[0] == '-' ? '-' : '+';
    text = text.substr(0, e) + "E" + sign + s.ExponentText.substr(1);
    s.X = CalcTextValue(text, kBaseDec);
  }
  s.Entry.clear();
  ShowX();
}

void TCalcEngine::Copy() {
  const TCalcState& s = state_;
  // Digit entry changes only Entry, X and the display text, so Mantissa and ExponentText must be
  // renewed before they are copied.
  ShowX();
  if (InError()) return;
  std::string text = s.Mantissa;
  if (!s.ExponentText.empty() && s.ExponentText != "0" && s.ExponentText != " 0000")
    text += "E" + std::string(1, s.ExponentText[0] == '-' ? '-' : '+') + s.ExponentText.substr(1);
  if (text.size() > 80) text.resize(80);
  host_->ClipboardPut(text);
}

void TCalcEngine::Paste() {
  TCalcState& s = state_;
  const std::optional<std::string> line = host_->ClipboardGet();
  if (!line) return;
  // The pasted text replaces X; the waiting operator and its left operand stay.
  s.X = CalcTextValue(CalcPasteText(*line, s.Base), s.Base);
  s.Entry.clear();
  ShowX();
}

void TCalcEngine::Decimals() {
  TCalcState& s = state_;
  uint8_t fixed = s.FixedDecimals;
  if (!host_->DecimalDisplayDialog(fixed)) return;
  s.FixedDecimals = fixed <= 18 ? fixed : kFloatingDisplay;
  ShowX();
}

void TCalcEngine::Fail(uint16_t status) {
  TCalcState& s = state_;
  s.Status = status;
  s.ExponentText.clear();
  s.ExpEntry = false;
  // The literal is split because "b" and "e" are hexadecimal digits and would otherwise be read as
  // part of the escape.
  display_ = status == kCalcError ? "Fehler"
                                  : "\x9A"
                                    "berlauf";
  host_->ErrorStarted();
}

// With extraDigit the fixed decimals are passed over and decimal numbers are shown floating with
// up to 19 digits.
void TCalcEngine::ShowX(bool extraDigit) {
  TCalcState& s = state_;
  if (s.Status == kCalcError) return;
  if (s.X == 0) s.X = 0;  // no negative zero
  s.Shown = s.X;
  const uint8_t fixed = extraDigit ? kFloatingDisplay : s.FixedDecimals;
  const long double largest = CalcLargest(s.Base, fixed);
  const long double magnitude = s.Base == kBaseDec ? fabsl(s.X) : s.X;
  // The finite test is needed beside the comparison, because a NaN compares false with any limit.
  if (!std::isfinite(s.X) || magnitude > largest) return Fail(kCalcOverflow);
  if (s.Base != kBaseDec) {
    // Truncating comes before the sign test, so -0.5 becomes zero and is shown, while -1 is an
    // error.
    s.X = truncl(s.X);
    if (s.X < 0) return Fail(kCalcError);
    s.Mantissa = FormatCalcInteger(s.X, s.Base);
    s.ExponentText.clear();
  } else if (fixed != kFloatingDisplay && FormatCalcFixed(s.X, fixed).size() <= kCalcWidth) {
    s.Mantissa = FormatCalcFixed(s.X, fixed);
    s.ExponentText.clear();
  } else {
    // Floating display, also for a fixed-point text too wide for the display line.
    const TCalcText t = FormatCalcFloating(s.X, extraDigit ? 19 : 18, s.ExpEntry);
    s.Mantissa = t.mantissa;
    // While the exponent is typed, the field shows what was typed.
    if (!s.ExpEntry) s.ExponentText = t.exponent;
  }
  display_ = s.Mantissa;
}

std::string TCalcEngine::ExponentField() const {
  return state_.ExponentText;
}

}  // namespace quill

// How the calculator writes and reads numbers: 18 significant digits in floating display,
// fixed decimals, integers in the other bases, and the number a pasted line holds.
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "accessories/calc_engine.h"

namespace quill {

namespace {

// The point is not counted, but a zero in front of it is: "0.05" counts 3.
int DigitCount(const std::string& s) {
  int n = 0;
  for (char c : s)
    if (c >= '0' && c <= '9') ++n;
  return n;
}

// Trailing zeros of a fraction, then a trailing point.
void TrimFraction(std::string& s) {
  // Without a point the zeros belong to the whole number; "100" must not become "1".
  if (s.find('.') == std::string::npos) return;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
}

// Multiplies the written number by ten on the text alone, so no digit is rounded: "1.25" becomes
// "12.5", and "5", which has no point, becomes "50".
void PointRight(std::string& s) {
  const size_t p = s.find('.');
  if (p == std::string::npos) {
    s += '0';
    return;
  }
  s.erase(p, 1);
  if (p + 1 < s.size()) s.insert(p + 1, ".");
  TrimFraction(s);
}

// Divides the written number by ten and needs a digit before the point. "5" becomes "0.5"; the
// next call turns that into "05" and then "0.05".
void PointLeft(std::string& s) {
  size_t p = s.find('.');
  if (p == std::string::npos)
    p = s.size();
  else
    s.erase(p, 1);
  s.insert(p - 1, ".");
  if (p - 1 == 0) s.insert(0, "0");
  TrimFraction(s);
}

// 99 is above every radix, so the callers' comparison with the radix also turns away characters
// that are no digit.
int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 99;
}

// Both tables go by the base number: decimal, hexadecimal, binary, octal. The last three digit
// limits match CalcLargest, so a full entry cannot exceed it.
constexpr int kEntryDigits[] = {18, 7, 28, 10};
constexpr int kRadix[] = {10, 16, 2, 8};

}  // namespace

TCalcText FormatCalcFloating(long double x, int maxDigits, bool expEntry) {
  // Drops the sign of a negative zero.
  if (x == 0) x = 0;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.17Le", x);
  std::string text = buf;
  const size_t e = text.find('e');
  // Infinity and NaN are printed without an 'e' and go back as they are.
  if (e == std::string::npos) return {text, ""};
  int exponent = std::atoi(text.c_str() + e + 1);
  std::string mantissa = text.substr(0, e);
  const bool negative = !mantissa.empty() && mantissa[0] == '-';
  if (negative) mantissa.erase(0, 1);
  TrimFraction(mantissa);
  // Each step moves the point one place and the exponent one toward zero, so the value stays. 0.05
  // starts as "5" with -2 and ends as "0.05" with 0, which leaves the exponent text empty.
  while (!expEntry && exponent != 0 && DigitCount(mantissa) <= maxDigits) {
    if (exponent > 0) {
      PointRight(mantissa);
      --exponent;
    } else {
      PointLeft(mantissa);
      ++exponent;
    }
  }
  TCalcText t;
  t.mantissa = (negative ? "-" : "") + mantissa;
  if (exponent != 0) {
    std::snprintf(buf, sizeof buf, "%c%04d", exponent < 0 ? '-' : ' ', std::abs(exponent));
    t.exponent = buf;
  }
  return t;
}

std::string FormatCalcFixed(long double x, int decimals) {
  char buf[80];
  std::snprintf(buf, sizeof buf, "%.*Lf", decimals, x);
  std::string s = buf;
  // A negative value that rounds to zero shows no sign.
  if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
  return s;
}

std::string FormatCalcInteger(long double x, uint8_t base) {
  const int radix = kRadix[base & 3];
  uint64_t v = x > 0 ? static_cast<uint64_t>(truncl(x)) : 0;
  std::string s;
  // Digits come out lowest first, hence the insertion in front: 254 in base 16 gives E, then F, so
  // "FE". Testing at the end lets zero still write one "0".
  do {
    const int d = static_cast<int>(v % static_cast<uint64_t>(radix));
    s.insert(s.begin(), static_cast<char>(d < 10 ? '0' + d : 'A' + d - 10));
    v /= static_cast<uint64_t>(radix);
  } while (v > 0);
  return s;
}

long double CalcLargest(uint8_t base, uint8_t fixedDecimals) {
  switch (base) {
    case kBaseHex: return 268435455.0L;   // 16^7 - 1
    case kBaseBin: return 268435455.0L;   // 2^28 - 1
    case kBaseOct: return 1073741823.0L;  // 8^10 - 1
    default: return fixedDecimals <= 18 ? 999999999999999999.0L : LDBL_MAX;
  }
}

// Skips to the first character that fits the base and reads from there: "x = 1.5e-3 m" gives
// "1.5E-3" in decimal. A sign before the number is skipped with the rest, as it is in no digit
// set.
std::string CalcPasteText(const std::string& line, uint8_t base) {
  base &= 3;
  auto inSet = [base](char c) {
    if (base == kBaseDec) return (c >= '0' && c <= '9') || c == '.';
    return DigitValue(c) < kRadix[base];
  };
  std::string up;
  for (char c : line) up += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
  size_t i = 0;
  while (i < up.size() && !inSet(up[i])) ++i;
  std::string mantissa;
  int digits = 0;
  bool point = false;
  for (; i < up.size() && inSet(up[i]); ++i) {
    if (up[i] == '.') {
      if (point) break;
      point = true;
    } else if (digits++ == kEntryDigits[base]) {
      break;
    }
    mantissa += up[i];
  }
  size_t lead = 0;
  while (lead + 1 < mantissa.size() && mantissa[lead] == '0' && mantissa[lead + 1] != '.') ++lead;
  mantissa.erase(0, lead);
  if (mantissa.empty() || mantissa == ".") mantissa = "0";
  // A number cut at the digit limit stops on a digit, not on E, and so gets no exponent.
  if (base != kBaseDec || i >= up.size() || up[i] != 'E') return mantissa;
  ++i;
  bool negative = false;
  if (i < up.size() && (up[i] == '-' || up[i] == '+')) negative = up[i++] == '-';
  std::string exponent;
  while (i < up.size() && exponent.size() < 3 && up[i] >= '0' && up[i] <= '9') exponent += up[i++];
  if (exponent.empty()) return mantissa;
  return mantissa + "E" + (negative ? "-" : "") + exponent;
}

long double CalcTextValue(const std::string& text, uint8_t base) {
  if (text.empty()) return 0;
  base &= 3;
  if (base == kBaseDec) return std::strtold(text.c_str(), nullptr);
  long double v = 0;
  for (char c : text) {
    const int d = DigitValue(c);
    if (d >= kRadix[base]) break;
    // "1F" in base 16 gives 1 * 16 + 15 = 31.
    v = v * kRadix[base] + d;
  }
  return v;
}

}  // namespace quill

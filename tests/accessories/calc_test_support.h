#pragma once
// Key sequences for the calculator in a small notation: numbers type their digits ("12.5",
// hexadecimal digits in the other bases), operators and functions by their button texts.
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "accessories/calc_commands.h"

namespace quill::calc_test {

inline const std::map<std::string, TCommand>& Names() {
  static const std::map<std::string, TCommand> names = {
      {"+", cmCalcAdd},        {"-", cmCalcSub},        {"*", cmCalcMul},
      {"/", cmCalcDiv},        {"=", cmCalcEquals},     {"+-", cmCalcSign},
      {"sin", cmCalcSin},      {"cos", cmCalcCos},      {"tan", cmCalcTan},
      {"ln", cmCalcLn},        {"log", cmCalcLog},      {"10^x", cmCalcTenPow},
      {"e^x", cmCalcExp},      {"sqrt", cmCalcSqrt},    {"x2", cmCalcSquare},
      {"root", cmCalcRoot},    {"pow", cmCalcPower},    {"pi", cmCalcPi},
      {"M+", cmCalcMemAdd},    {"M-", cmCalcMemSub},    {"MC", cmCalcMemClear},
      {"MR", cmCalcMemRecall}, {"AND", cmCalcAnd},      {"NOT", cmCalcNot},
      {"OR", cmCalcOr},        {"XOR", cmCalcXor},      {"MOD", cmCalcMod},
      {"DIV", cmCalcIntDiv},   {"C", cmCalcClear},      {"AC", cmCalcAllClear},
      {"BS", cmCalcBack},      {"EXP", cmCalcExpEntry}, {"1/x", cmCalcReciprocal},
      {"n!", cmCalcFactorial}, {"copy", cmCalcCopy},    {"paste", cmCalcPaste},
      {"TAB", cmCalcDecimals}};
  return names;
}

// The commands of one token: a named key, or the digits of a number.
inline std::vector<TCommand> Commands(const std::string& token) {
  auto it = Names().find(token);
  if (it != Names().end()) return {it->second};
  std::vector<TCommand> out;
  for (char c : token) {
    if (c == '.')
      out.push_back(cmCalcPoint);
    else if (c >= '0' && c <= '9')
      out.push_back(static_cast<TCommand>(cmCalcDigit0 + (c - '0')));
    else if (c >= 'A' && c <= 'F')
      out.push_back(static_cast<TCommand>(cmCalcDigitA + (c - 'A')));
  }
  return out;
}

inline std::vector<std::string> Tokens(const std::string& keys) {
  std::istringstream in(keys);
  std::vector<std::string> out;
  for (std::string t; in >> t;) out.push_back(t);
  return out;
}

}  // namespace quill::calc_test

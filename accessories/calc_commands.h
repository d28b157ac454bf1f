#pragma once
// The calculator's own commands: its buttons and keys broadcast them to the calculator
// window, whose display carries them out. They never leave the window (the broadcasts the
// window's views exchange, such as cmCalcBase, are in common/commands.h).
#include <cstdint>

#include "common/commands.h"

namespace quill {

inline constexpr TCommand cmCalcDigit0 = 7800;  // 7800..7809: the digits 0..9
inline constexpr TCommand cmCalcPoint = 7810, cmCalcSign = 7811, cmCalcEquals = 7812,
                          cmCalcAdd = 7813, cmCalcSub = 7814, cmCalcMul = 7815, cmCalcDiv = 7816;
inline constexpr TCommand cmCalcSin = 7850, cmCalcCos = 7851, cmCalcTan = 7852, cmCalcLn = 7853,
                          cmCalcLog = 7854, cmCalcTenPow = 7855, cmCalcExp = 7856,
                          cmCalcSqrt = 7857, cmCalcSquare = 7858, cmCalcRoot = 7859,
                          cmCalcPower = 7860, cmCalcPi = 7861;
inline constexpr TCommand cmCalcMemAdd = 7862, cmCalcMemSub = 7863, cmCalcMemClear = 7864,
                          cmCalcMemRecall = 7865;
inline constexpr TCommand cmCalcAnd = 7870, cmCalcNot = 7871, cmCalcOr = 7872, cmCalcXor = 7873,
                          cmCalcMod = 7874, cmCalcIntDiv = 7875;
inline constexpr TCommand cmCalcNoOp = 7880;  // marker: no operator (never sent)
inline constexpr TCommand cmCalcClear = 7890, cmCalcAllClear = 7891, cmCalcBack = 7892;
inline constexpr TCommand cmCalcDigitA = 7894;  // 7894..7899: the hexadecimal digits A..F
inline constexpr TCommand cmCalcExpEntry = 7900, cmCalcDecimals = 7901, cmCalcReciprocal = 7902,
                          cmCalcFactorial = 7903;
inline constexpr TCommand cmCalcCopy = 7905, cmCalcPaste = 7906;

// The states of the calculator's Status field.
inline constexpr uint16_t kCalcCleared = 7883, kCalcError = 7884, kCalcOverflow = 7885;

// Number bases.
inline constexpr uint8_t kBaseDec = 0, kBaseHex = 1, kBaseBin = 2, kBaseOct = 3;

// The modifier boxes' bits.
inline constexpr uint16_t kCalcArc = 1, kCalcHyp = 2;

// A calculator command that enters a digit (0..9, A..F) and its value, or -1.
inline int CalcDigitValue(TCommand c) {
  if (c >= cmCalcDigit0 && c <= cmCalcDigit0 + 9) return c - cmCalcDigit0;
  if (c >= cmCalcDigitA && c <= cmCalcDigitA + 5) return 10 + (c - cmCalcDigitA);
  return -1;
}

// A command the display carries out (digits, operators, functions, memory, clear, copy).
inline bool IsCalcCommand(TCommand c) {
  return (c >= cmCalcDigit0 && c <= cmCalcDiv) || (c >= cmCalcSin && c <= cmCalcIntDiv) ||
         (c >= cmCalcClear && c <= cmCalcBack) || (c >= cmCalcDigitA && c <= cmCalcFactorial) ||
         c == cmCalcCopy || c == cmCalcPaste;
}

// Whether a command is usable in a base (buttons of the others are disabled, their keys
// ignored).
bool CalcCommandAvailable(TCommand command, uint8_t base);

}  // namespace quill

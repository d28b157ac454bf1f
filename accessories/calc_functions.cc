// The calculator's operators and functions, each with the checks that keep its result in the
// number range; a check that fails ends in the error state before anything is computed.
#include <cfloat>
#include <cmath>

#include "accessories/calc_engine.h"

namespace quill {

namespace {

constexpr long double kLimit = 1e4931L;  // the bound of sums and differences
constexpr long double kPi = 3.141592653589793238462643383279502884L;

// log10 of a magnitude, 0 for zero (the product checks).
long double Log10Of(long double x) {
  return x == 0 ? 0 : log10l(fabsl(x));
}

bool ProductTooLarge(long double a, long double b) {
  return Log10Of(a) + Log10Of(b) > 4931;
}

bool Integral(long double x) {
  return truncl(x) == x;
}

// The low 32 bits of the integer part, whatever its size.
uint32_t Int32Part(long double x) {
  long double t = fmodl(truncl(x), 4294967296.0L);
  if (t < 0) t += 4294967296.0L;
  return static_cast<uint32_t>(static_cast<uint64_t>(t));
}

// base to an integral power of magnitude below 32767 by repeated squaring.
long double IntegralPower(long double base, long double exponent) {
  if (exponent == 0 || base == 1) return 1;
  if (base == 0) return 0;
  long n = static_cast<long>(fabsl(exponent));
  long double result = 1, square = base;
  while (n > 0) {
    if (n & 1) result *= square;
    square *= square;
    n >>= 1;
  }
  return exponent < 0 ? 1 / result : result;
}

}  // namespace

bool TCalcEngine::Apply(TCommand op, long double y, long double x, long double& r) {
  const bool dec = state_.Base == kBaseDec;
  switch (op) {
    case cmCalcAdd:
      if (x > kLimit - y || (y < 0 && x < 0 && fabsl(y) > kLimit - fabsl(x))) break;
      r = y + x;
      return std::isfinite(r) || (Fail(kCalcOverflow), false);
    case cmCalcSub:
      if (((y < 0) != (x < 0)) && fabsl(y) > kLimit - fabsl(x)) break;
      r = y - x;
      return std::isfinite(r) || (Fail(kCalcOverflow), false);
    case cmCalcMul:
      if (ProductTooLarge(y, x)) break;
      r = y * x;
      return true;
    case cmCalcDiv: {
      if (x == 0) break;
      if (dec) {
        if (Log10Of(y) - Log10Of(x) > 4931) break;
        r = y / x;
        return true;
      }
      const long double divisor = truncl(x);
      if (divisor == 0) break;
      r = truncl(truncl(y) / divisor);
      return true;
    }
    case cmCalcPower: {
      if (y == 0 && x == 0) return Fail(kCalcError), false;
      if (y < 0 && !Integral(x)) return Fail(kCalcError), false;
      if (Log10Of(y) * x > 4932 || ProductTooLarge(y, x) || (y == 0 && x < 0)) break;
      if (Integral(x) && fabsl(x) < 32767) {
        r = IntegralPower(y, x);
      } else if (y < 0) {
        // A negative base with a huge integral exponent: the sign of the power by its parity.
        const bool odd = fmodl(fabsl(x), 2) == 1;
        r = powl(-y, x) * (odd ? -1 : 1);
      } else if (y == 0) {
        r = 0;
      } else {
        r = expl(x * logl(y));
      }
      return std::isfinite(r) || (Fail(kCalcOverflow), false);
    }
    case cmCalcRoot: {
      if (y < 0 || x == 0) return Fail(kCalcError), false;
      if (y == 0 && x < 0) break;
      if (y == 0) {
        r = 0;
        return true;
      }
      if (Log10Of(y) / x > 4932) break;
      r = expl(logl(y) / x);
      return std::isfinite(r) || (Fail(kCalcOverflow), false);
    }
    case cmCalcAnd: r = Int32Part(y) & Int32Part(x); return true;
    case cmCalcOr: r = Int32Part(y) | Int32Part(x); return true;
    case cmCalcXor: r = Int32Part(y) ^ Int32Part(x); return true;
    case cmCalcMod:
      if (truncl(x) == 0) break;
      r = fmodl(truncl(y), truncl(x));
      return true;
    case cmCalcIntDiv:
      if (truncl(x) == 0) break;
      r = truncl(truncl(y) / truncl(x));
      return true;
    default:  // no operator, "=": the value stays
      r = x;
      return true;
  }
  Fail(kCalcOverflow);
  return false;
}

void TCalcEngine::Function(TCommand f) {
  TCalcState& s = state_;
  const long double x = s.X;
  const uint16_t mods = f >= cmCalcSin && f <= cmCalcTan ? host_->AngleModifiers() : 0;
  const bool arc = mods & kCalcArc, hyp = mods & kCalcHyp;
  long double r = x;
  auto error = [this] { Fail(kCalcError); };
  auto overflow = [this] { Fail(kCalcOverflow); };
  switch (f) {
    case cmCalcSin:
    case cmCalcCos:
    case cmCalcTan: {
      const int which = f - cmCalcSin;
      if (arc && hyp) {
        // The library's inverse functions stay exact where the textbook forms cancel.
        if (which == 0) r = asinhl(x);
        if (which == 1) {
          if (x < 1) return error();
          r = acoshl(x);
        }
        if (which == 2) {
          if (!(x > -1 && x < 1)) return error();
          r = atanhl(x);
        }
      } else if (hyp) {
        if (which < 2 && (x < -80 || x > 80)) return error();
        if (which == 0) r = sinhl(x);
        if (which == 1) r = coshl(x);
        if (which == 2) r = fabsl(x) >= 44.0148459655L ? (x < 0 ? -1 : 1) : tanhl(x);
      } else if (arc) {
        if (which < 2 && (x < -1 || x > 1)) return error();
        r = which == 0 ? asinl(x) : which == 1 ? acosl(x) : atanl(x);
      } else if (which == 2) {
        const long double c = cosl(x);
        if (c == 0) return overflow();
        r = sinl(x) / c;
      } else {
        r = which == 0 ? sinl(x) : cosl(x);
      }
      break;
    }
    case cmCalcLn:
      if (!(x > 0)) return error();
      r = logl(x);
      break;
    case cmCalcLog:
      if (x < 0) return error();
      // Computed directly, so that powers of ten give whole numbers.
      r = x == 0 ? 0 : log10l(x);
      break;
    case cmCalcTenPow:
      if (x > 38) return overflow();
      r = powl(10, x);
      break;
    case cmCalcExp:
      if (x > 88 || x < -88) return overflow();
      r = expl(x);
      break;
    case cmCalcSqrt:
      if (x < 0) return error();
      r = sqrtl(x);
      break;
    case cmCalcSquare:
      if (ProductTooLarge(x, x)) return overflow();
      r = x * x;
      break;
    case cmCalcReciprocal:
      if (x == 0) return overflow();
      r = 1 / x;
      break;
    case cmCalcFactorial: {
      if (x < 0) return error();
      if (x > 65535) return overflow();
      if (Integral(x)) {
        // 1754! is the largest factorial in range. Up to 25! the products are exact; beyond,
        // the gamma function keeps all 18 digits where a long product would lose some.
        if (x > 1754) return overflow();
        r = 1;
        if (x <= 25)
          for (int i = 2; i <= static_cast<int>(x); ++i) r *= i;
        else
          r = tgammal(x + 1);
      } else {
        // Stirling's approximation for the nearest integer.
        const long double n = roundl(x);
        if (n == 0) {
          r = 0;
          break;
        }
        if (0.5L * log10l(2 * kPi * n) + n * log10l(n / expl(1.0L)) > 4932) return overflow();
        r = sqrtl(2 * kPi * n) * powl(n / expl(1.0L), n);
      }
      break;
    }
    case cmCalcPi: r = kPi; break;
    case cmCalcNot: r = static_cast<long double>(~Int32Part(x) & 0x0FFFFFFFu); break;
    case cmCalcSign:
      s.X = -x;
      ShowX(true);
      return;
    default: return;
  }
  if (!std::isfinite(r)) return overflow();
  s.X = r;
  s.Entry.clear();
  ShowX();
}

}  // namespace quill

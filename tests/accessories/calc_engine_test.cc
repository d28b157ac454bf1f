// The calculator's arithmetic on key sequences: precedence, "=", bases, memory, functions,
// the error state and the edge cases of the number range.
#include "accessories/calc_engine.h"

#include <gtest/gtest.h>

#include "tests/accessories/calc_test_support.h"

namespace quill {
namespace {

using calc_test::Commands;
using calc_test::Tokens;

// A host with modifier boxes, a clipboard and a fixed-decimals answer; it follows the base
// selector as the window does.
class TTestHost : public TCalcHost {
 public:
  uint16_t AngleModifiers() override { return modifiers; }
  void ErrorStarted() override { ++errors; }
  // The engine calls back into itself here, so engine must be set before the first key is played.
  void BaseReset() override { engine->ChangeBase(kBaseDec); }
  bool ClipboardPut(const std::string& line) override {
    clipboard = line;
    return true;
  }
  // Empty until a copy or a "clip:" token has filled it.
  std::optional<std::string> ClipboardGet() override { return clipboard; }
  bool DecimalDisplayDialog(uint8_t& fixed) override {
    fixed = decimals;
    return true;
  }
  // Points to the engine local to Play. In the copy that Play hands out it refers to an engine
  // that is gone, so a test reads just errors and clipboard from that copy.
  TCalcEngine* engine = nullptr;
  uint16_t modifiers = 0;
  int errors = 0;
  std::optional<std::string> clipboard;
  // Without a "fix<n>" token, TAB is answered with the floating display.
  uint8_t decimals = kFloatingDisplay;
};

struct TRun {
  std::string display, exponent;
};

// Plays the keys; "hex", "bin", "oct", "dec" choose the base, "arc"/"hyp"/"plain" set the
// modifier boxes, "fix<n>" the fixed decimals for the next TAB.
TRun Play(const std::string& keys, TTestHost* hostOut = nullptr) {
  // The host comes first because the engine takes its address; the pointer back can be set only
  // once both exist.
  TTestHost host;
  TCalcEngine engine(&host);
  host.engine = &engine;
  for (const std::string& t : Tokens(keys)) {
    if (t == "dec" || t == "hex" || t == "bin" || t == "oct") {
      // The base goes straight to ChangeBase, as no key command stands for it in the notation.
      engine.ChangeBase(t == "dec"   ? kBaseDec
                        : t == "hex" ? kBaseHex
                        : t == "bin" ? kBaseBin
                                     : kBaseOct);
    } else if (t == "arc" || t == "hyp" || t == "archyp" || t == "plain") {
      // The boxes keep their value for all later tokens until another modifier word comes.
      // "archyp" is the word left over and sets 3, arc and hyp together.
      host.modifiers = t == "arc" ? kCalcArc : t == "hyp" ? kCalcHyp : t == "plain" ? 0 : 3;
    } else if (t.rfind("fix", 0) == 0) {
      // "fix2" leaves "2" after its first three characters. The number is only stored here, so the
      // token must come before the TAB that asks for it.
      host.decimals = static_cast<uint8_t>(std::stoi(t.substr(3)));
    } else if (t.rfind("clip:", 0) == 0) {
      // Tokens are split at blanks, so an underscore stands for a blank: "clip:x_=_-1.5E-3_m" puts
      // "x = -1.5E-3 m" on the clipboard.
      host.clipboard = t.substr(5);
      for (char& c : *host.clipboard)
        if (c == '_') c = ' ';
    } else {
      // One token can give several commands: "12.5" is 1, 2, point, 5. Names win over digits, so a
      // lone "C" clears and "AC" clears all, even in hexadecimal.
      for (TCommand c : Commands(t)) engine.Command(c);
    }
  }
  // The whole host is overwritten, so a caller that plays twice sees the clipboard and error count
  // of the last run alone.
  if (hostOut) *hostOut = host;
  return {engine.DisplayText(), engine.ExponentField()};
}

// The exponent is compared as the field shows it: a blank or minus and four digits, or nothing. It
// scales the display by a power of ten, so "1000000000000000000" with " 0020" is 10^18 * 10^20 =
// 10^38.
struct TCase {
  const char* keys;
  const char* display;
  const char* exponent;
};

class CalcSequences : public ::testing::TestWithParam<TCase> {};

TEST_P(CalcSequences, ShowTheirResult) {
  const TCase& c = GetParam();
  const TRun r = Play(c.keys);
  EXPECT_EQ(r.display, c.display) << c.keys;
  EXPECT_EQ(r.exponent, c.exponent) << c.keys;
}

// An operator without a new operand takes the displayed number again, so "5 + +" is 5 + 5 = 10. A
// second "=" does not repeat the addition. After "=" a digit starts a new calculation, while an
// operator goes on with the result: 5 * 4 = 20.
const TCase kPrecedence[] = {
    {"2 + 3 * 4 =", "14", ""},
    {"2 * 3 + 4 =", "10", ""},
    {"2 + 3 * 4 * 5 =", "62", ""},
    {"2 + 3 * 4 - 1 =", "13", ""},
    {"2 pow 10 =", "1024", ""},
    {"1 + 2 pow 3 =", "9", ""},
    {"=", "0", ""},
    {"7 =", "7", ""},
    {"2 + 3 = =", "5", ""},
    {"2 + 3 = 4 * 2 =", "8", ""},
    {"2 + 3 = * 4 =", "20", ""},
    {"5 + +", "10", ""},
    {"10 - 4 =", "6", ""},
    {"1 / 3 * 3 =", "1", ""},
    {"0.1 + 0.2 =", "0.3", ""},
    {"27 root 3 =", "3", ""},
    {"2 pow 0.5 =", "1.41421356237309505", ""},
};
INSTANTIATE_TEST_SUITE_P(Precedence, CalcSequences, ::testing::ValuesIn(kPrecedence));

// Entry stops at 18 digits, so the 19th is dropped. Fixed decimals change the display but not the
// value: after TAB shows 0.33, the sign key brings back all digits of 1/3. Small numbers keep 18
// decimals and move the rest to the exponent: 10^-25 is 10^-18 with "-0007".
const TCase kEntry[] = {
    {"0.05", "0.05", ""},
    {"0.05 =", "0.05", ""},
    {"0.05 + 0 =", "0.05", ""},
    {"0.5 +-", "-0.5", ""},
    {"12 +- 3", "123", ""},
    {"000", "0", ""},
    {".5", "0.5", ""},
    {"1234567890123456789", "123456789012345678", ""},
    {"123456789012345678 + 0 =", "123456789012345678", ""},
    {"123 BS", "12", ""},
    {"123 BS BS BS", "0", ""},
    {"123 + BS", "123", ""},
    {"5 C", "0", ""},
    {"5 + 3 C 4 =", "9", ""},
    {"10 pow 38 =", "1000000000000000000", " 0020"},
    {"10 pow 19 +- =", "0.000000000000000001", "-0001"},
    {"10 pow 25 +- =", "0.000000000000000001", "-0007"},
    {"2 / 3 =", "0.666666666666666667", ""},
    {"fix2 2 / 3 = TAB", "0.67", ""},
    {"fix0 2.5 + 0 = TAB", "2", ""},
    {"fix3 1 + 0 = TAB", "1.000", ""},
    {"fix2 1 / 3 = TAB +-", "-0.333333333333333333", ""},
};
INSTANTIATE_TEST_SUITE_P(Entry, CalcSequences, ::testing::ValuesIn(kEntry));

// Numbers in the other bases are whole and not negative. NOT of 0 gives 28 ones, or FFFFFFF, and
// adding 1 to that overflows. Digits foreign to the base are ignored, so "bin 1012" leaves 101.
// The message literals are split because "b" and "e" are hexadecimal digits and would otherwise
// extend the \x9A escape.
const TCase kBases[] = {
    {"hex FFFFFFFF", "FFFFFFF", ""},
    {"5 +- hex", "Fehler", ""},
    {"12.7 hex", "C", ""},
    {"12.7 hex dec", "12", ""},
    {"bin NOT", "1111111111111111111111111111", ""},
    {"hex 0 NOT", "FFFFFFF", ""},
    {"hex FF AND 0F =", "F", ""},
    {"hex F0 OR 0F =", "FF", ""},
    {"hex FF XOR 0F =", "F0", ""},
    {"hex 11 MOD 4 =", "1", ""},
    {"hex 11 DIV 4 =", "4", ""},
    {"hex 11 / 4 =", "4", ""},
    {"hex 11 MOD 0 =",
     "\x9A"
     "berlauf",
     ""},
    {"hex 3 - 5 =", "Fehler", ""},
    {"hex FFFFFFF + 1 =",
     "\x9A"
     "berlauf",
     ""},
    {"oct 7777777777", "7777777777", ""},
    {"oct 77777777777", "7777777777", ""},
    {"oct 8 9", "0", ""},
    {"bin 1012", "101", ""},
    {"bin 101 * 11 =", "1111", ""},
    {"dec A", "0", ""},
    {"255 hex", "FF", ""},
    {"hex FF dec", "255", ""},
    {"hex FF dec 1", "1", ""},
};
INSTANTIATE_TEST_SUITE_P(Bases, CalcSequences, ::testing::ValuesIn(kBases));

// AC clears the memory as well as the display. The memory has its own limit: 10^37 fits, but
// adding it a second time overflows. MR serves as an operand, so the last case is 2 * 4.
const TCase kMemory[] = {
    {"5 M+ 3 M+ MR", "8", ""},
    {"5 M+ 3 M- MR", "2", ""},
    {"5 M+ MC MR", "0", ""},
    {"5 M+ AC MR", "0", ""},
    {"1 EXP 37 EXP M+ MR", "1000000000000000000", " 0019"},
    {"10 pow 37 = M+ M+",
     "\x9A"
     "berlauf",
     ""},
    {"4 M+ 2 * MR =", "8", ""},
};
INSTANTIATE_TEST_SUITE_P(Memory, CalcSequences, ::testing::ValuesIn(kMemory));

// Angles are in radians. The limits are tested from both sides: 10^x still works at 38 and e^x at
// 88, one more overflows. 1754! is about 1.98 * 10^4930; times 1755 it passes the largest 80-bit
// long double, about 1.19 * 10^4932.
const TCase kFunctions[] = {
    {"1000 log", "3", ""},
    {"100 log", "2", ""},
    {"0 log", "0", ""},
    {"1 +- log", "Fehler", ""},
    {"0 ln", "Fehler", ""},
    {"1 ln", "0", ""},
    {"38 10^x", "1000000000000000000", " 0020"},
    {"39 10^x",
     "\x9A"
     "berlauf",
     ""},
    {"2 10^x", "100", ""},
    {"88 e^x", "1651636254994001860", " 0020"},
    {"89 e^x",
     "\x9A"
     "berlauf",
     ""},
    {"89 +- e^x",
     "\x9A"
     "berlauf",
     ""},
    {"9 sqrt", "3", ""},
    {"9 +- sqrt", "Fehler", ""},
    {"12 x2", "144", ""},
    {"4 1/x", "0.25", ""},
    {"0 1/x",
     "\x9A"
     "berlauf",
     ""},
    {"5 n!", "120", ""},
    {"0 n!", "1", ""},
    {"20 n!", "2432902008176640000", ""},
    {"4.6 n!", "118.01916795759008", ""},
    {"3 +- n!", "Fehler", ""},
    {"65536 n!",
     "\x9A"
     "berlauf",
     ""},
    {"1754 n!", "1979261890105010060", " 4912"},
    {"1755 n!",
     "\x9A"
     "berlauf",
     ""},
    {"1800 n!",
     "\x9A"
     "berlauf",
     ""},
    {"pi", "3.14159265358979324", ""},
    {"0 sin", "0", ""},
    {"pi / 2 = sin", "1", ""},
    {"0 cos", "1", ""},
    {"1 tan", "1.55740772465490223", ""},
    {"arc 1 sin", "1.57079632679489662", ""},
    {"arc 2 sin", "Fehler", ""},
    {"arc 1 tan", "0.78539816339744831", ""},
    {"hyp 0 sin", "0", ""},
    {"hyp 1 cos", "1.54308063481524378", ""},
    {"hyp 81 sin", "Fehler", ""},
    {"hyp 50 tan", "1", ""},
    {"hyp 50 +- tan", "-1", ""},
    {"archyp 0.5 tan", "0.549306144334054846", ""},
    {"archyp 1 tan", "Fehler", ""},
    {"archyp 0.5 cos", "Fehler", ""},
    {"archyp 1 cos", "0", ""},
};
INSTANTIATE_TEST_SUITE_P(Functions, CalcSequences, ::testing::ValuesIn(kFunctions));

// In the error state digits are ignored until AC. A negative base needs a whole exponent, whose
// parity gives the sign: 100001 gives -1, 100000 gives 1. For -10^4000 the inverse hyperbolic sine
// is -(ln 2 + 4000 * ln 10), about -9211.03; squaring the argument would overflow. In the last
// case 10^4932 still fits and the second multiplication fails.
const TCase kRange[] = {
    {"8 / 0 =",
     "\x9A"
     "berlauf",
     ""},
    {"8 / 0 = 5",
     "\x9A"
     "berlauf",
     ""},
    {"8 / 0 = AC", "0", ""},
    {"8 / 0 = AC 2 + 2 =", "4", ""},
    {"0 pow 0 =", "Fehler", ""},
    {"0 pow 1 +- =",
     "\x9A"
     "berlauf",
     ""},
    {"2 +- pow 0.5 =", "Fehler", ""},
    {"2 +- pow 3 =", "-8", ""},
    // A negative base with an integral exponent beyond the squaring limit.
    {"1 +- pow 100001 =", "-1", ""},
    {"1 +- pow 100000 =", "1", ""},
    {"0.5 +- pow 40001 =", "0", ""},
    {"2 pow 20000 =",
     "\x9A"
     "berlauf",
     ""},
    {"2 +- pow 20001 =",
     "\x9A"
     "berlauf",
     ""},
    {"2 root 0 =", "Fehler", ""},
    {"4 +- root 2 =", "Fehler", ""},
    // The inverse hyperbolic sine of a huge negative number stays exact.
    {"archyp 1 EXP 4000 EXP +- sin", "-9211.03351915674268", ""},
    {"archyp 10000 +- sin", "-9.90348755503612804", ""},
    {"1 EXP 4931 EXP x2",
     "\x9A"
     "berlauf",
     ""},
    {"1 EXP 4931 EXP * 10 = * 10 = * 10 =",
     "\x9A"
     "berlauf",
     ""},
};
INSTANTIATE_TEST_SUITE_P(Range, CalcSequences, ::testing::ValuesIn(kRange));

// EXP first normalises the number, 1234 to 1.234 with exponent 3, and digits are then appended to
// that exponent: 3 becomes 35. A second EXP or an operator ends the entry. A digit that would make
// 4932 is refused, while 4931 is accepted. C clears just the exponent here.
const TCase kExponent[] = {
    {"1234 EXP", "1.234", " 0003"},
    {"1234 EXP 5", "1.234", " 0035"},
    {"1234 EXP 5 EXP", "1234000000000000000", " 0017"},
    {"1.5 EXP 3 +-", "1.5", "-0003"},
    {"1.5 EXP 3 +- EXP", "0.0015", ""},
    {"1.5 EXP 3 +- + 0 =", "0.0015", ""},
    {"1 EXP 4 9 3 2", "1", " 0493"},
    {"1 EXP 4 9 3 1 EXP", "1000000000000000000", " 4913"},
    {"1 EXP 7 C", "1", " 0000"},
    {"fix2 TAB 5 EXP", "5", ""},
};
INSTANTIATE_TEST_SUITE_P(Exponent, CalcSequences, ::testing::ValuesIn(kExponent));

// Reading starts at the first digit valid in the current base and ends at the first character that
// does not fit: "x=1fg" gives 1F in hexadecimal, "2101" gives 101 in binary. Text without a number
// leaves 0.
const TCase kPaste[] = {
    {"clip:x_=_-1.5E-3_m paste", "0.0015", ""},
    {"clip:abc007.50xyz paste", "7.5", ""},
    {"clip:nothing paste", "0", ""},
    {"hex clip:x=1fg paste", "1F", ""},
    {"bin clip:2101 paste", "101", ""},
    {"clip:2e5 paste", "200000", ""},
};
INSTANTIATE_TEST_SUITE_P(Paste, CalcSequences, ::testing::ValuesIn(kPaste));

TEST(CalcEngine, ErrorStateStartsOnceAndOnlyAcEndsIt) {
  TTestHost host;
  // The keys after the failed division would change the display or fail again if they were carried
  // out; the count of 1 shows that they are not.
  const TRun r = Play("8 / 0 = 5 + sin 3 = AC", &host);
  EXPECT_EQ(r.display, "0");
  EXPECT_EQ(host.errors, 1);
}

TEST(CalcEngine, CopyGivesMantissaAndExponent) {
  TTestHost host;
  Play("1234 EXP 5 EXP copy", &host);
  // The copied text is the mantissa, "E" and the exponent with its sign written out, so the blank
  // of " 0017" becomes a plus. With an empty exponent field the "E" is left out as well.
  EXPECT_EQ(host.clipboard, "1234000000000000000E+0017");
  Play("2 / 3 = copy", &host);
  EXPECT_EQ(host.clipboard, "0.666666666666666667");
  Play("hex FF copy", &host);
  EXPECT_EQ(host.clipboard, "FF");
}

TEST(CalcEngine, FloatingFormatSplitsMantissaAndExponent) {
  const struct {
    long double x;
    const char *mantissa, *exponent;
  } cases[] = {
      {0.05L, "0.05", ""},
      {-0.5L, "-0.5", ""},
      {1e18L, "1000000000000000000", ""},
      {1e19L, "1000000000000000000", " 0001"},
      {1.5e-300L, "0.000000000000000015", "-0283"},
      {-2.5e100L, "-2500000000000000000", " 0082"},
      {0.0L, "0", ""},
  };
  // Nineteen digits still fit without an exponent, so 10^18 has none and 10^19 gets " 0001". For
  // 1.5e-300 the mantissa is 1.5 * 10^-17, which leaves -283 for the exponent.
  for (const auto& c : cases) {
    const TCalcText t = FormatCalcFloating(c.x, 18, false);
    EXPECT_EQ(t.mantissa, c.mantissa);
    EXPECT_EQ(t.exponent, c.exponent);
  }
}

}  // namespace
}  // namespace quill

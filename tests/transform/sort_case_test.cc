// Sorting lines, case conversion within code page 437 and the ANSI/ASCII tables.
#include <gtest/gtest.h>

#include "transform/charset_tables.h"
#include "transform/sort_engine.h"
#include "transform/text_case.h"
#include "transform_test_support.h"

namespace quill::transform_test {
namespace {

struct TSortCase {
  const char* name;
  std::vector<std::string> text;
  uint16_t options;  // bit 0 numeric, bit 1 reverse, bit 2 case-sensitive
  TSortKeyColumns columns;
  int first, last;
  std::vector<std::string> expected;
};

class SortTest : public TransformStoreTest {};

TEST_F(SortTest, Cases) {
  const TSortCase cases[] = {
      // Equal keys end in the reverse of their order in the text.
      {"equal keys reversed", {"a", "A", "b", "B"}, 0, {}, 0, 3, {"A", "a", "B", "b"}},
      {"equal keys reversed descending", {"a", "A", "b", "B"}, 2, {}, 0, 3, {"B", "b", "A", "a"}},
      // The order of the capitals' codes: umlauts after Z; "\x84" and "\x8E" are equal.
      {"umlauts after Z",
       {"\x84rger", "Zebra", "apfel", "\x8Erger"},
       0,
       {},
       0,
       3,
       {"apfel", "Zebra", "\x8Erger", "\x84rger"}},
      {"case-sensitive is raw bytes",
       {"b", "B", "a", "\x8E"},
       4,
       {},
       0,
       3,
       {"B", "a", "b", "\x8E"}},
      {"prefix is smaller", {"abc", "ab", "abd", ""}, 0, {}, 0, 3, {"", "ab", "abc", "abd"}},
      // Keys 12, 7 and 0.
      {"numeric", {"Wort 12", "7 Wort", "Wort"}, 1, {}, 0, 2, {"Wort", "7 Wort", "Wort 12"}},
      // By the low 16 bits: 70000 is 4464.
      {"numeric low 16 bits", {"5000", "70000"}, 1, {}, 0, 1, {"70000", "5000"}},
      {"numeric too large is 0",
       {"5", "x 99999999999", "3"},
       1,
       {},
       0,
       2,
       {"x 99999999999", "3", "5"}},
      {"numeric signs are no digits", {"-5", "+3", "4,7"}, 1, {}, 0, 2, {"+3", "4,7", "-5"}},
      {"numeric descending", {"1", "3", "2"}, 3, {}, 0, 2, {"3", "2", "1"}},
      // Only the key columns decide; whole lines move.
      {"columns", {"xxb2", "yya1", "zzc0", "q"}, 0, {3, 1}, 0, 3, {"q", "yya1", "xxb2", "zzc0"}},
      {"columns numeric",
       {"ab 30 x", "cd 4 yy", "ef 200"},
       1,
       {3, 3},
       0,
       2,
       {"cd 4 yy", "ef 200", "ab 30 x"}},
      {"only the range", {"c", "b", "a", "0"}, 0, {}, 1, 2, {"c", "a", "b", "0"}},
  };
  for (const TSortCase& c : cases) {
    TTextStore store;
    Fill(store, c.text);
    EXPECT_EQ(SortLines(store, c.first, c.last, c.columns, TSortOptions::FromWord(c.options)),
              TSortResult::Sorted)
        << c.name;
    EXPECT_EQ(Lines(store), c.expected) << c.name;
    EXPECT_TRUE(store.Modified) << c.name;
  }
}

TEST_F(SortTest, KeysAndComparison) {
  const TSortOptions plain, numeric{true, false, false};
  EXPECT_EQ(SortKeyOf("ab\x84x", {}, plain), "AB\x8EX");
  EXPECT_EQ(SortKeyOf("abcdef", {3, 2}, plain), "CD");
  EXPECT_EQ(SortKeyOf("ab", {3, 2}, plain), "");
  EXPECT_EQ(NumericSortKey("x12y34"), 12);
  EXPECT_EQ(NumericSortKey("2147483647"), 0xFFFF);
  EXPECT_EQ(NumericSortKey("2147483648"), 0);
  EXPECT_EQ(NumericSortKey("none"), 0);
  EXPECT_EQ(CompareSortKeys("A", "B", plain), -1);
  EXPECT_EQ(CompareSortKeys("\xE1", "Z", plain), 1);  // unsigned bytes
  EXPECT_EQ(CompareSortKeys("7", "12", numeric), -1);
  EXPECT_EQ(CompareSortKeys("7", "12", {true, true, false}), 1);
}

// A sort without the memory for its keys leaves the text exactly as it was.
TEST_F(SortTest, OutOfMemoryLeavesTheTextUnchanged) {
  std::vector<std::string> text;
  for (int i = 0; i < 500; ++i) text.push_back("Zeile " + std::to_string(1000 - i));
  TTextStore store;
  Fill(store, text);
  LeaveFree(3000);
  const TSortResult r = SortLines(store, 0, store.Count() - 1, {}, {});
  ConvSetBudget(size_t{65536} * 1024);
  EXPECT_EQ(r, TSortResult::NoMemory);
  EXPECT_EQ(Lines(store), text);
  EXPECT_FALSE(store.Modified);
}

TEST(TextCase, OnlyCodePage437LetterPairs) {
  BuildCaseTables(false);
  const TCaseTable up = TextUpCaseTable(), low = TextLowCaseTable();
  for (int c = 0; c < 256; ++c) {
    // No character ever becomes a box-drawing or block character.
    const bool box = c >= 0xB0 && c <= 0xDF;
    EXPECT_EQ(up[static_cast<size_t>(c)] >= 0xB0 && up[static_cast<size_t>(c)] <= 0xDF, box) << c;
    EXPECT_EQ(low[static_cast<size_t>(c)] >= 0xB0 && low[static_cast<size_t>(c)] <= 0xDF, box) << c;
  }
  const struct {
    uint8_t small, capital;
  } pairs[] = {{'a', 'A'},   {'z', 'Z'},   {0x81, 0x9A}, {0x82, 0x90}, {0x84, 0x8E},
               {0x86, 0x8F}, {0x87, 0x80}, {0x91, 0x92}, {0x94, 0x99}, {0xA4, 0xA5}};
  for (const auto& p : pairs) {
    EXPECT_EQ(up[p.small], p.capital);
    EXPECT_EQ(low[p.capital], p.small);
    EXPECT_EQ(up[p.capital], p.capital);
    EXPECT_EQ(low[p.small], p.small);
  }
  // Letters whose other case code page 437 lacks stay: a circumflex, a acute, sharp s,
  // y diaeresis; and the box characters the other code page's letters would have become.
  for (uint8_t c : {0x83, 0xA0, 0xE1, 0x98, 0x85, 0x93, 0xB6, 0xB5, 0xD5, 0xE4, 0xE5})
    EXPECT_EQ(up[c], c) << int(c);
  for (uint8_t c : {0xB6, 0xB5, 0xB7, 0xD2, 0xE5, 0xE4}) EXPECT_EQ(low[c], c) << int(c);
}

TEST(TextCase, Conversions) {
  BuildCaseTables(false);
  const TCaseTables t;
  struct {
    std::string text;
    size_t from, to;
    TCaseChange change;
    std::string expected;
  } cases[] = {
      {"abc \x84\x94\x81 \xE1", 0, 99, TCaseChange::Upper, "ABC \x8E\x99\x9A \xE1"},
      {"ABC \x8E\x99\x9A", 1, 6, TCaseChange::Lower, "Abc \x84\x94\x9A"},
      // A small a and a capital A umlaut swap their cases.
      {"a\x8E", 0, 2, TCaseChange::Toggle, "A\x84"},
      {"\x83\xA0\x98\xB6", 0, 4, TCaseChange::Upper, "\x83\xA0\x98\xB6"},
      {"\x90\xB6", 0, 2, TCaseChange::Lower, "\x82\xB6"},
  };
  for (auto& c : cases) {
    ChangeCase(t, c.text, c.from, c.to, c.change);
    EXPECT_EQ(c.text, c.expected);
  }
}

TEST(CharsetTables, TheFixedTables) {
  const TCharsetTable& toAscii = AnsiToAsciiTable();
  const TCharsetTable& toAnsi = AsciiToAnsiTable();
  for (int c = 0; c < 128; ++c) EXPECT_EQ(toAscii[static_cast<size_t>(c)], c);
  for (int c = 0; c < 128; ++c) {
    if (c != 0x0F && c != 0x14 && c != 0x15) {
      EXPECT_EQ(toAnsi[static_cast<size_t>(c)], c);
    }
  }
  EXPECT_EQ(toAnsi[0x0F], 0xA4);
  EXPECT_EQ(toAnsi[0x14], 0xB6);
  EXPECT_EQ(toAnsi[0x15], 0xA7);
  // The German letters, the sharp s, e acute: there and back.
  for (uint8_t ansi : {0xE4, 0xF6, 0xFC, 0xC4, 0xD6, 0xDC, 0xDF, 0xE9}) {
    const uint8_t dos = toAscii[ansi];
    EXPECT_EQ(toAnsi[dos], ansi) << int(ansi);
  }
  EXPECT_EQ(toAscii[0xE4], 0x84);
  EXPECT_EQ(toAscii[0xDF], 0xE1);
  EXPECT_EQ(toAscii[0x80], 0x80);
  EXPECT_EQ(toAscii[0xA0], 0x20);
  EXPECT_EQ(toAscii[0xFF], 0x98);
  // Box drawing becomes + - _ or the broken bar.
  EXPECT_EQ(toAnsi[0xC4], 0x2D);
  EXPECT_EQ(toAnsi[0xC5], 0x2B);
  EXPECT_EQ(toAnsi[0xB3], 0xA6);
  EXPECT_EQ(toAnsi[0xFF], 0x20);
  std::string s =
      "Gr\xFC\xDF"
      "e";
  ConvertThrough(toAscii, s);
  EXPECT_EQ(s,
            "Gr\x81\xE1"
            "e");
}

}  // namespace
}  // namespace quill::transform_test

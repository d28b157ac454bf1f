// The case tables and the word delimiters.
#include "search/case_tables.h"

#include <gtest/gtest.h>

#include <string>

namespace quill {
namespace {

// Checks the upper and lower case tables, built either from the built-in mapping or from a
// capitalising function passed in, and the set of word delimiters. BuildCaseTables fills tables
// that all tests share, so the fixture restores the built-in ones before and after each test;
// otherwise a system mapping would leak into the next. The delimiter test does not use the tables
// and needs no fixture.
class CaseTablesTest : public ::testing::Test {
 protected:
  void SetUp() override { BuildCaseTables(false); }
  void TearDown() override { BuildCaseTables(false); }
};

TEST_F(CaseTablesTest, LettersAndUmlauts) {
  struct {
    uint8_t lower, upper;
  } pairs[] = {
      {'a', 'A'},
      {'z', 'Z'},
      {0x84, 0x8E} /* ä Ä */,
      {0x94, 0x99} /* ö Ö */,
      {0x81, 0x9A} /* ü Ü */,
      {0x82, 0x90},
      {0x87, 0x80},
      {0x83, 0xB6},
      {0xEC, 0xED},
      {0xA4, 0xA5},
      {0x9B, 0x9D},
  };
  // Besides both directions, a letter already in the wanted case must map to itself.
  for (const auto& p : pairs) {
    EXPECT_EQ(UpCaseTable[p.lower], p.upper) << int(p.lower);
    EXPECT_EQ(LowCaseTable[p.upper], p.lower) << int(p.upper);
    EXPECT_EQ(UpCaseTable[p.upper], p.upper);
    EXPECT_EQ(LowCaseTable[p.lower], p.lower);
  }
}

TEST_F(CaseTablesTest, OneWayMappingsAndIdentity) {
  EXPECT_EQ(UpCaseTable[0x98], 'Y');
  EXPECT_EQ(UpCaseTable[0xD5], 'I');
  EXPECT_EQ(LowCaseTable['Y'], 'y');
  EXPECT_EQ(LowCaseTable['I'], 'i');
  EXPECT_EQ(UpCaseTable[0xE1], 0xE1);  // sharp s stays
  // Adding 0 turns the char literals into int, since the list needs a single element type.
  for (int c : {0, 32, '0' + 0, '@' + 0, '_' + 0, 0x7F, 0xB0, 0xFF}) {
    EXPECT_EQ(UpCaseTable[static_cast<size_t>(c)], c);
    EXPECT_EQ(LowCaseTable[static_cast<size_t>(c)], c);
  }
  int changed = 0;
  for (int c = 0; c < 256; ++c) changed += UpCaseTable[static_cast<size_t>(c)] != c;
  // The 58 changed codes are a to z, the two one-way codes 0x98 and 0xD5, and 30 more.
  EXPECT_EQ(changed, 26 + 30 + 2);
}

TEST_F(CaseTablesTest, SystemTablesAndTheirReverse) {
  // A capitalisation that maps a..z and two extra codes (one of them onto an upper case
  // letter that a later code also maps to).
  BuildCaseTables(true, [](uint8_t* bytes, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      if (bytes[i] >= 'a' && bytes[i] <= 'z') bytes[i] = static_cast<uint8_t>(bytes[i] - 32);
      if (bytes[i] == 0x84) bytes[i] = 0x8E;
      if (bytes[i] == 0xA0) bytes[i] = 'A';
    }
    return true;
  });
  EXPECT_EQ(UpCaseTable[0x84], 0x8E);
  EXPECT_EQ(UpCaseTable[0x94], 0x94);  // not capitalised by this system
  EXPECT_EQ(LowCaseTable[0x8E], 0x84);
  EXPECT_EQ(LowCaseTable['A'], 0xA0);  // the later code wins
  EXPECT_EQ(LowCaseTable['I'], 'i');
  EXPECT_EQ(LowCaseTable['Y'], 'y');
  // Nothing maps to 0x99 here because 0x94 was left alone, so it has no lower case form.
  EXPECT_EQ(LowCaseTable[0x99], 0x99);
}

TEST_F(CaseTablesTest, FailingSystemServiceLeavesTheBuiltInTables) {
  // The 0x94 mapping tells the sources apart: the built-in tables change it, the function in the
  // test above does not.
  BuildCaseTables(true, [](uint8_t*, size_t) { return false; });
  EXPECT_EQ(UpCaseTable[0x94], 0x99);
  BuildCaseTables(true, nullptr);
  EXPECT_EQ(UpCaseTable[0x84], 0x8E);
}

TEST_F(CaseTablesTest, MapThrough) {
  // The literal is split because the e would otherwise be read as a further hex digit of \xE1.
  std::string s =
      "Gr\x94\xE1"
      "e!";
  MapThrough(UpCaseTable, s);
  EXPECT_EQ(s,
            "GR\x99\xE1"
            "E!");
  MapThrough(LowCaseTable, s);
  EXPECT_EQ(s,
            "gr\x94\xE1"
            "e!");
}

TEST(WordDelimiters, TheTwentyEightCharacters) {
  const std::string set = " \"!#$%&'()*+,-./:;<=>?[\\]^{}";
  ASSERT_EQ(set.size(), 28u);
  int count = 0;
  for (int c = 0; c < 256; ++c) {
    // For code 0 this searches the 28 characters only, not the terminator, so 0 is expected not to
    // be a delimiter.
    const bool expected = set.find(static_cast<char>(c)) != std::string::npos;
    EXPECT_EQ(IsWordDelimiter(static_cast<uint8_t>(c)), expected) << c;
    count += IsWordDelimiter(static_cast<uint8_t>(c));
  }
  // A character listed twice in the set would still give size 28 but a count of 27.
  EXPECT_EQ(count, 28);
  for (int c : {'_' + 0, '@' + 0, '`' + 0, '|' + 0, '~' + 0, 0, 9, 0x7F, 0x84, 0xE1})
    EXPECT_FALSE(IsWordDelimiter(static_cast<uint8_t>(c))) << c;
}

}  // namespace
}  // namespace quill

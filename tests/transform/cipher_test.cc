// The cipher: the line layout, round trips on random texts (also through a file on disk), the
// golden file enciphered with a known key, and the cases that must not fail.
#include "transform/cipher.h"

#include <gtest/gtest.h>

#include <random>

#include "transform_test_support.h"

namespace quill::transform_test {
namespace {

std::string Fixture(const std::string& name) {
  return std::string(QUILL_SOURCE_DIR) + "/tests/transform/fixtures/" + name;
}

// The lines of a fixture file exactly as written (CR LF between lines, nothing trimmed).
std::vector<std::string> FixtureLines(const std::string& name) {
  const std::string bytes = store_test::ReadBytes(Fixture(name));
  std::vector<std::string> lines;
  size_t at = 0;
  for (;;) {
    const size_t end = bytes.find("\r\n", at);
    lines.push_back(bytes.substr(at, end - at));
    if (end == std::string::npos) return lines;
    at = end + 2;
  }
}

std::vector<std::string> RandomLines(std::mt19937& rng, int count) {
  std::uniform_int_distribution<int> len(0, 254), byte(0, 255), kind(0, 9);
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) {
    std::string s(static_cast<size_t>(kind(rng) == 0 ? 0 : len(rng)), ' ');
    // Mostly text, sometimes any byte at all.
    const bool binary = kind(rng) < 3;
    for (char& c : s)
      c = static_cast<char>(binary ? byte(rng) : " aeinrst\x84\x94\x81\t"[byte(rng) % 13]);
    lines.push_back(s);
  }
  return lines;
}

class CipherTest : public TransformStoreTest {};

TEST_F(CipherTest, KeyAndLineKey) {
  const TCipherKey key = MakeCipherKey("abc");
  EXPECT_EQ(key[0], 8);
  EXPECT_EQ(std::string(key.begin() + 1, key.end()), "abc     ");
  EXPECT_EQ(MakeCipherKey("123456789")[8], '8');
  // Index 0: the length byte; index 9: the first character; the eighth never.
  EXPECT_EQ(LineKey(key, 0, 5), 8 ^ 0 ^ 5);
  EXPECT_EQ(LineKey(key, 9, 3), 'a' ^ 9 ^ 3);
  EXPECT_EQ(LineKey(key, 263, 0), key[7] ^ (263 & 0xFF));
}

TEST_F(CipherTest, EscapedBytesAndTheirEntries) {
  const TCipherKey key = MakeCipherKey("Schl\x81ssl");
  // A plain line chosen so that its enciphered bytes are 32 at position 3 and 13 at position 9
  // (itself an escaped value, so its entry is "??" and two substitutes).
  std::string plain = "abcdefghij";
  const uint8_t k = LineKey(key, 4, plain.size());
  auto enciphered = [&](size_t upTo) {
    uint8_t prev = 0;
    for (size_t j = 0; j < upTo; ++j) {
      const uint8_t p = static_cast<uint8_t>(plain[j]);
      prev = j == 0 ? static_cast<uint8_t>(p ^ k) : static_cast<uint8_t>(p ^ (k + prev));
    }
    return prev;
  };
  plain[2] = static_cast<char>(32 ^ static_cast<uint8_t>(k + enciphered(2)));
  plain[8] = static_cast<char>(13 ^ static_cast<uint8_t>(k + enciphered(8)));
  std::string cipher, escape;
  ASSERT_TRUE(EncipherLine(key, 4, plain, cipher, escape));
  EXPECT_EQ(cipher.size(), plain.size());
  EXPECT_EQ(cipher[2], static_cast<char>(kCipherPlaceholder));
  EXPECT_EQ(cipher[8], static_cast<char>(kCipherPlaceholder));
  const std::string expected = std::string{3, static_cast<char>(kCipherSubstitutes[4])} + "??" +
                               static_cast<char>(kCipherSubstitutes[0]) +
                               static_cast<char>(kCipherSubstitutes[2]);
  EXPECT_EQ(escape, expected);
  for (char c : cipher) EXPECT_EQ(std::string("\t\n\r\x1a ").find(c), std::string::npos);
  EXPECT_EQ(DecipherLine(key, 4, cipher, escape), plain);
  // The escape values are outside the escaped set and never "?".
  for (uint8_t s : kCipherSubstitutes) {
    EXPECT_EQ(std::find(kCipherEscaped.begin(), kCipherEscaped.end(), s), kCipherEscaped.end());
    EXPECT_NE(s, '?');
  }
}

TEST_F(CipherTest, EmptyTextGivesFourLines) {
  TTextStore store;
  ASSERT_EQ(EncipherText(store, MakeCipherKey("k")), TCipherResult::Done);
  EXPECT_EQ(Lines(store), (std::vector<std::string>{kCipherWarning1, kCipherWarning2, "", ""}));
  EXPECT_TRUE(store.Modified);
  ASSERT_EQ(DecipherText(store, MakeCipherKey("k")), TCipherResult::Done);
  EXPECT_EQ(Lines(store), std::vector<std::string>{""});
}

TEST_F(CipherTest, RoundTripOnRandomTexts) {
  std::mt19937 rng(2024);
  for (int round = 0; round < 40; ++round) {
    const std::vector<std::string> text = RandomLines(rng, 1 + round * 3);
    std::string typed;
    for (int i = 0; i < round % 10; ++i) typed += static_cast<char>(rng() % 256);
    TTextStore store;
    Fill(store, text);
    const TCipherResult r = EncipherText(store, MakeCipherKey(typed));
    if (r == TCipherResult::KeyUnusable) {
      EXPECT_EQ(Lines(store), text);
      continue;
    }
    ASSERT_EQ(r, TCipherResult::Done) << round;
    ASSERT_EQ(store.Count(), 2 + 2 * static_cast<int>(text.size()));
    for (int i = 2; i < store.Count(); ++i) {
      const std::string_view l = store.StrAt(i);
      EXPECT_EQ(l.find_first_of(std::string_view("\t\n\r\x1a ", 5)), std::string_view::npos);
      EXPECT_LE(l.size(), 254u);
    }
    ASSERT_EQ(DecipherText(store, MakeCipherKey(typed)), TCipherResult::Done);
    EXPECT_EQ(Lines(store), text) << "round " << round;
  }
}

// Saved as a file and read again, with tabs converted on loading and the end-of-file byte
// on: the enciphered text is an ordinary text.
TEST_F(CipherTest, RoundTripThroughAFile) {
  FileOptions().ConvertTabs = true;
  FileOptions().UseEofChar = true;
  std::mt19937 rng(99);
  const std::vector<std::string> text = RandomLines(rng, 300);
  TTextStore store;
  Fill(store, text);
  const TCipherKey key = MakeCipherKey("T\x84st\t 9");
  ASSERT_EQ(EncipherText(store, key), TCipherResult::Done);
  store.FileName = Path("geheim.txt");
  store.SaveToFile();
  ASSERT_EQ(store.Status, tsOk);
  TTextStore loaded;
  loaded.LoadFromFile(Path("geheim.txt"));
  ASSERT_EQ(loaded.Status, tsOk);
  ASSERT_EQ(DecipherText(loaded, key), TCipherResult::Done);
  EXPECT_EQ(Lines(loaded), text);
}

// The golden file: enciphered with the key "Quill-42" by an independent implementation of the
// layout; both directions must match it byte for byte.
TEST_F(CipherTest, GoldenFile) {
  const std::vector<std::string> plain = FixtureLines("cipher_plain.txt");
  const std::vector<std::string> golden = FixtureLines("cipher_golden.txt");
  ASSERT_EQ(golden.size(), 2 + 2 * plain.size());
  TTextStore store;
  Fill(store, plain);
  ASSERT_EQ(EncipherText(store, MakeCipherKey("Quill-42")), TCipherResult::Done);
  EXPECT_EQ(Lines(store), golden);
  TTextStore enciphered;
  Fill(enciphered, golden);
  ASSERT_EQ(DecipherText(enciphered, MakeCipherKey("Quill-42")), TCipherResult::Done);
  EXPECT_EQ(Lines(enciphered), plain);
  // The file as the program reads it.
  TTextStore loaded;
  loaded.LoadFromFile(Fixture("cipher_golden.txt"));
  ASSERT_TRUE(LooksEnciphered(loaded));
  ASSERT_EQ(DecipherText(loaded, MakeCipherKey("Quill-42")), TCipherResult::Done);
  EXPECT_EQ(Lines(loaded), plain);
}

TEST_F(CipherTest, AWrongKeyGarblesWithoutFailing) {
  TTextStore store;
  Fill(store, {"Guten Tag", "Welt"});
  ASSERT_EQ(EncipherText(store, MakeCipherKey("richtig")), TCipherResult::Done);
  ASSERT_EQ(DecipherText(store, MakeCipherKey("falsch")), TCipherResult::Done);
  EXPECT_EQ(store.Count(), 2);
  EXPECT_NE(Lines(store), (std::vector<std::string>{"Guten Tag", "Welt"}));
}

// Texts of fewer than three lines, and a cipher line without its escape line.
TEST_F(CipherTest, ShortTextsDecipherWithoutFailing) {
  const TCipherKey key = MakeCipherKey("x");
  for (const std::vector<std::string>& text :
       {std::vector<std::string>{""}, {"nur eine Zeile"}, {kCipherWarning1, kCipherWarning2}}) {
    TTextStore store;
    Fill(store, text);
    EXPECT_EQ(DecipherText(store, key), TCipherResult::Done);
    EXPECT_EQ(Lines(store), std::vector<std::string>{""});
  }
  TTextStore store;
  Fill(store, {"Guten Tag"});
  ASSERT_EQ(EncipherText(store, key), TCipherResult::Done);
  const std::string cipher = store.GetLine(2);
  ASSERT_TRUE(store.GetLine(3).empty()) << "no byte of this line is escaped";
  store.DeleteLine(3);
  ASSERT_EQ(DecipherText(store, key), TCipherResult::Done);
  EXPECT_EQ(Lines(store), std::vector<std::string>{"Guten Tag"});
}

// Deciphering deletes the warning lines and then each escape line: the views follow.
TEST_F(CipherTest, DecipherTellsTheViewsWhichLinesWent) {
  TTextStore store;
  Fill(store, {"eins", "zwei"});
  ASSERT_EQ(EncipherText(store, MakeCipherKey("k")), TCipherResult::Done);
  const int e0 = static_cast<int>(store.StrAt(3).size());
  const int e1 = static_cast<int>(store.StrAt(5).size());
  host.changes.clear();
  ASSERT_EQ(DecipherText(store, MakeCipherKey("k")), TCipherResult::Done);
  const int w1 = static_cast<int>(std::string(kCipherWarning1).size());
  const int w2 = static_cast<int>(std::string(kCipherWarning2).size());
  EXPECT_EQ(host.changes, (std::vector<store_test::TChange>{
                              {0, 1, -1, -w1}, {0, 1, -1, -w2}, {1, 1, -1, -e0}, {2, 1, -1, -e1}}));
}

TEST_F(CipherTest, FailuresLeaveTheTextUnchanged) {
  // Every enciphered byte a blank: 254 entries do not fit into an escape line.
  const TCipherKey key = MakeCipherKey("voll");
  std::string plain(254, ' ');
  const uint8_t k = LineKey(key, 1, plain.size());
  plain[0] = static_cast<char>(32 ^ k);
  for (size_t j = 1; j < plain.size(); ++j)
    plain[j] = static_cast<char>(32 ^ static_cast<uint8_t>(k + 32));
  TTextStore store;
  const std::vector<std::string> text = {"erste", plain, "dritte"};
  Fill(store, text);
  EXPECT_EQ(EncipherText(store, key), TCipherResult::KeyUnusable);
  EXPECT_EQ(Lines(store), text);
  EXPECT_FALSE(store.Modified);

  // 8190 lines would need 16382.
  TTextStore big;
  Fill(big, std::vector<std::string>(8190, "z"));
  EXPECT_EQ(EncipherText(big, key), TCipherResult::TooManyLines);
  EXPECT_EQ(big.Count(), 8190);
  TTextStore most;
  Fill(most, std::vector<std::string>(8189, "z"));
  EXPECT_EQ(EncipherText(most, key), TCipherResult::Done);
  EXPECT_EQ(most.Count(), MaxLines);

  // No memory for the new text.
  TTextStore small;
  Fill(small, std::vector<std::string>(300, "Eine Zeile Text"));
  LeaveFree(2000);
  const TCipherResult r = EncipherText(small, key);
  ConvSetBudget(size_t{65536} * 1024);
  EXPECT_EQ(r, TCipherResult::NoMemory);
  EXPECT_EQ(Lines(small), std::vector<std::string>(300, "Eine Zeile Text"));
}

}  // namespace
}  // namespace quill::transform_test

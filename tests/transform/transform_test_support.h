#pragma once
// Shared parts of the transformation tests on bare line stores: the store fixture, lines in and
// out, the words of a text (what no transformation may lose) and a memory budget that runs out
// after a given number of bytes.
#include <random>
#include <string>
#include <vector>

#include "../storage/store_test_support.h"
#include "editor/text_chars.h"
#include "platform/memory.h"
#include "storage/text_store.h"

namespace quill::transform_test {

using store_test::Fill;
using store_test::Lines;

class TransformStoreTest : public store_test::StoreFixture {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    BuildCaseTables(false);
  }
  // Leaves only `bytes` of conventional memory above the reserve.
  static void LeaveFree(size_t bytes) {
    const size_t used = ConvBudget() - MemAvail();
    ConvSetBudget(used + kMemoryReserve + bytes);
  }
};

// Every word of the lines in order (a word: a run of non-blanks).
inline std::vector<std::string> Words(const std::vector<std::string>& lines) {
  std::vector<std::string> words;
  for (const std::string& l : lines) {
    size_t i = 0;
    while (i < l.size()) {
      while (i < l.size() && l[i] == ' ') ++i;
      size_t e = i;
      while (e < l.size() && l[e] != ' ') ++e;
      if (e > i) words.push_back(l.substr(i, e - i));
      i = e;
    }
  }
  return words;
}

// Random words of letters (umlauts among them) and paragraphs separated by empty lines.
inline std::vector<std::string> RandomParagraphs(std::mt19937& rng, int lines, int maxWord = 12) {
  static const std::string letters =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ\x84\x94\x81\x8E\x99\x9A\xE1.,;-";
  std::uniform_int_distribution<int> wordLen(1, maxWord), lineWords(0, 14), pick(0, 99);
  std::uniform_int_distribution<size_t> letter(0, letters.size() - 1);
  std::vector<std::string> out;
  for (int l = 0; l < lines; ++l) {
    if (pick(rng) < 8) {
      out.emplace_back(pick(rng) < 50 ? "" : "   ");
      continue;
    }
    std::string s(static_cast<size_t>(pick(rng) < 20 ? pick(rng) % 6 : 0), ' ');
    const int n = lineWords(rng);
    for (int w = 0; w < n; ++w) {
      if (w) s.append(static_cast<size_t>(pick(rng) < 85 ? 1 : 1 + pick(rng) % 4), ' ');
      const int len = wordLen(rng);
      for (int c = 0; c < len; ++c) s += letters[letter(rng)];
    }
    out.push_back(s.substr(0, 254));
  }
  return out;
}

}  // namespace quill::transform_test

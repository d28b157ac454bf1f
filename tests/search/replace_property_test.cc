// Replace all against a plain left-to-right replacement of every occurrence, over many small
// generated texts: both directions give the same text and count, and the loop always ends.
#include <gtest/gtest.h>

#include <random>

#include "search_test_support.h"

namespace quill::search_test {
namespace {

// Generates random lines, a pattern and a replacement, works out the expected text and count with
// the naive PlainReplace, then runs RunReplaceLoop forward and backward and compares. Each
// direction gets a freshly filled store, since the loop rewrites the lines. The expectation is
// computed once per round and shared by both directions, so for the pattern "aa" in "aaa" the
// backward run too must replace the leftmost pair.
std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// Every non-overlapping occurrence, left to right, replaced.
std::string PlainReplace(const std::string& line, const std::string& pattern,
                         const std::string& with, bool matchCase, int& count) {
  const std::string l = matchCase ? line : Upper(line);
  const std::string p = matchCase ? pattern : Upper(pattern);
  std::string out;
  size_t i = 0;
  while (i < line.size()) {
    // The compare stops at the end of the line, so a pattern that would hang over it is unequal.
    // An empty pattern would match here without moving i, so callers must pass a non-empty one.
    if (l.compare(i, p.size(), p) == 0) {
      out += with;
      i += p.size();
      ++count;
    } else {
      out += line[i++];
    }
  }
  return out;
}

std::string RandomText(std::mt19937& rng, size_t maxLength) {
  static const char kAlphabet[] = "abAB-";
  // Both bounds are inclusive and sizeof counts the terminating zero: 6 - 2 = 4 is the index of
  // the last character.
  std::uniform_int_distribution<size_t> length(0, maxLength), pick(0, sizeof kAlphabet - 2);
  std::string s(length(rng), ' ');
  for (char& c : s) c = kAlphabet[pick(rng)];
  return s;
}

class ReplacePropertyTest : public SearchStoreTest {};

TEST_F(ReplacePropertyTest, SameAsAPlainReplacementInBothDirections) {
  std::mt19937 rng(4711);
  for (int round = 0; round < 300; ++round) {
    std::vector<std::string> lines(std::uniform_int_distribution<size_t>(1, 5)(rng));
    for (std::string& l : lines) l = RandomText(rng, 14);
    std::string pattern;
    while (pattern.empty()) pattern = RandomText(rng, 3);
    const std::string with = RandomText(rng, 4);
    // Even rounds ignore case, odd rounds match it.
    const bool matchCase = (round & 1) != 0;
    int expectedCount = 0;
    std::vector<std::string> expected;
    for (const std::string& l : lines)
      expected.push_back(PlainReplace(l, pattern, with, matchCase, expectedCount));
    for (uint16_t direction : {fdForward, fdBackward}) {
      TTextStore store;
      Fill(store, lines);
      ResetSearch();
      NewCommandStamp();
      S().FindText = pattern;
      S().ReplaceText = with;
      S().FindOptions = matchCase ? foMatchCase : 0;
      S().FindDirection = direction;
      SearchState().ReplaceAllMode = true;
      SearchState().LastOpFind = false;
      TFindPlace place;
      TScriptedHost answers;
      RunReplaceLoop(store, place, answers);
      const std::string what = "pattern '" + pattern + "' with '" + with + "' round " +
                               std::to_string(round) + " direction " + std::to_string(direction);
      EXPECT_EQ(Lines(store), expected) << what;
      EXPECT_EQ(SearchState().ReplacedCount, expectedCount) << what;
      EXPECT_EQ(SearchState().FoundCount, expectedCount) << what;
    }
  }
}

}  // namespace
}  // namespace quill::search_test

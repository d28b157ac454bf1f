/*
 * Holds the two tables that turn a byte into its upper or lower case form, and tells which bytes
 * separate words. The built-in tables are filled during static initialisation, and BuildCaseTables
 * can later replace both. A system capitalizer supplies only the upper-case table; the lower-case
 * one is then derived by reversing it.
 */
#include "editor/text_chars.h"

namespace quill {
namespace {

// Lower -> upper pairs of the accented letters beside a..z.
constexpr uint8_t kAccentPairs[][2] = {
    {0x81, 0x9A}, {0x82, 0x90}, {0x83, 0xB6}, {0x84, 0x8E}, {0x85, 0xB7}, {0x86, 0x8F},
    {0x87, 0x80}, {0x88, 0xD2}, {0x89, 0xD3}, {0x8A, 0xD4}, {0x8B, 0xD8}, {0x8C, 0xD7},
    {0x8D, 0xDE}, {0x91, 0x92}, {0x93, 0xE2}, {0x94, 0x99}, {0x95, 0xE3}, {0x96, 0xEA},
    {0x97, 0xEB}, {0x9B, 0x9D}, {0xA0, 0xB5}, {0xA1, 0xD6}, {0xA2, 0xE0}, {0xA3, 0xE9},
    {0xA4, 0xA5}, {0xC6, 0xC7}, {0xD0, 0xD1}, {0xE4, 0xE5}, {0xE7, 0xE8}, {0xEC, 0xED},
};

struct TDelimiterSet {
  bool set[256] = {};
  TDelimiterSet() {
    // The cast to unsigned keeps the index within 0 to 255 where char is signed; MapThrough needs
    // it for the same reason.
    for (char c : std::string_view(" \"!#$%&'()*+,-./:;<=>?[\\]^{}"))
      set[static_cast<uint8_t>(c)] = true;
  }
};

TCaseTable Identity() {
  TCaseTable t{};
  for (int i = 0; i < 256; ++i) t[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
  return t;
}

struct TInitialTables {
  TInitialTables(TCaseTable& up, TCaseTable& low) { BuiltInCaseTables(up, low); }
};

}  // namespace

// Both tables must stay defined above initialTables: initialisation runs from top to bottom, and a
// later Identity() would wipe out the built-in letters.
TCaseTable UpCaseTable = Identity();
TCaseTable LowCaseTable = Identity();
// The built-in tables are in force before start-up builds them.
static const TInitialTables initialTables(UpCaseTable, LowCaseTable);

void BuiltInCaseTables(TCaseTable& up, TCaseTable& low) {
  up = Identity();
  low = Identity();
  for (int c = 'a'; c <= 'z'; ++c) {
    up[static_cast<size_t>(c)] = static_cast<uint8_t>(c - 'a' + 'A');
    low[static_cast<size_t>(c - 'a' + 'A')] = static_cast<uint8_t>(c);
  }
  for (const auto& p : kAccentPairs) {
    up[p[0]] = p[1];
    low[p[1]] = p[0];
  }
  // These two go one way only: 0x98 goes up to Y, but Y goes down to y.
  up[0x98] = 'Y';  // y with diaeresis has no capital of its own
  up[0xD5] = 'I';  // dotless i
}

TCaseTable LowCaseFromUpCase(const TCaseTable& up) {
  TCaseTable low{};
  // Where several codes share a capital, the highest code wins.
  for (int j = 0; j < 256; ++j) {
    const uint8_t u = up[static_cast<size_t>(j)];
    if (u != j) low[u] = static_cast<uint8_t>(j);
  }
  // Zero marks an entry nothing was mapped to; such a code becomes its own lower case.
  for (int i = 0; i < 256; ++i)
    if (low[static_cast<size_t>(i)] == 0) low[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
  // Without this, a table that maps both y and 0x98 to Y would turn Y into 0x98.
  low['I'] = 'i';
  low['Y'] = 'y';
  return low;
}

void BuildCaseTables(bool useSystem, const TCapitalizer& capitalizer) {
  if (useSystem && capitalizer) {
    // The capitalizer works on a local copy, so one that fails halfway leaves no partial result in
    // the shared tables.
    TCaseTable up = Identity();
    if (capitalizer(up.data(), up.size())) {
      UpCaseTable = up;
      LowCaseTable = LowCaseFromUpCase(up);
      return;
    }
  }
  BuiltInCaseTables(UpCaseTable, LowCaseTable);
}

void MapThrough(const TCaseTable& table, std::string& s) {
  for (char& c : s) c = static_cast<char>(table[static_cast<uint8_t>(c)]);
}

bool IsWordDelimiter(uint8_t c) {
  static const TDelimiterSet delimiters;
  return delimiters.set[c];
}

}  // namespace quill

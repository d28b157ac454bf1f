#pragma once
// The character tables shared by editing, find, sort, case conversion and word-wise cursor
// movement: upper and lower case of every code page 437 character, and the word delimiters.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace quill {

using TCaseTable = std::array<uint8_t, 256>;

// Built-in tables at program start; BuildCaseTables replaces them.
extern TCaseTable UpCaseTable;
extern TCaseTable LowCaseTable;

// A capitalisation service of the system: upper-cases the 256 bytes in place; false when
// the service is not available.
using TCapitalizer = std::function<bool(uint8_t* bytes, size_t count)>;

// Fills both tables: from the capitalizer when useSystem is set and it works, otherwise the
// built-in tables.
void BuildCaseTables(bool useSystem, const TCapitalizer& capitalizer = nullptr);
// The built-in tables.
void BuiltInCaseTables(TCaseTable& up, TCaseTable& low);
// The lower-case table that belongs to an upper-case table (reverse mapping, I and Y
// pinned to i and y).
TCaseTable LowCaseFromUpCase(const TCaseTable& up);

inline uint8_t UpCase(uint8_t c) {
  return UpCaseTable[c];
}
inline uint8_t LowCase(uint8_t c) {
  return LowCaseTable[c];
}
// Maps every character of s through the table in place.
void MapThrough(const TCaseTable& table, std::string& s);

// The 28 word delimiters: blank, double quote and !#$%&'()*+,-./:;<=>?[\]^{}. Every other
// code (letters, digits, _ @ ` | ~, control codes, 127..255) belongs to words.
bool IsWordDelimiter(uint8_t c);

}  // namespace quill

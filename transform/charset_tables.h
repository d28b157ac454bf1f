#pragma once
// The two fixed tables between the Windows character set (ANSI) and the DOS character set:
// codes below 80h map to themselves (but for three DOS symbols that have an ANSI code of
// their own), the upper halves as the tables in charset_tables.cc hold them. Several codes
// map onto one, so a conversion cannot in general be undone.
#include <array>
#include <cstdint>
#include <string>

namespace quill {

using TCharsetTable = std::array<uint8_t, 256>;

const TCharsetTable& AnsiToAsciiTable();
const TCharsetTable& AsciiToAnsiTable();

// Replaces every byte of s through the table.
void ConvertThrough(const TCharsetTable& table, std::string& s);

}  // namespace quill

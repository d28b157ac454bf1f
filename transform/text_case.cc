#include "transform/text_case.h"

#include <algorithm>

namespace quill {
namespace {

// The accented letters that code page 437 has in both cases (small, capital).
constexpr uint8_t kAccentPairs437[][2] = {
    {0x81, 0x9A}, {0x82, 0x90}, {0x84, 0x8E}, {0x86, 0x8F},
    {0x87, 0x80}, {0x91, 0x92}, {0x94, 0x99}, {0xA4, 0xA5},
};

// The other case of c in code page 437, or c.
uint8_t OtherCase437(uint8_t c) {
  if (c >= 'a' && c <= 'z') return static_cast<uint8_t>(c - 'a' + 'A');
  if (c >= 'A' && c <= 'Z') return static_cast<uint8_t>(c - 'A' + 'a');
  for (const auto& p : kAccentPairs437) {
    if (c == p[0]) return p[1];
    if (c == p[1]) return p[0];
  }
  return c;
}

TCaseTable Limited(const TCaseTable& table) {
  TCaseTable t{};
  for (int i = 0; i < 256; ++i) {
    const uint8_t c = static_cast<uint8_t>(i);
    const uint8_t mapped = table[c];
    t[c] = mapped != c && mapped == OtherCase437(c) ? mapped : c;
  }
  return t;
}

}  // namespace

TCaseTable TextUpCaseTable() {
  return Limited(UpCaseTable);
}

TCaseTable TextLowCaseTable() {
  return Limited(LowCaseTable);
}

void ChangeCase(const TCaseTables& tables, std::string& s, size_t from, size_t to,
                TCaseChange change) {
  to = std::min(to, s.size());
  for (size_t i = from; i < to; ++i)
    s[i] = static_cast<char>(tables.Change(static_cast<uint8_t>(s[i]), change));
}

}  // namespace quill

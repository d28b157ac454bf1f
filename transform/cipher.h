#pragma once
// The cipher of whole texts with an 8-character key. It is a simple byte scrambling (each
// byte XORed with the key byte of its line and the enciphered byte before it), meant to keep
// a text from casual eyes, not strong encryption.
//
// An enciphered text is an ordinary text (docs/TRANSFORM.md): two warning lines, then for
// each plain line its cipher line and its escape line. Bytes that a text file cannot carry
// inside a line (tab, LF, CR, 26 and the blank, which saving would trim at a line end) are
// replaced in the cipher line by kCipherPlaceholder and listed in the escape line by position
// and substitute.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace quill {

class TTextStore;

inline constexpr const char* kCipherWarning1 =
    "VORSICHT: Jede Ver\x84nderung dieser Datei verursacht";
inline constexpr const char* kCipherWarning2 =
    "nicht behebbare Sch\x84"
    "den an den Originaldaten!";

// The escaped values, their substitutes (in the same order) and the placeholder. These values
// are part of the file format: changing them makes every enciphered file unreadable.
inline constexpr std::array<uint8_t, 5> kCipherEscaped = {9, 10, 13, 26, 32};
inline constexpr std::array<uint8_t, 5> kCipherSubstitutes = {0x02, 0x03, 0x04, 0x05, 0x06};
inline constexpr uint8_t kCipherPlaceholder = 0x01;

// The key as the schedule sees it: K[0] = 8 (the length), K[1..8] the characters, a shorter
// entry padded with blanks (a longer one cut to 8).
using TCipherKey = std::array<uint8_t, 9>;
TCipherKey MakeCipherKey(std::string_view typed);

// The key byte of line index (0-based) of length n.
uint8_t LineKey(const TCipherKey& key, int index, size_t n);

// One line: false when its escape line would pass 254 bytes (the text cannot be enciphered
// with this key).
bool EncipherLine(const TCipherKey& key, int index, std::string_view plain, std::string& cipher,
                  std::string& escape);
// The inverse; entries of the escape line that make no sense (a position past the line, a
// byte that is no substitute, a cut entry) are passed over.
std::string DecipherLine(const TCipherKey& key, int index, std::string_view cipher,
                         std::string_view escape);

enum class TCipherResult : uint8_t {
  Done,
  KeyUnusable,   // some escape line would pass 254 bytes; the text is unchanged
  NoMemory,      // the new text could not be built; the text is unchanged
  TooManyLines,  // the enciphered text would pass the most lines a text holds; unchanged
};

// Both build the new text beside the old one and put it in place only when it is complete.
// step is called once a line.
TCipherResult EncipherText(TTextStore& store, const TCipherKey& key,
                           const std::function<void()>& step = nullptr);
TCipherResult DecipherText(TTextStore& store, const TCipherKey& key,
                           const std::function<void()>& step = nullptr);

// True when the text begins with the two warning lines.
bool LooksEnciphered(TTextStore& store);

}  // namespace quill

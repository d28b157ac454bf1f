/*
 * Turns a key code into the German CP437 name shown for that key. KeyName tries its cases in a
 * fixed order: no key, Ctrl with a letter, the grey keys, the name table, a hex code, and last the
 * character itself. The order matters, because the later steps are more general and would give
 * poorer names for codes that an earlier step knows. The table and the helpers are constant and
 * keep no state, so the same code gives the same name each time.
 */
#include "common/key_name.h"

#include <cstdint>

namespace quill {
namespace {

// The high byte of a code is the scan code and the low byte the character. Enter is 1C0Dh, while
// Alt-A is 1E00h because it has no character.
struct TNamedKey {
  TKeyCode code;
  const char* name;  // with its trailing blank where it has one
};

// Where a code occurs twice, the first entry is the one found.
constexpr TNamedKey kNames[] = {
    // Alt letters.
    {0x1E00, "Alt-A "},
    {0x3000, "Alt-B "},
    {0x2E00, "Alt-C "},
    {0x2000, "Alt-D "},
    {0x1200, "Alt-E "},
    {0x2100, "Alt-F "},
    {0x2200, "Alt-G "},
    {0x2300, "Alt-H "},
    {0x1700, "Alt-I "},
    {0x2400, "Alt-J "},
    {0x2500, "Alt-K "},
    {0x2600, "Alt-L "},
    {0x3200, "Alt-M "},
    {0x3100, "Alt-N "},
    {0x1800, "Alt-O "},
    {0x1900, "Alt-P "},
    {0x1000, "Alt-Q "},
    {0x1300, "Alt-R "},
    {0x1F00, "Alt-S "},
    {0x1400, "Alt-T "},
    {0x1600, "Alt-U "},
    {0x2F00, "Alt-V "},
    {0x1100, "Alt-W "},
    {0x2D00, "Alt-X "},
    {0x1500, "Alt-Y "},
    {0x2C00, "Alt-Z "},
    // Alt digits.
    {0x7800, "Alt-1 "},
    {0x7900, "Alt-2 "},
    {0x7A00, "Alt-3 "},
    {0x7B00, "Alt-4 "},
    {0x7C00, "Alt-5 "},
    {0x7D00, "Alt-6 "},
    {0x7E00, "Alt-7 "},
    {0x7F00, "Alt-8 "},
    {0x8000, "Alt-9 "},
    {0x8100, "Alt-0 "},
    // Function keys.
    {0x3B00, "F1"},
    {0x3C00, "F2"},
    {0x3D00, "F3"},
    {0x3E00, "F4"},
    {0x3F00, "F5"},
    {0x4000, "F6"},
    {0x4100, "F7"},
    {0x4200, "F8"},
    {0x4300, "F9"},
    {0x4400, "F10"},
    {0x8500, "F11"},
    {0x8600, "F12"},
    {0x5400, "Shift-F1"},
    {0x5500, "Shift-F2"},
    {0x5600, "Shift-F3"},
    {0x5700, "Shift-F4"},
    {0x5800, "Shift-F5"},
    {0x5900, "Shift-F6"},
    {0x5A00, "Shift-F7"},
    {0x5B00, "Shift-F8"},
    {0x5C00, "Shift-F9"},
    {0x5D00, "Shift-F10"},
    {0x8700, "Shift-F11"},
    {0x8800, "Shift-F12"},
    {0x5E00, "Ctrl-F1 "},
    {0x5F00, "Ctrl-F2 "},
    {0x6000, "Ctrl-F3 "},
    {0x6100, "Ctrl-F4 "},
    {0x6200, "Ctrl-F5 "},
    {0x6300, "Ctrl-F6 "},
    {0x6400, "Ctrl-F7 "},
    {0x6500, "Ctrl-F8 "},
    {0x6600, "Ctrl-F9 "},
    {0x6700, "Ctrl-F10 "},
    {0x8900, "Ctrl-F11 "},
    {0x8A00, "Ctrl-F12 "},
    {0x6800, "Alt-F1 "},
    {0x6900, "Alt-F2 "},
    {0x6A00, "Alt-F3 "},
    {0x6B00, "Alt-F4 "},
    {0x6C00, "Alt-F5 "},
    {0x6D00, "Alt-F6 "},
    {0x6E00, "Alt-F7 "},
    {0x6F00, "Alt-F8 "},
    {0x7000, "Alt-F9 "},
    {0x7100, "Alt-F10 "},
    {0x8B00, "Alt-F11 "},
    {0x8C00, "Alt-F12 "},
    // Other keys.
    {0x011B, "Escape "},
    {0x0E08,
     "R\x81"
     "cktaste "},
    {0x0E7F, "Ctrl-Bksp "},
    {0x0F09, "Tabulator "},
    {0x0F00, "Shift-Tab "},
    {0x1C0D, "Enter "},
    {0x1C0A, "Ctrl-Enter "},
    {0x4700, "Home "},
    {0x4800, "Auf "},
    {0x4900, "PgUp "},
    {0x4B00, "Links "},
    {0x4C00, "5 (Block) "},
    {0x4D00, "Rechts "},
    {0x4F00, "End "},
    {0x5000, "Ab "},
    {0x5100, "PgDn "},
    {0x5200, "Insert"},
    {0x5300, "Delete"},
    {0x4A2D, "Grau-Minus "},
    {0x4E2B, "Grau-Plus "},
    {0x372A, "Grau-* "},
    {0xE02F, "Grau-/ "},
    {0xE00D, "Grau-Enter "},
    {0xE00A, "Ctrl-Grau-Enter "},
    {0xA600, "Alt-Grau-Enter "},
    {0x0200, "Alt-Leer "},
    {0x0100, "Alt-Escape "},
    {0x0800, "Alt-Bksp "},
    {0x0300, "Ctrl-2 "},
    {0x071E, "Ctrl-6 "},
    {0x0400, "Ctrl-Ins "},
    {0x0500, "Shift-Insert "},
    {0x0600, "Ctrl-Del "},
    {0x0700, "Shift-Delete"},
    {0x7200, "Ctrl-PrtScr "},
    {0x7300, "Ctrl-Links "},
    {0x7400, "Ctrl-Rechts "},
    {0x7500, "Ctrl-End "},
    {0x7600, "Ctrl-PgDn "},
    {0x7700, "Ctrl-Home "},
    {0x8400, "Ctrl-PgUp "},
    {0x8D00, "Ctrl-Auf "},
    {0x9100, "Ctrl-Ab "},
    {0x8F00, "Ctrl-5 (Block) "},
    {0x9000, "Ctrl-Plus "},
    {0x8E00, "Ctrl-Minus "},
    {0x9600, "Ctrl-* "},
    {0x9500, "Ctrl-/ "},
    {0x9400, "Ctrl-Tab "},
    {0x561C, "Ctrl-> "},
    {0x1B1D, "Ctrl-! "},
    {0x1A1B, "Ctrl-\x9A "},
    {0x9700, "Alt-Home "},
    {0x9800, "Alt-Auf "},
    {0x9900, "Alt-PgUp "},
    {0x9B00, "Alt-Links "},
    {0x9D00, "Alt-Rechts "},
    {0x9F00, "Alt-End "},
    {0xA000, "Alt-Ab "},
    {0xA100, "Alt-PgDn "},
    {0xA200, "Alt-Insert "},
    {0xA300, "Alt-Delete "},
    {0xA400, "Alt-/ "},
    {0xA500, "Alt-Tab "},
    {0x4E00, "Alt-Plus "},
    {0x4A00, "Alt-Minus "},
    {0x3700, "Alt-* "},
    {0x3500, "Alt- - "},
    {0x3500, "Alt-Minus "},
    {0x3300, "Alt-Komma "},
    {0x3400, "Alt-Punkt "},
    {0x1C00, "Alt-Enter "},
    {0x8300, "Alt-^ "},
    {0x2900, "Alt-\xF8 "},
    {0x1A00, "Alt-\x9A "},
    {0x2700, "Alt-\x99 "},
    {0x2800, "Alt-\x8E "},
    {0x1B00, "Alt-! "},
    {0x2B00, "Alt-\x9C "},
    {0x8200, "Alt-' "},
    // The numeric pad with Num Lock.
    {0x5230, "0 (Num Lock) "},
    {0x4F31, "1 (Num Lock) "},
    {0x5032, "2 (Num Lock) "},
    {0x5133, "3 (Num Lock) "},
    {0x4B34, "4 (Num Lock) "},
    {0x4C35, "5 (Num Lock) "},
    {0x4D36, "6 (Num Lock) "},
    {0x4737, "7 (Num Lock) "},
    {0x4838, "8 (Num Lock) "},
    {0x4939, "9 (Num Lock) "},
    {0x532E, ". (Num Lock) "},
    // This platform's own code for Alt-Backspace (the PC's is 0800h above).
    {0x0E00, "Alt-Bksp "},
};

// A linear search, as the table is grouped by kind of key and not sorted by code. It returns null
// for an unknown code, which KeyName takes as the sign to go on to its fallbacks.
const char* TableName(TKeyCode code) {
  for (const TNamedKey& k : kNames)
    if (k.code == code) return k.name;
  return nullptr;
}

// The three ranges hold 26 scan codes, the same ones that the Alt letters have in the table. They
// tell Ctrl letters from keys with the same character: Ctrl-M and Enter both carry 0Dh, but Enter
// has scan code 1Ch, which lies outside.
bool LetterRowScan(uint8_t scan) {
  return (scan >= 0x10 && scan <= 0x19) || (scan >= 0x1E && scan <= 0x26) ||
         (scan >= 0x2C && scan <= 0x32);
}

// Letters are named by their capital, so "a" and "A" give the same name. The umlauts need cases of
// their own, because their capitals have no fixed distance in CP437.
std::string CharacterName(uint8_t c) {
  if (c >= 'a' && c <= 'z') return std::string(1, static_cast<char>(c - 'a' + 'A'));
  switch (c) {
    case ' ': return "Leertaste ";
    case 0x94: return "\x99";  // ö
    case 0x84: return "\x8E";  // ä
    case 0x81: return "\x9A";  // ü
    default: return std::string(1, static_cast<char>(c));
  }
}

}  // namespace

std::string KeyName(TKeyCode code) {
  if (code == kbNoKey) return " ";
  uint8_t scan = ScanCode(code), ch = CharCode(code);
  // Characters 1 to 26 map to A to Z: 1E01h gives 'A' + 1 - 1, so "Ctrl-A ". Without this step
  // such a code would reach the end and be shown as a raw control character.
  if (LetterRowScan(scan) && ch >= 1 && ch <= 26)
    return std::string("Ctrl-") + static_cast<char>('A' + ch - 1) + " ";
  std::string prefix;
  // E0h in the character byte marks a grey key. Clearing it lets the plain entry match: 47E0h
  // becomes 4700h and is named "Grau-Home ". With ch at 0, a grey key without an entry goes to the
  // hex form and not to CharacterName.
  if (ch == 0xE0) {
    prefix = "Grau-";
    ch = 0;
    code = static_cast<TKeyCode>(scan << 8);
  }
  // The table comes before the character, so that 5230h is named "0 (Num Lock) " and not just "0"
  // like the digit in the main row.
  if (const char* name = TableName(code)) return prefix + name;
  // NOTE: a key without character that the table does not name would otherwise show as a
  // zero character; its code keeps it apart from every other key.
  if (ch == 0) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string hex = "Code ";
    // Takes the four hex digits from the highest down, leading zeros included: AB00h gives "Code
    // AB00h ". For a grey key this is the code with the character cleared, and the prefix tells
    // the two apart.
    for (int shift = 12; shift >= 0; shift -= 4) hex += kHex[(code >> shift) & 0xF];
    return prefix + hex + "h ";
  }
  // The prefix is empty by now, since the grey branch sets ch to 0 and so has returned above.
  return prefix + CharacterName(ch);
}

}  // namespace quill

// Display names of key codes: the table, the Ctrl letters, the grey block, characters.
#include "common/key_name.h"

#include <gtest/gtest.h>

#include "macros/macro_list.h"

namespace quill {
namespace {

TEST(KeyName, NamesOfKeys) {
  const struct {
    TKeyCode code;
    const char* name;
  } cases[] = {
      {0x0000, " "},
      {0x1E01, "Ctrl-A "},
      {0x2C1A, "Ctrl-Z "},
      {0x320D, "Ctrl-M "},  // Ctrl-M keeps its letter's scan code
      {0x1C0D, "Enter "},   // Enter has 0Dh too, but not a letter's scan code
      {0x0F09, "Tabulator "},
      {0x0E08,
       "R\x81"
       "cktaste "},
      {0x011B, "Escape "},
      {0x3B00, "F1"},
      {0x4400, "F10"},
      {0x8600, "F12"},
      {0x5700, "Shift-F4"},
      {0x6100, "Ctrl-F4 "},
      {0x8C00, "Alt-F12 "},
      {0x2D00, "Alt-X "},
      {0x8100, "Alt-0 "},
      {0x5200, "Insert"},
      {0x5300, "Delete"},
      {0x0700, "Shift-Delete"},
      {0x0500, "Shift-Insert "},
      {0x4B00, "Links "},
      {0x4BE0, "Grau-Links "},  // the grey block: E0h in the character byte
      {0x47E0, "Grau-Home "},
      {0xE02F, "Grau-/ "},
      {0xE00D, "Grau-Enter "},
      {0x4A2D, "Grau-Minus "},
      {0x3500, "Alt- - "},  // the first of two names
      {0x5230, "0 (Num Lock) "},
      {0x532E, ". (Num Lock) "},
      {0x1A1B, "Ctrl-\x9A "},
      {0x2800, "Alt-\x8E "},
      {0x1E61, "A"},  // letters upper-cased, no blank
      {0x1E41, "A"},
      {0x0B30, "0"},
      {0x3920, "Leertaste "},
      {0x2794, "\x99"},  // ö, ä, ü as capitals
      {0x2884, "\x8E"},
      {0x1A81, "\x9A"},
      {0x0C2D, "-"},
      {0x0415, "\x15"},  // § as itself
      {0x0E00, "Alt-Bksp "},
      {0x6F01, "\x01"},         // a character off the letter rows is itself
      {0xF000, "Code F000h "},  // a key without character the table does not know
  };
  for (const auto& c : cases) EXPECT_EQ(KeyName(c.code), c.name) << std::hex << c.code;
}

TEST(KeyName, MacroKeysStoreCapitals) {
  EXPECT_EQ(MacroKeyUpper(0x1E61), 0x1E41);
  EXPECT_EQ(MacroKeyUpper(0x2C7A), 0x2C5A);
  EXPECT_EQ(MacroKeyUpper(0x1E41), 0x1E41);
  EXPECT_EQ(MacroKeyUpper(0x2794), 0x2794);  // only a..z
  EXPECT_EQ(MacroKeyUpper(kbF4), kbF4);
}

}  // namespace
}  // namespace quill

/*
 * Checks how TranslateKey turns a key code and a shift state into the code the editor works with,
 * first from a table and then with the translation switched off.
 */
#include "app/keyboard.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

TEST(Keyboard, TranslationTable) {
  // Shift matters for the pad digits: 0x4737 becomes kbHome with it and stays 0x4737 without.
  struct Case {
    TKeyCode in;
    uint16_t shift;
    TKeyCode out;
  } cases[] = {
      {0x4737, kbLeftShift, kbHome},  // Shift + pad 7 acts as Home
      {0x4838, kbRightShift, kbUp},
      {0x4C35, kbLeftShift, 0x4C00},
      {0x5133, kbLeftShift, kbPgDn},
      {0x4737, 0, 0x4737},  // without Shift: the digit
      {0x4F31, kbCtrlShift, 0x4F31},
      {kbGrayEnter, 0, kbEnter},
      {0x48E0, 0, kbUp},
      {0x53E0, kbLeftShift, kbDel},
      {kbEnter, 0, kbEnter},
      {0x1E61, kbLeftShift, 0x1E61},  // letters untouched
      {kbHome, kbLeftShift, kbHome},
  };
  for (const auto& c : cases) EXPECT_EQ(TranslateKey(c.in, c.shift), c.out) << std::hex << c.in;
}

TEST(Keyboard, TranslationCanBeSwitchedOff) {
  SetKeyboardTranslation(false);
  EXPECT_EQ(TranslateKey(0x48E0, 0), 0x48E0);
  EXPECT_EQ(TranslateKey(kbGrayEnter, 0), kbGrayEnter);
  // The switch is global, so it goes back on for later tests.
  SetKeyboardTranslation(true);
  EXPECT_TRUE(KeyboardTranslation());
  EXPECT_EQ(TranslateKey(0x48E0, 0), kbUp);
}

}  // namespace
}  // namespace quill

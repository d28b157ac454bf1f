/*
 * Checks how MapEditorKey turns a pending prefix, a key and the shift state into one action: a
 * command, a further prefix, a typed character, a literal character or nothing. The tests hold no
 * state between calls; a prefix comes back in the action and goes in again as the first argument
 * with the next key. A key is looked up in the map of its prefix first, and one not bound there is
 * treated as if no prefix had been pressed. Two tables of cases cover the bindings, and the
 * remaining tests cover map sizes, repeated keys, the fallback, and the literal input after
 * Ctrl-P.
 */
#include "editor/key_maps.h"

#include <gtest/gtest.h>

#include <set>

#include "common/commands.h"

namespace quill {
namespace {

// One row of a table test: the three arguments of MapEditorKey and the command they must give.
// Rows are filled by position, so the order of the fields must stay as it is. Swapping shift and
// command would still compile, since both are uint16_t.
struct KeyCase {
  // The prefix already pending when the key arrives, not one that the key itself starts.
  TKeyPrefix prefix;
  TKeyCode key;
  // The shift state goes in beside the key code because some key codes alone do not settle the
  // command. kbIns with 0 is cmInsMode, while kbIns with kbShift is cmPaste.
  uint16_t shift;
  uint16_t command;
};

// Builds the expected action for a bound key. Prefix None and character 0 belong to it: once a
// command is found, no prefix stays pending and there is no character to type.
TKeyAction Cmd(uint16_t c) {
  return {TKeyActionKind::Command, c, TKeyPrefix::None, 0};
}

// Covers keys without a prefix, plus the Ctrl+Shift bindings that take precedence over them.
// kbCtrlShift alone stands for Ctrl without Shift, so Ctrl-Y with it is still cmDelLine, and only
// a left or right Shift bit added to it gives cmDelEnd. Ctrl-A has no Ctrl+Shift binding and stays
// cmWordLeft with both held. The CtrlK row for kbCtrlBack shows that this key is not taken for
// Ctrl-H, which after that prefix means cmHideBlock.
TEST(KeyMaps, MainMapCommands) {
  const KeyCase cases[] = {
      {TKeyPrefix::None, kbCtrlA, 0, cmWordLeft},
      {TKeyPrefix::None, kbCtrlC, 0, cmPageDown},
      {TKeyPrefix::None, kbCtrlD, 0, cmCursorRight},
      {TKeyPrefix::None, kbCtrlE, 0, cmLineUp},
      {TKeyPrefix::None, kbCtrlF, 0, cmWordRight},
      {TKeyPrefix::None, kbCtrlG, 0, cmDelChar},
      {TKeyPrefix::None, kbCtrlH, 0, cmBackSpace},
      {TKeyPrefix::None, kbBack, 0, cmBackSpace},
      // kitty's own Ctrl-Backspace acts as the 08h other terminals send; never types 7Fh.
      {TKeyPrefix::None, kbCtrlBack, kbCtrlShift, cmBackSpace},
      {TKeyPrefix::CtrlK, kbCtrlBack, kbCtrlShift, cmBackSpace},
      {TKeyPrefix::None, kbCtrlL, 0, cmSearchAgain},
      {TKeyPrefix::None, kbCtrlN, 0, cmInsertLine},
      {TKeyPrefix::None, kbCtrlR, 0, cmPageUp},
      {TKeyPrefix::None, kbCtrlS, 0, cmCursorLeft},
      {TKeyPrefix::None, kbCtrlT, 0, cmDelWord},
      {TKeyPrefix::None, kbCtrlV, 0, cmInsMode},
      {TKeyPrefix::None, kbCtrlM, 0, cmNextCount},
      {TKeyPrefix::None, kbEnter, 0, cmNewLine},
      {TKeyPrefix::None, kbGrayEnter, 0, cmNewLine},
      {TKeyPrefix::None, kbIns, 0, cmInsMode},
      {TKeyPrefix::None, kbCtrlW, 0, cmScrollUp},
      {TKeyPrefix::None, kbCtrlX, 0, cmLineDown},
      {TKeyPrefix::None, kbCtrlY, 0, cmDelLine},
      {TKeyPrefix::None, kbCtrlZ, 0, cmScrollDown},
      {TKeyPrefix::None, kbLeft, 0, cmCursorLeft},
      {TKeyPrefix::None, kbLeft, kbShift, cmCursorLeft},
      {TKeyPrefix::None, kbRight, 0, cmCursorRight},
      {TKeyPrefix::None, kbCtrlLeft, 0, cmWordLeft},
      {TKeyPrefix::None, kbCtrlRight, 0, cmWordRight},
      {TKeyPrefix::None, kbHome, 0, cmLineStart},
      {TKeyPrefix::None, kbEnd, 0, cmLineEnd},
      {TKeyPrefix::None, kbUp, 0, cmLineUp},
      {TKeyPrefix::None, kbDown, 0, cmLineDown},
      {TKeyPrefix::None, kbPgUp, 0, cmPageUp},
      {TKeyPrefix::None, kbPgDn, 0, cmPageDown},
      {TKeyPrefix::None, kbCtrlPgUp, 0, cmTextStart},
      {TKeyPrefix::None, kbCtrlPgDn, 0, cmTextEnd},
      {TKeyPrefix::None, kbDel, 0, cmDelChar},
      {TKeyPrefix::None, kbTab, 0, cmTabKey},
      {TKeyPrefix::None, kbCtrlI, 0, cmTabKey},
      {TKeyPrefix::None, kbCtrlHome, 0, cmWindowTop},
      {TKeyPrefix::None, kbCtrlEnd, 0, cmWindowBottom},
      {TKeyPrefix::None, kbShiftIns, 0, cmPaste},
      {TKeyPrefix::None, kbIns, kbShift, cmPaste},
      {TKeyPrefix::None, kbEsc, 0, cmCancel},
      {TKeyPrefix::None, kbCtrlEnter, 0, cmOpenAtCursor},
      {TKeyPrefix::None, kbAltBack, 0, cmRestoreCurLine},
      {TKeyPrefix::None, kbCtrlU, 0, cmDelWordPart},
      // Ctrl+Shift map, only for Ctrl with I, R, U, W, Y.
      {TKeyPrefix::None, kbCtrlR, kbCtrlShift | kbLeftShift, cmReadFile},
      {TKeyPrefix::None, kbCtrlW, kbCtrlShift | kbRightShift, cmWriteBlock},
      {TKeyPrefix::None, kbCtrlI, kbCtrlShift | kbLeftShift, cmIndentBlock},
      {TKeyPrefix::None, kbCtrlU, kbCtrlShift | kbLeftShift, cmOutdentBlock},
      {TKeyPrefix::None, kbCtrlY, kbCtrlShift | kbLeftShift, cmDelEnd},
      {TKeyPrefix::None, kbCtrlY, kbCtrlShift, cmDelLine},
      {TKeyPrefix::None, kbCtrlA, kbCtrlShift | kbLeftShift, cmWordLeft},
  };
  for (const KeyCase& c : cases) {
    // The rows share one assertion, so the trace is what tells which of them failed. std::hex
    // stays in force for the rest of the message, so the shift state is printed in hexadecimal
    // too.
    SCOPED_TRACE(testing::Message() << std::hex << c.key << " shift " << c.shift);
    EXPECT_EQ(MapEditorKey(c.prefix, c.key, c.shift), Cmd(c.command));
  }
}

// After a prefix, a letter gives the same command in lower case, in upper case or with Ctrl held:
// 'c', 'C' and Ctrl-C after Ctrl-Q all give cmTextEnd. The digit rows test both ends of a run of
// command numbers, so 1031 for '1' and 1039 for '9' fit a step of one per digit. The runs after
// Ctrl-K, 1041 to 1049, and after Ctrl-O, 1112 to 1120, have the same length.
TEST(KeyMaps, PrefixMapsTakeLettersInEveryForm) {
  const KeyCase cases[] = {
      {TKeyPrefix::CtrlQ, 'c', 0, cmTextEnd},
      {TKeyPrefix::CtrlQ, 'C', 0, cmTextEnd},
      {TKeyPrefix::CtrlQ, kbCtrlC, 0, cmTextEnd},
      {TKeyPrefix::CtrlQ, 'e', 0, cmWindowTop},
      {TKeyPrefix::CtrlQ, kbCtrlX, 0, cmWindowBottom},
      {TKeyPrefix::CtrlQ, 'l', 0, cmRestoreCurLine},
      {TKeyPrefix::CtrlQ, '<', 0, cmMatchBracket},
      {TKeyPrefix::CtrlQ, kbCtrlBackslash, 0, cmMatchBracket},
      {TKeyPrefix::CtrlQ, 'd', 0, cmLineEnd},
      {TKeyPrefix::CtrlQ, 'r', 0, cmTextStart},
      {TKeyPrefix::CtrlQ, 's', 0, cmLineStart},
      {TKeyPrefix::CtrlQ, 'y', 0, cmDelEnd},
      {TKeyPrefix::CtrlQ, 'p', 0, cmGotoMarker(0)},
      {TKeyPrefix::CtrlQ, '1', 0, 1031},
      {TKeyPrefix::CtrlQ, '9', 0, 1039},
      {TKeyPrefix::CtrlQ, 'f', 0, cmFind},
      {TKeyPrefix::CtrlQ, 'a', 0, cmReplace},
      {TKeyPrefix::CtrlQ, 'b', 0, cmGotoBlockBegin},
      {TKeyPrefix::CtrlQ, 'k', 0, cmGotoBlockEnd},
      {TKeyPrefix::CtrlQ, 'n', 0, cmGotoLinePrompt},
      {TKeyPrefix::CtrlQ, kbCtrlM, 0, cmInitCounter},
      {TKeyPrefix::CtrlQ, 'z', 0, 1088},
      {TKeyPrefix::CtrlQ, 'o', 0, 1089},
      {TKeyPrefix::CtrlQ, 'w', 0, cmShowError},
      {TKeyPrefix::CtrlQ, kbCtrlI, 0, cmShowCharCode},
      {TKeyPrefix::CtrlK, '1', 0, 1041},
      {TKeyPrefix::CtrlK, '9', 0, 1049},
      {TKeyPrefix::CtrlK, kbCtrlH, 0, cmHideBlock},
      {TKeyPrefix::CtrlK, 'b', 0, cmBlockBegin},
      {TKeyPrefix::CtrlK, 'K', 0, cmBlockEnd},
      {TKeyPrefix::CtrlK, 'l', 0, cmMarkLine},
      {TKeyPrefix::CtrlK, 't', 0, cmMarkWord},
      {TKeyPrefix::CtrlK, 'y', 0, cmDeleteBlock},
      {TKeyPrefix::CtrlK, 'c', 0, cmCopyToCursor},
      {TKeyPrefix::CtrlK, 'v', 0, cmMoveToCursor},
      {TKeyPrefix::CtrlK, 'i', 0, cmIndentBlock},
      {TKeyPrefix::CtrlK, 'u', 0, cmOutdentBlock},
      {TKeyPrefix::CtrlK, 'p', 0, cmPrintBlockInView},
      {TKeyPrefix::CtrlK, 'r', 0, cmReadFile},
      {TKeyPrefix::CtrlK, 'w', 0, cmWriteBlock},
      {TKeyPrefix::CtrlK, kbCtrlS, 0, cmSave},
      {TKeyPrefix::CtrlK, 'z', 0, cmCenterBlock},
      {TKeyPrefix::CtrlK, 'o', 0, cmJustifyText},
      {TKeyPrefix::CtrlK, 'n', 0, 1110},
      {TKeyPrefix::CtrlK, 'g', 0, cmUpperBlock},
      {TKeyPrefix::CtrlK, 'e', 0, cmLowerBlock},
      {TKeyPrefix::CtrlK, 'f', 0, cmToggleCaseBlock},
      {TKeyPrefix::CtrlK, 'm', 0, cmMacroJumpLine},
      {TKeyPrefix::CtrlK, kbCtrlJ, 0, cmMacroJumpColumn},
      {TKeyPrefix::CtrlK, 'd', 0, cmMacroWaitKey},
      {TKeyPrefix::CtrlK, 'q', 0, cmMacroJump},
      {TKeyPrefix::CtrlK, 'a', 0, cmSortBlock},
      {TKeyPrefix::CtrlK, 'x', 0, cmFormatText},
      {TKeyPrefix::CtrlO, 'i', 0, cmToggleIndent},
      {TKeyPrefix::CtrlO, 'u', 0, cmToggleIndent},
      {TKeyPrefix::CtrlO, 'b', 0, cmToggleOutdent},
      {TKeyPrefix::CtrlO, 't', 0, cmToggleAutoTab},
      {TKeyPrefix::CtrlO, kbCtrlC, 0, cmToggleCursorInText},
      {TKeyPrefix::CtrlO, 's', 0, cmStandardModes},
      {TKeyPrefix::CtrlO, 'w', 0, cmToggleWrap},
      {TKeyPrefix::CtrlO, '1', 0, 1112},
      {TKeyPrefix::CtrlO, '9', 0, 1120},
  };
  for (const KeyCase& c : cases) {
    // The prefix is cast to int because a scoped enum has no stream output of its own. It is
    // written before std::hex and therefore in decimal, the key after it in hexadecimal.
    SCOPED_TRACE(testing::Message() << "prefix " << int(c.prefix) << " key " << std::hex << c.key);
    EXPECT_EQ(MapEditorKey(c.prefix, c.key, c.shift), Cmd(c.command));
  }
}

// Counting each letter of a prefix map twice (letter and Ctrl form) gives the map sizes
// 49, 61 and 23; the main map has 45 entries and the Ctrl+Shift map 5.
TEST(KeyMaps, MapSizes) {
  // Weighs a letter as two keys and any other key as one. A map of 7 letters and 9 digits has 16
  // entries but counts as 7 * 2 + 9 = 23.
  auto expanded = [](std::span<const TKeyMapEntry> map) {
    int n = 0;
    for (const TKeyMapEntry& e : map) {
      const uint8_t c = CharCode(e.key);
      // Only capitals are recognised as letters, so this count relies on the prefix maps storing
      // their letters in upper case. A lower case entry would count once and make the total too
      // small.
      n += (c >= 'A' && c <= 'Z') ? 2 : 1;
    }
    return n;
  };
  // The main and Ctrl+Shift maps are measured by plain size, since their entries are not doubled.
  // Adding or removing a binding in any of the five maps means changing its number here.
  EXPECT_EQ(MainKeyMap().size(), 45u);
  EXPECT_EQ(expanded(CtrlQKeyMap()), 49);
  EXPECT_EQ(expanded(CtrlKKeyMap()), 61);
  EXPECT_EQ(expanded(CtrlOKeyMap()), 23);
  EXPECT_EQ(CtrlShiftKeyMap().size(), 5u);
}

// A second entry for the same key in one prefix map would give that key two competing commands.
// Keys are compared within a map only, as the same letter may well be bound after several
// prefixes.
TEST(KeyMaps, NoKeyTwiceInAMap) {
  for (auto map : {CtrlQKeyMap(), CtrlKKeyMap(), CtrlOKeyMap()}) {
    // The set starts empty for each map. insert returns false in second when the key is already
    // there, and the message then names that key in decimal.
    std::set<uint16_t> seen;
    for (const TKeyMapEntry& e : map) EXPECT_TRUE(seen.insert(e.key).second) << e.key;
  }
}

// The four prefix keys return an action that carries the new prefix instead of a command. The help
// context for the hint is looked up from the prefix, and None gives 0.
TEST(KeyMaps, PrefixKeys) {
  EXPECT_EQ(MapEditorKey(TKeyPrefix::None, kbCtrlQ, 0).prefix, TKeyPrefix::CtrlQ);
  EXPECT_EQ(MapEditorKey(TKeyPrefix::None, kbCtrlK, 0).prefix, TKeyPrefix::CtrlK);
  EXPECT_EQ(MapEditorKey(TKeyPrefix::None, kbCtrlO, 0).prefix, TKeyPrefix::CtrlO);
  EXPECT_EQ(MapEditorKey(TKeyPrefix::None, kbCtrlP, 0).prefix, TKeyPrefix::CtrlP);
  EXPECT_EQ(MapEditorKey(TKeyPrefix::None, kbCtrlP, 0).kind, TKeyActionKind::Prefix);
  EXPECT_EQ(PrefixHintContext(TKeyPrefix::CtrlP), 417);
  EXPECT_EQ(PrefixHintContext(TKeyPrefix::None), 0);
}

// These keys are easily merged, because Enter and Ctrl-M both carry the character 0Dh. They must
// be told apart by the whole key code, or Ctrl-M would break the line instead of giving
// cmNextCount. Ctrl-J has a binding after Ctrl-K but none here, so it does nothing.
TEST(KeyMaps, EnterCtrlMCtrlEnterAndCtrlJStayApart) {
  EXPECT_EQ(MapEditorKey(TKeyPrefix::None, kbEnter, 0).command, cmNewLine);
  EXPECT_EQ(MapEditorKey(TKeyPrefix::None, kbCtrlM, 0).command, cmNextCount);
  EXPECT_EQ(MapEditorKey(TKeyPrefix::None, kbCtrlEnter, 0).command, cmOpenAtCursor);
  EXPECT_EQ(MapEditorKey(TKeyPrefix::None, kbCtrlJ, 0).kind, TKeyActionKind::Nothing);
}

// A prefix does not swallow a key it has no binding for: the key is looked up again without the
// prefix.
TEST(KeyMaps, UnboundKeysActAsWithoutPrefix) {
  // A printable key is typed, in the main map and after a prefix that lacks it.
  EXPECT_EQ(MapEditorKey(TKeyPrefix::None, 'x', 0),
            (TKeyAction{TKeyActionKind::TypeChar, 0, TKeyPrefix::None, 'x'}));
  // The letter x suits this check after Ctrl-O only, since Ctrl-Q and Ctrl-K both bind it. The
  // expected action has prefix None, so Ctrl-O is used up by the failed lookup.
  EXPECT_EQ(MapEditorKey(TKeyPrefix::CtrlO, 'x', 0),
            (TKeyAction{TKeyActionKind::TypeChar, 0, TKeyPrefix::None, 'x'}));
  EXPECT_EQ(MapEditorKey(TKeyPrefix::CtrlQ, kbLeft, 0), Cmd(cmCursorLeft));
  // The fallback can itself start a prefix: Ctrl-O followed by Ctrl-Q leaves Ctrl-Q pending.
  EXPECT_EQ(MapEditorKey(TKeyPrefix::CtrlO, kbCtrlQ, 0).prefix, TKeyPrefix::CtrlQ);
  // Unbound keys without a printable character do nothing.
  EXPECT_EQ(MapEditorKey(TKeyPrefix::None, kbF12, 0).kind, TKeyActionKind::Nothing);
  EXPECT_EQ(MapEditorKey(TKeyPrefix::None, kbCtrlB, 0).kind, TKeyActionKind::Nothing);
  // Ctrl-M, Ctrl-I and Ctrl-H have meanings of their own after a prefix, for example cmInitCounter
  // for Ctrl-Q Ctrl-M. Enter, Tab and Backspace must not be matched to them by character code, so
  // they fall back to their main commands.
  EXPECT_EQ(MapEditorKey(TKeyPrefix::CtrlQ, kbEnter, 0), Cmd(cmNewLine));
  EXPECT_EQ(MapEditorKey(TKeyPrefix::CtrlQ, kbTab, 0), Cmd(cmTabKey));
  EXPECT_EQ(MapEditorKey(TKeyPrefix::CtrlQ, kbBack, 0), Cmd(cmBackSpace));
  // A character code 0x84 (ä) is typed.
  EXPECT_EQ(MapEditorKey(TKeyPrefix::None, 0x0084, 0).kind, TKeyActionKind::TypeChar);
}

// After Ctrl-P a key that has a character yields that character, even when the main map binds the
// key. Ctrl-A therefore gives 01h and not cmWordLeft. Letters come back in upper case, so 'a'
// gives 'A', while digits and codes such as 84h are unchanged.
TEST(KeyMaps, CtrlPTypesTheNextCharacterLiterally) {
  struct {
    TKeyCode key;
    uint8_t ch;
  } const cases[] = {{kbCtrlA, 0x01}, {'a', 'A'},      {'z', 'Z'},     {'5', '5'},
                     {kbEsc, 0x1B},   {kbEnter, 0x0D}, {0x0084, 0x84}, {kbCtrlM, 0x0D}};
  for (const auto& c : cases) {
    const TKeyAction a = MapEditorKey(TKeyPrefix::CtrlP, c.key, 0);
    EXPECT_EQ(a.kind, TKeyActionKind::Literal) << c.key;
    // A literal action names its command as well as its kind, so code that handles only commands
    // still finds cmInsertLiteral there.
    EXPECT_EQ(a.command, cmInsertLiteral);
    EXPECT_EQ(a.ch, c.ch) << c.key;
  }
  // A key without a character is not typed: it acts as without the prefix.
  EXPECT_EQ(MapEditorKey(TKeyPrefix::CtrlP, kbDown, 0), Cmd(cmLineDown));
}

}  // namespace
}  // namespace quill

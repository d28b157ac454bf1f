// Single controls: input line editing, buttons, static text, clusters with disabled items,
// history lists, sorted list boxes, message and input boxes.
#include <gtest/gtest.h>

#include "tests/textui/dialog_test_support.h"
#include "textui/button.h"
#include "textui/cluster.h"
#include "textui/history.h"
#include "textui/input_box.h"
#include "textui/input_line.h"
#include "textui/label.h"
#include "textui/list_box.h"
#include "textui/msg_box.h"
#include "textui/scroll_bar.h"
#include "textui/static_text.h"

namespace quill {
namespace {

using testing::THeadlessApp;

// A dialog at screen (10, 6) with one input line of 12 columns at (2, 2) and an OK button.
struct LineDialog {
  TDialog* dialog;
  // Points at a view inside the dialog, so it is read before the dialog is deleted.
  TInputLine* line;
};

// The line takes the typed keys from the start, and Enter reaches the default button, so a queued
// Enter ends the dialog with cmOK.
LineDialog MakeLineDialog(int maxLen) {
  auto* d = new TDialog(TRect(10, 5, 50, 15), "Eingabe");
  auto* line = new TInputLine(TRect(2, 2, 14, 3), maxLen);
  d->Insert(line);
  d->Insert(new TButton(TRect(20, 6, 30, 8), "O~K~", cmOK, bfDefault));
  return {d, line};
}

// Only queues the keys; they take effect once the dialog runs. The cast through uint8_t keeps
// characters above 0x7F from becoming negative and spreading into the high bits of the key code.
void Type(THeadlessApp<>& h, const std::string& s) {
  for (char c : s) h.Key(static_cast<TKeyCode>(static_cast<uint8_t>(c)));
}

// The keys are sent first, then the typed text, then Enter.
struct EditCase {
  const char* start;
  std::vector<std::pair<TKeyCode, uint16_t>> keys;
  const char* typed;
  const char* expect;
};

TEST(DialogInputLine, EditingKeys) {
  // The text is fully selected when the dialog opens, so typing at once replaces it, while a
  // cursor key first drops the selection. Ctrl+Left from the end of "Hallo Welt" stops at the
  // start of the word, offset 6, and so does Ctrl+Right from offset 0.
  const EditCase cases[] = {
      {"Hallo Welt", {{kbHome, 0}}, "X", "XHallo Welt"},  // Home ends the selection
      {"Hallo Welt", {{kbEnd, 0}, {kbBack, 0}}, "", "Hallo Wel"},
      {"Hallo Welt", {{kbHome, 0}, {kbDel, 0}}, "", "allo Welt"},
      {"Hallo Welt", {{kbCtrlY, 0}}, "neu", "neu"},
      {"Hallo Welt", {{kbEnd, 0}, {kbCtrlLeft, 0}}, "_", "Hallo _Welt"},
      {"Hallo Welt", {{kbHome, 0}, {kbCtrlRight, 0}}, "_", "Hallo _Welt"},
      {"Hallo Welt", {{kbHome, 0}, {kbRight, kbShift}, {kbRight, kbShift}}, "J", "Jllo Welt"},
      {"Hallo Welt", {{kbEnd, 0}, {kbLeft, kbShift}, {kbDel, 0}}, "", "Hallo Wel"},
      {"Hallo Welt", {{kbHome, 0}, {kbIns, 0}}, "Ja", "Jallo Welt"},  // overwrite
      {"abc", {}, "x", "x"},                                          // selected text replaced
      {"", {}, "123456789", "12345678"},                              // max length 8
  };
  for (const EditCase& c : cases) {
    THeadlessApp<> h;
    // The ten characters of "Hallo Welt" get a limit of 8 + 10 = 18, so inserting has room.
    // Shorter texts keep 8, which cuts the nine typed digits to eight.
    LineDialog d = MakeLineDialog(8 + (std::string(c.start).size() > 8 ? 10 : 0));
    d.line->SetText(c.start);
    for (auto [key, shift] : c.keys) h.Key(key, shift);
    Type(h, c.typed);
    h.Key(kbEnter);
    EXPECT_EQ(testing::RunModal(d.dialog), cmOK) << c.start;
    EXPECT_EQ(d.line->Text(), c.expect) << c.start << " + " << c.typed;
    delete d.dialog;
  }
}

TEST(DialogInputLine, ScrollsWithArrowsAtTheEnds) {
  THeadlessApp<> h;
  LineDialog d = MakeLineDialog(40);
  std::string row;
  Type(h, "abcdefghijklmnopqrstuvwxyz");
  // The line is at screen column 10 + 2 and row 5 + 1 + 2, twelve cells wide.
  h.Checkpoint([&] { row = h.Row(8).substr(12, 12); });
  h.Key(kbEsc);
  testing::RunModal(d.dialog);
  // The text scrolled: left arrow, the end of the text, the cursor after it.
  EXPECT_EQ(row, "\x11qrstuvwxyz ");
  delete d.dialog;
}

TEST(DialogInputLine, ClipboardHooksAndPaste) {
  THeadlessApp<> h;
  LineDialog d = MakeLineDialog(30);
  std::string copied;
  // The hooks are static and this one refers to a local variable, so both are reset before the
  // test returns.
  TInputLine::clipboardCopy = [&](const std::string& s) { copied = s; };
  TInputLine::clipboardPaste = [] { return std::string("Ablage\r\nzweite Zeile"); };
  d.line->SetText("Text");
  h.Key(kbCtrlIns);  // all selected: copies "Text"
  // End drops the selection, so the paste is added after "Text" instead of replacing it.
  h.Key(kbEnd);
  h.Key(kbShiftIns);  // first line of the clipboard only
  // Text pasted through the terminal enters the line as well, but the control character is left
  // out.
  h.display.PushPaste("!\x01");
  h.Key(kbEnter);
  testing::RunModal(d.dialog);
  EXPECT_EQ(copied, "Text");
  EXPECT_EQ(d.line->Text(), "TextAblage!");
  TInputLine::clipboardCopy = nullptr;
  TInputLine::clipboardPaste = nullptr;
  delete d.dialog;
}

TEST(DialogInputLine, MouseSelectsAndDoubleClickSelectsAll) {
  THeadlessApp<> h;
  LineDialog d = MakeLineDialog(30);
  d.line->SetText("Hallo Welt");
  // The line's text starts at screen column 10 + 2 + 1, row 5 + 1 + 2.
  h.Drag(13 + 6, 8, 13 + 10, 8);
  // The drag ran from offset 6 to offset 10 and selected "Welt"; the blank before it stays.
  h.Key(kbDel);
  h.Key(kbEnter);
  testing::RunModal(d.dialog);
  EXPECT_EQ(d.line->Text(), "Hallo ");
  delete d.dialog;
}

TEST(DialogButton, DisabledCommandCannotBePressed) {
  THeadlessApp<> h;
  // Disabled before the button is created, so the button starts out in the disabled state.
  TView::DisableCommand(200);
  auto* d = new TDialog(TRect(10, 5, 50, 15), "Kn\x94pfe");
  auto* off = new TButton(TRect(2, 2, 14, 4), "~S~perre", 200, bfNormal);
  d->Insert(off);
  d->Insert(new TButton(TRect(16, 2, 26, 4), "O~K~", cmOK, bfDefault));
  h.Key(kbAltS);  // nothing
  // The click is inside the button: the added 1 is the menu bar's row above the desktop.
  h.Click(10 + 2 + 3, 5 + 2 + 1);
  h.Key(kbEnter);  // the default button
  EXPECT_EQ(testing::RunModal(d), cmOK);
  EXPECT_TRUE(off->GetState(sfDisabled));
  // Command states are shared by all views and outlive the dialog, so the next tests need this one
  // enabled again.
  TView::EnableCommand(200);
  delete d;
}

TEST(DialogButton, BroadcastButtonAndFocusedButtonBecomesDefault) {
  THeadlessApp<> h;
  auto* d = new TDialog(TRect(10, 5, 50, 15), "Kn\x94pfe");
  auto* line = new TInputLine(TRect(2, 2, 20, 3), 10);
  d->Insert(line);
  auto* ok = new TButton(TRect(2, 5, 12, 7), "O~K~", cmOK, bfDefault);
  d->Insert(ok);
  auto* no = new TButton(TRect(14, 5, 24, 7), "~N~ein", cmNo, bfNormal);
  d->Insert(no);
  // The focus goes from the line to "OK" and then to "Nein".
  h.Key(kbTab);
  h.Key(kbTab);  // "Nein" has the focus and takes over the default
  h.Key(kbEnter);
  // Enter gives cmNo although "OK" was created with bfDefault.
  EXPECT_EQ(testing::RunModal(d), cmNo);
  delete d;
}

TEST(DialogStaticText, WrapsAtBlanksCentresAndBreaks) {
  // "eins zwei" is exactly 9 wide, so a line may fill the width completely; the blank at the break
  // is dropped.
  EXPECT_EQ(TStaticText::Layout("eins zwei drei", 9),
            (std::vector<std::string>{"eins zwei", "drei"}));
  // The leading \x03 asks for centring and is not shown: (11 - 5) / 2 = 3 blanks go in front and
  // none behind.
  EXPECT_EQ(TStaticText::Layout("\x03"
                                "mitte",
                                11),
            (std::vector<std::string>{"   mitte"}));
  EXPECT_EQ(TStaticText::Layout("a\nb", 10), (std::vector<std::string>{"a", "b"}));
  // A word wider than the line has no blank to break at, so it is split after every 4 characters.
  EXPECT_EQ(TStaticText::Layout("abcdefghij", 4), (std::vector<std::string>{"abcd", "efgh", "ij"}));
  EXPECT_EQ(TStaticText::Layout("a\n\nb", 10), (std::vector<std::string>{"a", "", "b"}));
}

TEST(DialogCluster, DisabledRadioItemIsSkippedAndRefused) {
  THeadlessApp<> h;
  auto* d = new TDialog(TRect(5, 3, 60, 18), "Umgebungsoptionen");
  auto* mode = new TRadioButtons(TRect(3, 3, 36, 5), {"80x~2~5 Zeilen", "80x~4~3/50 Zeilen"});
  // The first argument is a bit mask of items: 0x2 is the second one.
  mode->SetButtonState(0x2, false);
  d->Insert(mode);
  auto* opt = new TRadioButtons(TRect(3, 7, 36, 9), {"~G~eschwindigkeit", "Viele ~F~enster"});
  d->Insert(opt);
  d->Insert(new TButton(TRect(20, 11, 30, 13), "O~K~", cmOK, bfDefault));
  h.Key(kbDown);                  // the only usable item stays chosen
  h.Key('4');                     // hot letter of the disabled item: nothing
  h.Click(5 + 3 + 2, 4 + 3 + 1);  // mouse on the disabled item: nothing
  // Alt with the hot letter both moves the focus to the other cluster and chooses the item.
  h.Key(kbAltF);                  // the other cluster, "Viele Fenster"
  h.Key(kbEnter);
  EXPECT_EQ(testing::RunModal(d), cmOK);
  // Radio buttons hold the index of the chosen item, not a bit mask.
  EXPECT_EQ(mode->value, 0u);
  EXPECT_EQ(opt->value, 1u);
  delete d;
}

TEST(DialogCluster, ColumnsAndHotLettersOfCheckBoxes) {
  THeadlessApp<> h;
  auto* d = new TDialog(TRect(5, 3, 70, 12), "Spalten");
  // Two rows for four items give two columns, filled downwards: A and B, then C and D.
  auto* boxes = new TCheckBoxes(TRect(2, 2, 60, 4), {"~A~", "~B~", "~C~", "~D~"});
  d->Insert(boxes);
  std::string row;
  // The hot letter also toggles the box, so item 2 is already checked when the focus moves on.
  h.Key('c');
  h.Key(kbRight);  // no column right of item 2: the next item, 3
  h.Key(kbSpace);
  h.Checkpoint([&] { row = h.Row(4 + 2).substr(5 + 2, 20); });
  h.Key(kbEnter);
  testing::RunModal(d);
  // Check boxes hold one bit per item: items 2 and 3 give 0x4 and 0x8.
  EXPECT_EQ(boxes->value, 0x4u | 0x8u);
  // The first row holds items 0 and 2, so D is checked but not visible here.
  EXPECT_EQ(row, " [ ] A  [X] C       ");
  delete d;
}

TEST(DialogHistory, StoreKeepsNewestFirstAndDropsOldestWhenFull) {
  // A store of only 40 bytes fills up after a few entries.
  HistoryInit(40);
  HistoryAdd(101, "eins");
  HistoryAdd(102, "anders");
  HistoryAdd(101, "zwei");
  HistoryAdd(101, "eins");  // moves to the front
  // Adding "eins" again moved it instead of storing it twice, so there are two entries, not three.
  EXPECT_EQ(HistoryCount(101), 2);
  EXPECT_EQ(HistoryStr(101, 0), "eins");
  EXPECT_EQ(HistoryStr(101, 1), "zwei");
  // An index past the last entry gives an empty string.
  EXPECT_EQ(HistoryStr(101, 2), "");
  // These 27 characters do not fit beside the earlier records. Space is shared by all ids, so
  // adding to 105 can empty 102.
  HistoryAdd(105, "ein ziemlich langer Eintrag");
  EXPECT_EQ(HistoryCount(102), 0);  // the oldest records made room
  EXPECT_EQ(HistoryStr(105, 0), "ein ziemlich langer Eintrag");
  EXPECT_LE(HistoryUsed(), HistorySize() - 1);

  // The block and its used length belong together: restoring needs both.
  std::vector<uint8_t> saved = HistoryBlock();
  uint16_t used = HistoryUsed();
  // Emptying the store first shows that the entry really comes from the saved block.
  HistoryInit(40);
  EXPECT_TRUE(HistoryRestore(saved, used));
  EXPECT_EQ(HistoryStr(105, 0), "ein ziemlich langer Eintrag");
  // A damaged block leaves an empty history.
  saved[1] = 200;
  // The refusal also discards the entry restored just before, so no half-read records remain.
  EXPECT_FALSE(HistoryRestore(saved, used));
  EXPECT_EQ(HistoryCount(105), 0);
  EXPECT_EQ(HistoryCount(101), 0);
  // The store is global, so it goes back to its default size for later tests.
  HistoryInit();
}

TEST(DialogHistory, ArrowOpensListAndEnterTakesEntry) {
  HistoryInit();
  HistoryAdd(116, "*.PAS");
  HistoryAdd(116, "*.C");
  THeadlessApp<> h;
  auto* d = new TDialog(TRect(5, 3, 60, 18), "Maske");
  auto* line = new TInputLine(TRect(14, 5, 51, 6), 79);
  d->Insert(line);
  d->Insert(new THistory(TRect(51, 5, 54, 6), line, 116));
  d->Insert(new TButton(TRect(20, 10, 30, 12), "O~K~", cmOK, bfDefault));
  line->SetText("*.TXT");
  bool listShown = false;
  // The list now holds "*.TXT", "*.C", "*.PAS", newest first, and starts on "*.C", the entry after
  // the current text.
  h.Key(kbDown);  // opens the list; the current text became the newest entry
  h.Checkpoint([&] {
    for (int y = 0; y < 25; ++y)
      if (h.Row(y).find("*.PAS") != std::string::npos) listShown = true;
  });
  h.Key(kbDown);   // from "*.C" to "*.PAS"
  h.Key(kbEnter);  // taken into the line
  h.Key(kbEnter);  // OK
  EXPECT_EQ(testing::RunModal(d), cmOK);
  EXPECT_TRUE(listShown);
  EXPECT_EQ(line->Text(), "*.PAS");
  EXPECT_EQ(HistoryStr(116, 0), "*.PAS");
  // "*.TXT" was added on opening, and taking "*.PAS" only moved it to the front, so there are
  // three entries.
  EXPECT_EQ(HistoryCount(116), 3);
  delete d;
  HistoryInit();
}

TEST(DialogListBox, SortedListFindsTypedPrefix) {
  THeadlessApp<> h;
  auto* d = new TDialog(TRect(5, 3, 60, 20), "Liste");
  auto* bar = new TScrollBar(TRect(30, 2, 31, 10));
  d->Insert(bar);
  auto* list = new TSortedListBox(TRect(2, 2, 30, 10), 1, bar);
  d->Insert(list);
  // Given unsorted on purpose: the list sorts it without regard to case, and the byte \x8E comes
  // after all plain letters.
  list->NewList({"Zeta", "alpha",
                 "\x8E"
                 "rger",
                 "beta", "Bravo", "delta"});
  int afterB = -1, afterBr = -1;
  // Each key extends the search text: "b" finds beta at index 1, "br" finds Bravo at index 2.
  h.Key('b');
  h.Checkpoint([&] { afterB = list->focused; });
  h.Key('r');
  h.Checkpoint([&] { afterBr = list->focused; });
  h.Key('x');  // no entry: the focus stays
  h.Key(kbEsc);
  testing::RunModal(d);
  EXPECT_EQ(list->List(), (std::vector<std::string>{"alpha", "beta", "Bravo", "delta", "Zeta",
                                                    "\x8E"
                                                    "rger"}));
  EXPECT_EQ(afterB, 1);
  EXPECT_EQ(afterBr, 2);
  EXPECT_EQ(list->focused, 2);
  // The rejected "x" is not kept, so a further key would extend "br".
  EXPECT_EQ(list->SearchText(), "br");
  delete d;
}

TEST(DialogListBox, KeysAndMouseMoveTheFocus) {
  THeadlessApp<> h;
  auto* d = new TDialog(TRect(5, 3, 60, 20), "Liste");
  auto* bar = new TScrollBar(TRect(30, 2, 31, 6));
  d->Insert(bar);
  auto* list = new TListBox(TRect(2, 2, 30, 6), 1, bar);
  d->Insert(list);
  std::vector<std::string> items;
  for (int i = 0; i < 20; ++i) items.push_back("Eintrag " + std::to_string(i));
  list->NewList(items);
  int afterPgDn = -1, afterClick = -1;
  // The list has four rows, so a page moves the focus from item 0 to item 4.
  h.Key(kbPgDn);
  h.Checkpoint([&] { afterPgDn = list->focused; });
  h.Click(5 + 2 + 2, 4 + 2 + 1);  // second visible row: item 2 (the list shows 1..4)
  h.Checkpoint([&] { afterClick = list->focused; });
  h.Key(kbCtrlPgDn);
  h.Key(kbEsc);
  testing::RunModal(d);
  EXPECT_EQ(afterPgDn, 4);
  EXPECT_EQ(afterClick, 2);
  EXPECT_EQ(list->focused, 19);
  // The scroll bar follows the focused item, not the first visible one.
  EXPECT_EQ(bar->value, 19);
  delete d;
}

// The title and buttons are the texts expected on screen, buttons from left to right.
struct BoxCase {
  uint16_t flags;
  const char* title;
  std::vector<const char*> buttons;
  TKeyCode key;
  uint16_t result;
};

TEST(DialogMessageBox, TitlesButtonsAndResults) {
  // Esc gives cmCancel even in a box with only an OK button, and Enter takes the first button,
  // "Ja", where there are several.
  const BoxCase cases[] = {
      {mfWarning | mfOKButton, "Warnung", {"OK"}, kbEnter, cmOK},
      {mfError | mfOKButton, "Fehler", {"OK"}, kbEsc, cmCancel},
      {mfInformation | mfOKButton, "Information", {"OK"}, kbAltK, cmOK},
      {mfConfirmation | mfYesButton | mfNoButton, "Best\x84tigung", {"Ja", "Nein"}, kbAltN, cmNo},
      {mfConfirmation | mfYesNoCancel, "Best\x84tigung", {"Ja", "Nein", "Abbruch"}, kbEnter, cmYes},
      {mfConfirmation | mfOKCancel, "Best\x84tigung", {"OK", "Abbruch"}, 'j', cmCancel},
  };
  for (const BoxCase& c : cases) {
    THeadlessApp<> h;
    std::string titleRow, buttonRow, textRow;
    // Queued ahead of the key, so the rows are read while the box is still open.
    h.Checkpoint([&] {
      // 40 by 9, centred in the 80x23 desktop: screen rows 8..16, columns 20..59.
      titleRow = h.Row(8).substr(20, 40);
      textRow = h.Row(10).substr(20, 40);
      buttonRow = h.Row(14).substr(20, 40);
    });
    h.Key(c.key);
    if (c.key == 'j') h.Key(kbEsc);  // 'j' is no hot letter here
    uint16_t result = messageBox(
        "Datei existiert schon. \x9A"
        "berschreiben?",
        c.flags);
    // The plain "j" must leave the box open; the queued Esc then ends it with cmCancel.
    EXPECT_EQ(result, c.result) << c.title;
    EXPECT_NE(titleRow.find(c.title), std::string::npos) << titleRow;
    // The text area is 35 columns wide; the second sentence does not fit after the first and wraps
    // to the next row.
    EXPECT_EQ(textRow.substr(3, 35), "Datei existiert schon.             ") << textRow;
    size_t at = 0;
    for (const char* b : c.buttons) {
      // Searching on from the last hit also checks the order of the buttons.
      size_t pos = buttonRow.find(b, at);
      EXPECT_NE(pos, std::string::npos) << c.title << ": " << b << " in " << buttonRow;
      // After a miss the position stays, so the remaining buttons are still looked up and reported
      // properly.
      at = pos == std::string::npos ? at : pos;
    }
  }
}

TEST(DialogInputBox, ConfirmedTextIsTakenCancelledIsNot) {
  {
    THeadlessApp<> h;
    std::string text = "alt";
    // The old text is selected when the box opens, so typing replaces it.
    Type(h, "neu");
    h.Key(kbEnter);
    EXPECT_EQ(inputBox("Z\x84hlen", "~A~nfangswert:", text, 12), cmOK);
    EXPECT_EQ(text, "neu");
  }
  {
    THeadlessApp<> h;
    std::string text = "alt";
    Type(h, "neu");
    h.Key(kbEsc);
    EXPECT_EQ(inputBox("Z\x84hlen", "~A~nfangswert:", text, 12), cmCancel);
    // The caller's string is written only when the box is confirmed.
    EXPECT_EQ(text, "alt");
  }
}

}  // namespace
}  // namespace quill

namespace quill {
namespace {

// A list viewer read from a stream may have no rows; focusing must not divide by them.
TEST(DialogListBox, ViewWithoutRowsKeepsItsFocus) {
  for (int cols : {1, 2, 3}) {
    TListViewer v(TRect(0, 0, 20, 0), cols, nullptr, nullptr);
    // With ten items, 7 is a valid index, so the focus must arrive there and not be limited by the
    // range.
    v.SetRange(10);
    v.FocusItem(7);
    EXPECT_EQ(v.focused, 7);
    EXPECT_GE(v.topItem, 0);
  }
}

}  // namespace
}  // namespace quill

namespace quill {
namespace {

TEST(DialogCluster, MultiCheckBoxesCycleTheirStates) {
  testing::THeadlessApp<> h;
  auto* d = new TDialog(TRect(5, 3, 60, 12), "Zust\x84nde");
  // Each item has three states kept in two bits, and the state is the index into " +-": 0 blank, 1
  // plus, 2 minus.
  auto* boxes = new TMultiCheckBoxes(TRect(2, 2, 40, 4), {"~E~ins", "~Z~wei"}, 3, cfTwoBits, " +-");
  d->Insert(boxes);
  std::string row;
  h.Key(kbSpace);  // item 0: state 1
  h.Key(kbDown);
  h.Key(kbSpace);
  h.Key(kbSpace);  // item 1: state 2
  // The hot letter moves the focus back to item 0 and advances its state in one step.
  h.Key('e');
  h.Key('e');  // item 0: 1 -> 2 -> 0
  h.Key('e');  // item 0: 1
  h.Checkpoint([&] { row = h.Row(4 + 2).substr(5 + 2, 9); });
  h.Key(kbEsc);
  testing::RunModal(d);
  EXPECT_EQ(boxes->MultiMark(0), 1);
  EXPECT_EQ(boxes->MultiMark(1), 2);
  // Item 0 uses bits 0 and 1, item 1 bits 2 and 3: 1 + (2 << 2) = 9.
  EXPECT_EQ(boxes->value, 1u | (2u << 2));
  EXPECT_EQ(row, " [+] Eins");
  uint8_t rec[4];
  boxes->GetData(rec);
  // The record is four bytes with the lowest byte first, so the value 9 is in rec[0].
  EXPECT_EQ(rec[0], 0x09);
  EXPECT_EQ(boxes->DataSize(), 4u);
  delete d;
}

}  // namespace
}  // namespace quill

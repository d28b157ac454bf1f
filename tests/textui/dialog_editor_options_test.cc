// The editor options dialog built from the controls and driven by keys and the mouse.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/textui/dialog_test_support.h"
#include "textui/button.h"
#include "textui/cluster.h"
#include "textui/input_line.h"
#include "textui/label.h"
#include "textui/validator.h"

namespace quill {
namespace {

using testing::THeadlessApp;

// Builds a modal dialog whose controls mirror a 13-byte record, then drives it with scripted input
// and checks the resulting values, screen rows and focus. The controls are inserted in the order
// of the record's fields, which lets SetData and GetData move the record as plain bytes. Keys,
// clicks and checkpoints are queued on the headless app first; RunModal plays them in that order,
// and a checkpoint copies state into locals while the dialog is still open. The range validator is
// also checked by itself with a table of texts.
struct EditorOptionsRecord {
  uint8_t editorWord[2];
  // A length byte followed by up to two characters, without a terminator: "12" is stored as 2,
  // '1', '2'. The column fields work the same way with three characters.
  uint8_t tabSize[3];
  uint8_t startColumn[4];
  uint8_t endColumn[4];
};
// All members are bytes, so there is no padding and the size is the plain sum 2 + 3 + 4 + 4.
static_assert(sizeof(EditorOptionsRecord) == 13);

struct EditorOptionsDialog {
  TDialog* dialog;
  TCheckBoxes* boxes;
  TInputLine* tab;
  TInputLine* start;
  TInputLine* end;
  TButton* ok;
};

// Insertion order matters twice: it is the order of the data transfer and the order in which Tab
// and Shift+Tab visit the controls. The tests delete only the dialog, so they read the other
// pointers before that.
EditorOptionsDialog MakeEditorOptions() {
  EditorOptionsDialog e{};
  e.dialog = new TDialog(TRect(0, 0, 46, 20), "Optionen f\x81r Editorfenster");
  // The rectangle above therefore gives only the size. On an 80x23 desktop the origin becomes (80
  // - 46) / 2 = 17 and (23 - 20) / 2 = 1, and the menu bar adds one screen row.
  e.dialog->options |= ofCentered;
  e.dialog->helpCtx = 1235;
  // Tildes enclose the hot letter and are not drawn. Literals are split after an escape when the
  // next letter is a hex digit, as in "\x99" "ffnen"; otherwise the escape would swallow it.
  e.boxes = new TCheckBoxes(
      TRect(2, 2, 44, 12),
      {"~E~inf\x81gemodus beim \x99"
       "ffnen der Fenster",
       "Automatisches Ein~r~\x81"
       "cken",
       "Automatische ~T~abulatoren",
       "Automatisches ~A~usr\x81"
       "cken",
       "~C~ursor immer im Text", "~B~lockcursor bei Einf\x81gemodus",
       "Se~i~tenende andersfarbig darstellen", "Zei~l~enende andersfarbig darstellen",
       "~D~ateiende markieren", "Automatischer ~Z~eilenumbruch"});
  e.dialog->Insert(e.boxes);
  // The limit of 2 characters plus the length byte gives the 3 bytes of tabSize. A changed limit
  // here shifts every later field of the record.
  e.tab = new TInputLine(TRect(23, 13, 29, 14), 2, new TRangeValidator(2, 99));
  e.dialog->Insert(e.tab);
  // The link to e.tab makes Alt+G focus the input line. Labels add nothing to the transferred
  // data.
  e.dialog->Insert(new TLabel(TRect(2, 13, 22, 14), "Tabulator~g~r\x94sse  :", e.tab));
  e.start = new TInputLine(TRect(23, 15, 29, 16), 3, new TRangeValidator(1, 254));
  e.dialog->Insert(e.start);
  e.dialog->Insert(new TLabel(TRect(2, 15, 22, 16), "A~n~fangsspalte    :", e.start));
  e.end = new TInputLine(TRect(23, 17, 29, 18), 3, new TRangeValidator(2, 254));
  e.dialog->Insert(e.end);
  e.dialog->Insert(new TLabel(TRect(2, 17, 22, 18), "End~s~palte        :", e.end));
  e.dialog->Insert(new TButton(TRect(32, 13, 43, 15), "~H~ilfe", cmHelp, bfNormal));
  e.ok = new TButton(TRect(32, 15, 43, 17), "O~K~", cmOK, bfDefault);
  e.dialog->Insert(e.ok);
  e.dialog->Insert(new TButton(TRect(32, 17, 43, 19), "Abbruch", cmCancel, bfNormal));
  return e;
}

EditorOptionsRecord StartRecord() {
  EditorOptionsRecord r{};
  // The low byte comes first and bit n belongs to box n: 0x03 | 0x02 << 8 = 0x203, so boxes 0, 1
  // and 9 are checked.
  r.editorWord[0] = 0x03;  // insert mode, auto indent
  r.editorWord[1] = 0x02;  // bit 9: word wrap
  // The length byte stands in its own literal because "\x018" would be read as the single
  // character 0x18. Bytes past the copied ones stay zero from the initializer.
  std::memcpy(r.tabSize,
              "\x01"
              "8",
              2);
  std::memcpy(r.startColumn,
              "\x01"
              "1",
              2);
  std::memcpy(r.endColumn,
              "\x02"
              "78",
              3);
  return r;
}

// The dialog is centred in the 80x23 desktop below the menu bar: origin (17, 2) on screen.
constexpr int kX = 17, kY = 2;

TEST(DialogEditorOptions, RecordSizeAndTransferOrder) {
  THeadlessApp<> h;
  EditorOptionsDialog e = MakeEditorOptions();
  EXPECT_EQ(e.dialog->DataSize(), sizeof(EditorOptionsRecord));
  // Both records start zeroed because memcmp below also compares the unused bytes behind short
  // texts.
  EditorOptionsRecord in = StartRecord(), out{};
  e.dialog->SetData(&in);
  e.dialog->GetData(&out);
  EXPECT_EQ(std::memcmp(&in, &out, sizeof in), 0);
  EXPECT_EQ(e.boxes->value, 0x203u);
  EXPECT_EQ(e.end->Text(), "78");
  delete e.dialog;
}

TEST(DialogEditorOptions, DrawsControlsAtTheirPlaces) {
  THeadlessApp<> h;
  EditorOptionsDialog e = MakeEditorOptions();
  EditorOptionsRecord in = StartRecord();
  e.dialog->SetData(&in);
  std::string rows[20];
  // The rows must be copied while the dialog is open. The lambda writes to locals by reference, so
  // these have to outlive RunModal.
  h.Checkpoint([&] {
    for (int y = 0; y < 20; ++y) rows[y] = h.Row(kY + y).substr(kX, 46);
  });
  testing::RunModal(e.dialog);
  EXPECT_NE(rows[0].find("Optionen f\x81r Editorfenster"), std::string::npos) << rows[0];
  // The boxes start at dialog column 2 and are 42 wide; item n is drawn on dialog row 2 + n, so
  // row 11 below shows item 9.
  EXPECT_EQ(rows[2].substr(2, 42),
            " [X] Einf\x81gemodus beim \x99"
            "ffnen der Fenster ");
  EXPECT_EQ(rows[3].substr(2, 30),
            " [X] Automatisches Einr\x81"
            "cken  ");
  EXPECT_EQ(rows[4].substr(2, 12), " [ ] Automat");
  EXPECT_EQ(rows[11].substr(2, 36), " [X] Automatischer Zeilenumbruch    ");
  // 20 columns of label, one free column between the controls, then the 6 columns of the input
  // line, whose text starts one column in from its left edge.
  EXPECT_EQ(rows[13].substr(2, 27), " Tabulatorgr\x94sse  :   8    ");
  EXPECT_NE(rows[15].find("OK"), std::string::npos) << rows[15];
  delete e.dialog;
}

// Follows one refused and one accepted OK. The tab size 1 lies below the minimum of 2, so Enter
// brings up a message instead of ending the dialog, the focus returns to the offending line, and
// typing 12 there lets the next Enter through.
TEST(DialogEditorOptions, KeysToggleFocusAndRefuseOutOfRange) {
  THeadlessApp<> h;
  EditorOptionsDialog e = MakeEditorOptions();
  EditorOptionsRecord in = StartRecord();
  e.dialog->SetData(&in);
  std::string messageRow, focusedAfterMessage;
  h.Key(kbSpace);  // item 0 off
  h.Key(kbDown);
  h.Key(kbDown);
  h.Key(kbSpace);  // item 2 on
  h.Key('d');      // hot letter alone while the boxes have the focus: item 8 on
  h.Key(kbAltG);   // label of the tab size
  h.Key('1');      // replaces the selected "8"
  h.Key(kbTab);    // start column
  h.Key(kbTab);    // end column
  h.Key('9');      // the whole text was selected: "9"
  h.Key('x');      // refused by the range validator's filter
  h.Key(kbEnter);  // OK: the tab size 1 is out of range
  h.Checkpoint([&] {
    for (int y = 0; y < 25; ++y)
      if (h.Row(y).find("Wert nicht im Bereich 2 bis 99.") != std::string::npos)
        messageRow = h.Row(y);
  });
  h.Key(kbEnter);  // closes the message box
  h.Checkpoint([&] { focusedAfterMessage = e.tab->GetState(sfFocused) ? "tab" : "other"; });
  h.Key('1');
  h.Key('2');
  h.Key(kbEnter);
  uint16_t result = testing::RunModal(e.dialog);
  EXPECT_EQ(result, cmOK);
  EXPECT_FALSE(messageRow.empty()) << "no range message shown";
  EXPECT_EQ(focusedAfterMessage, "tab");
  EditorOptionsRecord out{};
  e.dialog->GetData(&out);
  // From 0x203, item 0 off gives 0x202, item 2 on gives 0x206 and item 8 on gives 0x306.
  EXPECT_EQ(out.editorWord[0] | (out.editorWord[1] << 8), 0x302 | 0x004);
  // The length byte has to bound the string, since the field has no terminator.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out.tabSize + 1), out.tabSize[0]), "12");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out.startColumn + 1), out.startColumn[0]), "1");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out.endColumn + 1), out.endColumn[0]), "9");
  delete e.dialog;
}

// The focus starts on the boxes, the first control inserted, and wraps backwards. Labels are no
// stops, so five steps reach the start column.
TEST(DialogEditorOptions, EscCancelsAndShiftTabGoesBack) {
  THeadlessApp<> h;
  EditorOptionsDialog e = MakeEditorOptions();
  bool startFocused = false;
  h.Key(kbShiftTab);  // from the boxes back to the last control, "Abbruch"
  h.Key(kbShiftTab);  // OK
  h.Key(kbShiftTab);  // Hilfe
  h.Key(kbShiftTab);  // end column
  h.Key(kbShiftTab);  // start column
  h.Checkpoint([&] { startFocused = e.start->GetState(sfFocused); });
  h.Key(kbEsc);
  EXPECT_EQ(testing::RunModal(e.dialog), cmCancel);
  EXPECT_TRUE(startFocused);
  delete e.dialog;
}

TEST(DialogEditorOptions, MouseTogglesBoxesAndPressesButtons) {
  THeadlessApp<> h;
  EditorOptionsDialog e = MakeEditorOptions();
  EditorOptionsRecord in = StartRecord();
  e.dialog->SetData(&in);
  // Item 4 "Cursor immer im Text" sits on dialog row 2 + 4.
  h.Click(kX + 2 + 3, kY + 2 + 4);
  h.Click(kX + 2 + 3, kY + 2 + 1);  // item 1 off
  h.Click(kX + 32 + 4, kY + 15);    // OK
  EXPECT_EQ(testing::RunModal(e.dialog), cmOK);
  // Each click flips one bit: 0x203 with item 4 set and item 1 cleared is 0x211.
  EXPECT_EQ(e.boxes->value, 0x203u ^ 0x10u ^ 0x02u);
  delete e.dialog;
}

TEST(DialogRangeValidator, RefusesOneHundredForTwoToNinetyNine) {
  THeadlessApp<> h;
  auto* d = new TDialog(TRect(10, 5, 50, 15), "Test");
  // The limit of 3 lets "100" be typed in full, so the refusal comes from the range check and not
  // from the length of the line.
  auto* line = new TInputLine(TRect(2, 2, 10, 3), 3, new TRangeValidator(2, 99));
  d->Insert(line);
  d->Insert(new TButton(TRect(2, 5, 12, 7), "O~K~", cmOK, bfDefault));
  std::string shown;
  for (char c : std::string("100")) h.Key(static_cast<TKeyCode>(c));
  h.Key(kbEnter);
  h.Checkpoint([&] {
    for (int y = 0; y < 25; ++y)
      if (h.Row(y).find("Wert nicht im Bereich 2 bis 99.") != std::string::npos) shown = h.Row(y);
  });
  h.Key(kbEnter);  // message box away
  h.Key('9');      // the refused text was selected: replaced
  h.Key('9');
  h.Key(kbEnter);
  EXPECT_EQ(testing::RunModal(d), cmOK);
  EXPECT_FALSE(shown.empty());
  EXPECT_EQ(line->Text(), "99");
  delete d;
}

struct RangeCase {
  int32_t min, max;
  const char* text;
  bool valid;
};

// Surrounding blanks and leading zeros are accepted, so "0254" counts as 254. Empty text, a
// trailing minus and a number too large for 32 bits are refused.
TEST(DialogRangeValidator, Table) {
  const RangeCase cases[] = {
      {2, 99, "2", true},     {2, 99, "99", true},
      {2, 99, "1", false},    {2, 99, "100", false},
      {2, 99, "", false},     {2, 99, " 5 ", true},
      {-5, 5, "-5", true},    {-5, 5, "-6", false},
      {1, 254, "0254", true}, {1, 254, "9999999999999", false},
      {2, 99, "5-", false},
  };
  for (const RangeCase& c : cases) {
    TRangeValidator v(c.min, c.max);
    EXPECT_EQ(v.IsValid(c.text), c.valid) << c.min << ".." << c.max << " '" << c.text << "'";
  }
  // The filter used while typing refuses a minus when the range has no negative numbers; with -10
  // to 10 it still refuses one after a digit.
  TRangeValidator v(0, 10);
  std::string minus = "-1";
  EXPECT_FALSE(v.IsValidInput(minus, false));
  TRangeValidator w(-10, 10);
  std::string late = "1-";
  EXPECT_FALSE(w.IsValidInput(late, false));
}

}  // namespace
}  // namespace quill

namespace quill {
namespace {

// Compares the colour of one cell of the label, a letter that is not the hot one, before and after
// Alt+G moves the focus to its line.
TEST(DialogEditorOptions, LabelLightsWhileItsLineHasTheFocus) {
  testing::THeadlessApp<> h;
  EditorOptionsDialog e = MakeEditorOptions();
  uint8_t before = 0, during = 0;
  // "Tabulatorgrösse" label text starts at dialog column 3, row 13.
  h.Checkpoint([&] { before = h.Attr(kX + 3, kY + 13); });
  h.Key(kbAltG);
  h.Checkpoint([&] { during = h.Attr(kX + 3, kY + 13); });
  h.Key(kbEsc);
  testing::RunModal(e.dialog);
  EXPECT_NE(before, during);
  delete e.dialog;
}

// The same dialog object runs twice. The second run gets no key that moves the focus, so the start
// column can only have it from the first run.
TEST(DialogEditorOptions, RunAgainKeepsTheFocus) {
  testing::THeadlessApp<> h;
  EditorOptionsDialog e = MakeEditorOptions();
  h.Key(kbAltN);  // start column
  h.Key(kbEsc);
  testing::RunModal(e.dialog);
  bool stillThere = false;
  h.Checkpoint([&] { stillThere = e.start->GetState(sfFocused); });
  h.Key(kbEsc);
  testing::RunModal(e.dialog);
  EXPECT_TRUE(stillThere);
  delete e.dialog;
}

TEST(DialogModeless, EscClosesADialogOnTheDesktop) {
  testing::THeadlessApp<> h;
  auto* d = new TDialog(TRect(10, 5, 40, 12), "Suchen");
  TProgram::deskTop->Insert(d);
  // Counted after the insertion, so closing the dialog must lower it by one. After Run only the
  // desktop is read, not d.
  int before = TProgram::deskTop->Count();
  h.Key(kbEsc);
  h.Run();
  EXPECT_EQ(TProgram::deskTop->Count(), before - 1);
}

}  // namespace
}  // namespace quill

// The option dialogs driven through the real event loop: keys in, options and screen out.
#include "app/options_dialogs.h"

#include <gtest/gtest.h>

#include "tests/support/headless_app.h"
#include "textui/button.h"
#include "textui/cluster.h"
#include "textui/desktop.h"
#include "textui/input_line.h"

namespace quill {
namespace {

using testing::THeadlessApp;

// Records what the dialogs ask for; calls not overridden here run the bodies in TOptionsHost.
class TDialogHost : public TOptionsHost {
 public:
  std::vector<std::string> errors;
  bool canShowLarge = true, mono = false, large = false;
  int redraws = 0, writeBackSets = 0;
  void ShowError(std::string_view t) override { errors.emplace_back(t); }
  bool CanShowLargeScreen() const override { return canShowLarge; }
  bool IsMonochrome() const override { return mono; }
  // Stores the request as it comes, without looking at canShowLarge, so large tells what the
  // dialog code asked for.
  void SetLargeScreen(bool l) override { large = l; }
  void Redraw() override { ++redraws; }
  void SetAllWriteBackFlags() override { ++writeBackSets; }
  void OptionsChanged(const TOptions&) override { ++optionsChanged; }
  int optionsChanged = 0;
};

// The editor dialog is centred in the 80x23 desktop: origin (17, 2) on the screen; the
// environment dialog at (2, 2).
constexpr int kEdX = 17, kEdY = 2, kEnvX = 2, kEnvY = 2;

// Cuts a rectangle out of the screen, so the checks can use rows and columns counted from the
// dialog's corner. x must lie within the row, since substr throws beyond its end.
std::vector<std::string> Capture(THeadlessApp<>& h, int x, int y, int w, int rows) {
  std::vector<std::string> out;
  for (int r = 0; r < rows; ++r) out.push_back(h.Row(y + r).substr(x, w));
  return out;
}

TEST(EditorOptionsDialog, RecordAndLayout) {
  THeadlessApp<> h;
  TDialog* d = MakeEditorOptionsDialog();
  EXPECT_EQ(d->DataSize(), kEditorOptionsRecordSize);
  // The size fixes the screen origin used for capturing: (80 - 46) / 2 = 17 columns, and (23 - 20)
  // / 2 = 1 row, plus the row above the desktop, gives 2. Changing the size moves kEdX or kEdY.
  EXPECT_EQ(d->size.x, 46);
  EXPECT_EQ(d->size.y, 20);
  EXPECT_EQ(d->helpCtx, 1235);
  uint8_t bytes[kEditorOptionsRecordSize];
  // 0x0203 has bits 0, 1 and 9 set, which are the first, second and tenth boxes. With the first
  // box in row 2, those are rows 2, 3 and 11; row 4 shows a box that is off.
  PackEditorOptionsRecord({0x0203, "8", "1", "75"}, bytes);
  d->SetData(bytes);
  std::vector<std::string> rows;
  // The capture is registered first because ExecView holds control while the dialog is open; the
  // rows are stored and compared after it returns.
  h.Checkpoint([&] { rows = Capture(h, kEdX, kEdY, 46, 20); });
  TProgram::deskTop->ExecView(d);
  // Stops here if the checkpoint did not run, since the row indexes below would then be out of
  // range.
  ASSERT_EQ(rows.size(), 20u);
  EXPECT_NE(rows[0].find(" Optionen f\x81r Editorfenster "), std::string::npos) << rows[0];
  EXPECT_EQ(rows[2].substr(2, 42),
            " [X] Einf\x81gemodus beim \x99"
            "ffnen der Fenster ");
  EXPECT_EQ(rows[3].substr(2, 30),
            " [X] Automatisches Einr\x81"
            "cken  ");
  EXPECT_EQ(rows[4].substr(2, 32), " [ ] Automatische Tabulatoren   ");
  EXPECT_EQ(rows[11].substr(2, 36), " [X] Automatischer Zeilenumbruch    ");
  EXPECT_EQ(rows[13].substr(2, 21), " Tabulatorgr\x94sse  :  ");
  EXPECT_NE(rows[13].find(" 8 "), std::string::npos);
  EXPECT_NE(rows[15].find("Anfangsspalte"), std::string::npos);
  EXPECT_NE(rows[17].find("Endspalte"), std::string::npos);
  EXPECT_NE(rows[17].find("75"), std::string::npos);
  EXPECT_NE(rows[13].find("Hilfe"), std::string::npos);
  EXPECT_NE(rows[15].find("OK"), std::string::npos);
  EXPECT_NE(rows[17].find("Abbruch"), std::string::npos);
  // The test still owns the dialog after ExecView and must delete it.
  delete d;
}

TEST(EditorOptionsDialog, HelpContexts) {
  THeadlessApp<> h;
  TDialog* d = MakeEditorOptionsDialog();
  std::vector<uint16_t> inputs, buttons;
  // Walks the controls in their own order, so the two lists also fix the order of the input lines
  // and buttons, not just their help contexts.
  for (TView* v : d->Controls()) {
    if (auto* c = dynamic_cast<TCheckBoxes*>(v)) {
      EXPECT_EQ(c->itemHelpCtx,
                (std::vector<uint16_t>{313, 314, 315, 316, 317, 318, 319, 320, 321, 322}));
    } else if (dynamic_cast<TInputLine*>(v)) {
      inputs.push_back(v->helpCtx);
    } else if (dynamic_cast<TButton*>(v)) {
      buttons.push_back(v->helpCtx);
    }
  }
  EXPECT_EQ(inputs, (std::vector<uint16_t>{200, 203, 204}));
  ASSERT_EQ(buttons.size(), 3u);
  EXPECT_EQ(buttons[2], 152) << "Abbruch";
  delete d;
}

TEST(EditorOptionsDialog, OkTakesTheBitsAndNumbers) {
  THeadlessApp<> h;
  TDialogHost host;
  TOptions o = BuiltInOptions();
  // The keys are queued before the dialog exists and are read once RunEditorOptions runs it. The
  // cursor starts on the first box, so nine steps down reach the tenth, word wrap.
  h.Key(kbSpace);  // insert mode off
  for (int i = 0; i < 9; ++i) h.Key(kbDown);
  h.Key(kbSpace);  // word wrap on
  // The Alt keys jump to the number fields, where typing replaces the old content: '4' turns the
  // built-in 8 into 4, not 84.
  h.Key(kbAltG);
  h.Key('4');
  h.Key(kbAltN);
  h.Key('5');
  h.Key(kbAltS);
  h.Key('6');
  h.Key('0');
  h.Key(kbEnter);
  EXPECT_TRUE(RunEditorOptions(o, host));
  // The expected word is derived from the built-in one, so any other bit changed on the way
  // through the dialog fails the check.
  EXPECT_EQ(o.EditorWord, (kBuiltInEditorWord & ~edInsertMode) | edWordWrap);
  EXPECT_FALSE(o.Editor.InsertMode);
  EXPECT_TRUE(o.Editor.WordWrap);
  EXPECT_EQ(o.TabSize, 4);
  EXPECT_EQ(o.StartColumn, 5);
  EXPECT_EQ(o.EndColumn, 60);
  EXPECT_TRUE(host.errors.empty());
  EXPECT_EQ(host.redraws, 1);
  EXPECT_EQ(host.optionsChanged, 1);
}

TEST(EditorOptionsDialog, StartColumnMustBeBelowTheEndColumn) {
  THeadlessApp<> h;
  TDialogHost host;
  TOptions o = BuiltInOptions();
  std::string startShownAgain;
  h.Key(kbAltN);
  h.Key('8');
  h.Key('0');  // 80 >= 75
  h.Key(kbEnter);
  // The dialog runs again with what was typed.
  h.Checkpoint([&] { startShownAgain = h.Row(kEdY + 15).substr(kEdX + 23, 6); });
  // Only the end column is corrected in the second round. The start column of 80 is what was typed
  // in the first, and 80 < 90 now passes.
  h.Key(kbAltS);
  h.Key('9');
  h.Key('0');
  h.Key(kbEnter);
  EXPECT_TRUE(RunEditorOptions(o, host));
  EXPECT_EQ(host.errors,
            std::vector<std::string>{"Die Anfangsspalte muss kleiner als die Endspalte sein!"});
  EXPECT_NE(startShownAgain.find("80"), std::string::npos) << startShownAgain;
  EXPECT_EQ(o.StartColumn, 80);
  EXPECT_EQ(o.EndColumn, 90);
}

TEST(EditorOptionsDialog, CancelKeepsTheOptionsEvenWhenTheyFailTheCheck) {
  THeadlessApp<> h;
  TDialogHost host;
  TOptions o = BuiltInOptions();
  // 200 and 100 would fail the column check, so the absence of an error shows that Esc leaves
  // without checking and the user is not trapped in the dialog.
  o.StartColumn = 200;  // as a file may hold them
  o.EndColumn = 100;
  h.Key(kbSpace);
  h.Key(kbEsc);
  EXPECT_FALSE(RunEditorOptions(o, host));
  EXPECT_TRUE(host.errors.empty());
  EXPECT_EQ(o.EditorWord, kBuiltInEditorWord);
  EXPECT_EQ(o.StartColumn, 200);
  EXPECT_EQ(o.EndColumn, 100);
}

// One check box of the environment dialog toggled through keys: which bits it changes.
struct EnvBoxCase {
  const char* what;
  int tabs;   // Tab presses from the first control to the cluster
  int downs;  // items down inside it
  uint16_t bit;
};

TEST(EnvironmentDialog, EachBoxSetsItsOwnBit) {
  // The Tab counts follow the control order: screen mode, saving, safety, minutes, files, memory.
  // Three Tabs would land on the minutes field, which has no box, so 3 does not occur.
  const EnvBoxCase cases[] = {
      {"80x43/50", 0, 1, eoLargeScreen},
      {"Optionen sichern", 1, 0, eoSaveOptions},
      {"Oberfl\x84"
       "che sichern",
       1, 1, eoSaveDesktop},
      {"Makros sichern", 1, 2, eoSaveMacros},
      {"Zeichens\x84tze sichern", 1, 3, eoSaveFonts},
      {"Ver\x84nderte Dateien", 1, 4, eoSaveFilesBeforeRun},
      {"Sicherheitskopie", 2, 0, eoBackup},
      {"Alle Minuten", 2, 1, eoAutoSave},
      {"Nachfragen beim Sichern", 2, 2, eoAskAutoSave},
      {"Dateiendezeichen", 4, 0, eoEofChar},
      {"UNIX-Zeilenenden", 4, 1, eoUnixLineEnds},
      {"Tabulatoren umwandeln", 4, 2, eoConvertTabs},
      {"Umwandlung melden", 4, 3, eoReportTabs},
      {"Viele Fenster", 5, 1, eoManyWindows},
  };
  for (const EnvBoxCase& c : cases) {
    SCOPED_TRACE(c.what);
    THeadlessApp<> h;
    TDialogHost host;
    TOptions o = BuiltInOptions();
    // Starting from zero lets the result be compared with a single bit; UnpackWords then makes the
    // flags agree with the cleared word.
    o.EnvironmentWord = 0;
    o.UnpackWords();
    for (int i = 0; i < c.tabs; ++i) h.Key(kbTab);
    for (int i = 0; i < c.downs; ++i) h.Key(kbDown);
    // These two items belong to radio buttons, where moving the cursor already selects; check
    // boxes need the space bar to change.
    if (c.bit != eoLargeScreen && c.bit != eoManyWindows) h.Key(kbSpace);
    h.Key(kbEnter);
    EXPECT_TRUE(RunEnvironmentOptions(o, host));
    // Exact equality also catches a box that sets a second bit besides its own.
    EXPECT_EQ(o.EnvironmentWord, c.bit);
    EXPECT_EQ(PackEnvironmentFlags(o.Env), c.bit) << "flags unpacked";
    EXPECT_EQ(host.writeBackSets, 1);
    EXPECT_EQ(host.optionsChanged, 1);
  }
}

TEST(EnvironmentDialog, HelpContexts) {
  THeadlessApp<> h;
  TEnvironmentDialog d(true, true);
  EXPECT_EQ(d.helpCtx, 1236);
  EXPECT_EQ(d.screenMode->itemHelpCtx, (std::vector<uint16_t>{380, 381}));
  EXPECT_EQ(d.saveOnRun->itemHelpCtx, (std::vector<uint16_t>{303, 304, 305, 306, 307}));
  EXPECT_EQ(d.safety->itemHelpCtx, (std::vector<uint16_t>{300, 301, 302}));
  EXPECT_EQ(d.files->itemHelpCtx, (std::vector<uint16_t>{308, 309, 310, 311}));
  EXPECT_EQ(d.memory->itemHelpCtx, (std::vector<uint16_t>{382, 383}));
  EXPECT_EQ(d.minutes->helpCtx, 209);
  EXPECT_EQ(d.extension->helpCtx, 201);
  // Moves the cursor directly to the third item, whose context is entry 2 of the list above.
  d.files->sel = 2;
  EXPECT_EQ(d.files->GetHelpCtx(), 310) << "the item under the cursor gives the hint";
}

TEST(EnvironmentDialog, RecordRoundTripOfEveryBit) {
  THeadlessApp<> h;
  // Doubles the bit up to and including eoUnixLineEnds. Every round gets a new dialog, so no box
  // can stay set from the round before.
  for (uint16_t bit = 1; bit <= eoUnixLineEnds; bit <<= 1) {
    TEnvironmentDialog d(true, true);
    d.SetRecord({bit, "C", 7});
    TEnvironmentRecord r = d.GetRecord();
    EXPECT_EQ(r.EnvironmentWord, bit);
    EXPECT_EQ(r.DefaultExt, "C");
    EXPECT_EQ(r.AutoSaveMinutes, 7);
  }
  TEnvironmentDialog d(true, true);
  // All bits at once complement the single-bit rounds by showing that the boxes do not disturb one
  // another.
  d.SetRecord({kEnvironmentWordMask, "*", 99});
  EXPECT_EQ(d.GetRecord().EnvironmentWord, kEnvironmentWordMask);
  EXPECT_EQ(d.extension->Text(), "") << "\"*\" is shown as an empty field";
}

TEST(EnvironmentDialog, LayoutAndDisabledItems) {
  THeadlessApp<> h;
  TDialogHost host;
  // Without a large screen, both the 80x43/50 item and the box for saving fonts are expected to be
  // disabled.
  host.canShowLarge = false;
  TOptions o = BuiltInOptions();
  std::vector<std::string> rows;
  bool largeDisabled = false, fontsDisabled = false;
  h.Checkpoint([&] {
    rows = Capture(h, kEnvX, kEnvY, 76, 20);
    // RunEnvironmentOptions creates the dialog itself, so the test reaches it as the top view
    // while it is open, and copies the two states out for checking later.
    auto* d = dynamic_cast<TEnvironmentDialog*>(TGroup::theTopView);
    if (d != nullptr) {
      largeDisabled = !d->screenMode->ButtonState(1);
      fontsDisabled = !d->saveOnRun->ButtonState(3);
    }
  });
  h.Key(kbEsc);
  EXPECT_FALSE(RunEnvironmentOptions(o, host));
  EXPECT_TRUE(largeDisabled);
  EXPECT_TRUE(fontsDisabled);
  ASSERT_EQ(rows.size(), 20u);
  EXPECT_NE(rows[0].find(" Umgebungsoptionen "), std::string::npos) << rows[0];
  EXPECT_EQ(rows[2].substr(3, 16), " Bildschirmmodus") << "labels draw one blank first";
  EXPECT_EQ(rows[2].substr(41, 24), " Bei Programmaufrufen...");
  EXPECT_EQ(rows[3].substr(3, 19), " (\x07) 80x25 Zeilen  ");
  EXPECT_EQ(rows[4].substr(3, 22), " ( ) 80x43/50 Zeilen  ");
  EXPECT_EQ(rows[3].substr(41, 23), " [ ] Optionen sichern  ");
  EXPECT_EQ(rows[7].substr(41, 32), " [X] Ver\x84nderte Dateien sichern ");
  EXPECT_EQ(rows[6].substr(3, 16), " Datensicherheit");
  EXPECT_EQ(rows[7].substr(3, 32), " [X] Sicherheitskopie erstellen ");
  EXPECT_EQ(rows[8].substr(3, 10), " [ ] Alle ");
  // The minutes field fills columns 13 to 16, between the box text that ends at 3 + 10 = 13 and
  // the label starting at 17; the search leaves the digit's position open.
  EXPECT_NE(rows[8].substr(13, 4).find('5'), std::string::npos) << rows[8];
  EXPECT_EQ(rows[8].substr(17, 16), " Minuten sichern");
  EXPECT_EQ(rows[10].substr(41, 32), " [ ] Dateiendezeichen verwenden ");
  EXPECT_EQ(rows[11].substr(41, 32), " [ ] UNIX-Zeilenenden schreiben ");
  EXPECT_EQ(rows[12].substr(41, 32), " [X] Tabulatoren umwandeln      ");
  EXPECT_EQ(rows[13].substr(41, 32), " [X] Umwandlung melden          ");
  EXPECT_EQ(rows[9].substr(41, 8), " Dateien");
  EXPECT_EQ(rows[11].substr(3, 33), " Speicheroptimierung ohne EMS/XMS");
  EXPECT_EQ(rows[12].substr(3, 20), " (\x07) Geschwindigkeit");
  EXPECT_EQ(rows[15].substr(40, 22), " Vorgabe-Dateiendung: ");
  EXPECT_NE(rows[17].find("Hilfe"), std::string::npos);
  EXPECT_NE(rows[17].find("OK"), std::string::npos);
  EXPECT_NE(rows[17].find("Abbruch"), std::string::npos);
  EXPECT_EQ(host.writeBackSets, 1) << "also after Abbruch";
  EXPECT_EQ(o, BuiltInOptions());
}

TEST(EnvironmentDialog, ExtensionAndMinutes) {
  THeadlessApp<> h;
  TDialogHost host;
  TOptions o = BuiltInOptions();
  h.Key(kbAltD);
  for (char c : std::string("pas")) h.Key(static_cast<TKeyCode>(c));
  // Going back from the extension field avoids counting Tabs from the first control; typing then
  // replaces the old minutes, giving 42.
  for (int i = 0; i < 3; ++i) h.Key(kbShiftTab);  // memory, files, minutes
  h.Key('4');
  h.Key('2');
  h.Key(kbEnter);
  EXPECT_TRUE(RunEnvironmentOptions(o, host));
  EXPECT_EQ(o.DefaultExt, "PAS");
  EXPECT_EQ(o.AutoSaveMinutes, 42);

  // The second run starts from the options the first one left, so the field holds "PAS"; a single
  // Backspace must empty it.
  h.Key(kbAltD);
  h.Key(kbBack);
  h.Key(kbEnter);
  EXPECT_TRUE(RunEnvironmentOptions(o, host));
  EXPECT_EQ(o.DefaultExt, "*") << "an empty field means none";
}

TEST(EnvironmentDialog, LargeScreenIsSwitchedAfterTheDialog) {
  THeadlessApp<> h;
  TDialogHost host;
  TOptions o = BuiltInOptions();
  // Down alone selects 80x43/50, which is available because canShowLarge is true by default in
  // this host.
  h.Key(kbDown);
  h.Key(kbEnter);
  EXPECT_TRUE(RunEnvironmentOptions(o, host));
  EXPECT_TRUE(host.large);
  EXPECT_TRUE(o.Env.LargeScreen);
}

}  // namespace
}  // namespace quill

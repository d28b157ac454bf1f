// The print dialogs drawn and driven by keys over the headless screen.
#include "print/print_dialogs.h"

#include <gtest/gtest.h>

#include "platform/cp437.h"
#include "platform/key_codes.h"
#include "print/print_settings.h"
#include "tests/print/print_test_support.h"
#include "tests/textui/dialog_test_support.h"

namespace quill {
namespace {

using print_test::TRecordingPrintHost;
using testing::THeadlessApp;

// The rows of a rectangle of the screen as UTF-8.
std::vector<std::string> Region(const THeadlessApp<>& h, int x, int y, int w, int rows) {
  std::vector<std::string> out;
  // The row is cut while it is still one byte per screen cell and converted afterwards; in UTF-8 a
  // frame character takes several bytes and the width would no longer fit.
  for (int r = 0; r < rows; ++r) out.push_back(Cp437StringToUtf8(h.Text(x, y + r, w)));
  return out;
}

// Tests queue keys and checkpoints first and then call the dialog, which works through them in
// that order. The settings start from their defaults in each test, and the host collects error
// messages instead of showing them.
class PrintDialogs : public ::testing::Test {
 protected:
  void Type(const std::string& text) {
    // The unsigned loop variable keeps characters above 127 from turning into negative key codes.
    for (unsigned char c : text) h.Key(static_cast<TKeyCode>(c));
  }
  THeadlessApp<> h;
  TPrinterSettings s;
  TRecordingPrintHost host;
};

TEST_F(PrintDialogs, TextDruckenAsDrawn) {
  // Each item has two bits, the lower for the footer and the higher for the header: name 0x01 and
  // 0x02, date 0x04 and 0x08, page number from 0x10. So 0x12 is 0x02 + 0x10.
  s.HeaderFooterItems = 0x12;  // name in the header, page number in the footer
  s.LineNumbers = true;
  std::vector<std::string> rows;
  // The screen has to be copied from a checkpoint, while the dialog is still open; after the call
  // it is gone. No closing key is queued, and the run is expected to end as cancelled.
  h.Checkpoint([&] { rows = Region(h, 15, 4, 49, 16); });
  EXPECT_EQ(RunPrintDialog(s, host, nullptr), TPrintChoice::Cancelled);
  const std::vector<std::string> expected = {
      "╔═[■]════════════ Text drucken ═════════════════╗",
      "║                                               ║",
      "║                                               ║",
      "║  Drucken in Kopf-/Fusszeile          OK    ▄  ║",
      "║   [K] Dateinamen drucken          ▀▀▀▀▀▀▀▀▀▀  ║",
      "║   [ ] Datum/Uhrzeit drucken       Abbruch  ▄  ║",
      "║   [F] Seitennummer                ▀▀▀▀▀▀▀▀▀▀  ║",
      "║                                  Speichern ▄  ║",
      "║  Wählen Sie «K» für Kopfzeile     ▀▀▀▀▀▀▀▀▀▀  ║",
      "║  oder «F» für Fusszeile.         Drucker...▄  ║",
      "║                                   ▀▀▀▀▀▀▀▀▀▀  ║",
      "║  Optionen                          Hilfe   ▄  ║",
      "║   [X] Zeilennummern drucken       ▀▀▀▀▀▀▀▀▀▀  ║",
      "║   [ ] Pfad angeben                            ║",
      "║                                               ║",
      "╚═══════════════════════════════════════════════╝",
  };
  EXPECT_EQ(rows, expected);
}

TEST_F(PrintDialogs, ItemsCycleThroughFooterAndHeader) {
  // Space on the first item: F, then K; the second item once: F; the third twice, then back.
  h.Key(kbSpace);
  h.Key(kbSpace);
  h.Key(kbDown);
  h.Key(kbSpace);
  h.Key(kbDown);
  // Three presses go through F and K back to empty, so the page number adds no bits.
  for (int i = 0; i < 3; ++i) h.Key(kbSpace);
  h.Key(kbAltP);  // "~P~fad angeben"
  h.Key(kbEnter);
  EXPECT_EQ(RunPrintDialog(s, host, nullptr), TPrintChoice::Print);
  // Name in the header (0x02) plus date in the footer (0x04).
  EXPECT_EQ(s.HeaderFooterItems, 0x06u);
  EXPECT_TRUE(s.FileNameWithPath);
  EXPECT_FALSE(s.LineNumbers);
}

TEST_F(PrintDialogs, SaveKeepsTheChoiceAndCancelDropsIt) {
  h.Key(kbSpace);
  h.Key(kbAltC);  // "Spei~c~hern"
  EXPECT_EQ(RunPrintDialog(s, host, nullptr), TPrintChoice::Saved);
  EXPECT_EQ(s.HeaderFooterItems, 0x01u);
  // The second run starts from the saved 0x01. This press would make it 0x02 and the next key
  // would turn line numbers on; Esc must drop both.
  h.Key(kbSpace);
  h.Key(kbAltL);
  h.Key(kbEsc);
  EXPECT_EQ(RunPrintDialog(s, host, nullptr), TPrintChoice::Cancelled);
  EXPECT_EQ(s.HeaderFooterItems, 0x01u);
  EXPECT_FALSE(s.LineNumbers);
}

TEST_F(PrintDialogs, APageWithoutRoomIsRefused) {
  // A header and a footer take two lines each, and at least one line of text must remain, so both
  // together need 5.
  s.LinesPerPage = 3;
  h.Key(kbSpace);  // the name in the footer: 2 lines of the 3
  h.Key(kbDown);
  h.Key(kbSpace);
  h.Key(kbSpace);  // the date in the header: 4 lines of the 3
  h.Key(kbEnter);
  // Declared before the run because the checkpoint writes to it by reference while the dialog is
  // active.
  bool reopened = false;
  // The title in row 4 after the refused Enter shows that the user is back in the dialog and can
  // correct the entry.
  h.Checkpoint([&] { reopened = h.Row(4).find("Text drucken") != std::string::npos; });
  h.Key(kbEsc);
  EXPECT_EQ(RunPrintDialog(s, host, nullptr), TPrintChoice::Cancelled);
  EXPECT_EQ(host.errors, std::vector<std::string>{
                             "Kopf- und Fusszeile brauchen 4 Zeilen: eine Seite muss mindestens 5 "
                             "Zeilen haben!"});
  EXPECT_TRUE(reopened);
  // The refused choice was 0x01 + 0x08 = 0x09; neither the refusal nor the later Esc may leave it
  // in the settings.
  EXPECT_EQ(s.HeaderFooterItems, 0u);
}

TEST_F(PrintDialogs, PrinterButtonOpensTheOptionsOnTop) {
  int opened = 0;
  h.Key(kbAltU);  // "Dr~u~cker..."
  h.Key(kbEsc);   // leaves "Text drucken" (the options ran in the callback)
  // The callback does not end the dialog: it runs once, and the Esc is still needed to leave.
  EXPECT_EQ(RunPrintDialog(s, host, [&] { ++opened; }), TPrintChoice::Cancelled);
  EXPECT_EQ(opened, 1);
}

TEST_F(PrintDialogs, DruckerOptionenAsDrawn) {
  // Only port and file name are set here; the 60 lines, 80 columns and interval 4 in the drawing
  // are the defaults of the settings.
  s.Port = kPrinterPortFile;
  s.OutputFile = "druck.prn";
  std::vector<std::string> rows;
  h.Checkpoint([&] { rows = Region(h, 10, 4, 60, 16); });
  EXPECT_FALSE(RunPrinterOptions(s, host));
  const std::vector<std::string> expected = {
      "╔═[■]════════════════ Drucker-Optionen ════════════════════╗",
      "║                                                          ║",
      "║  Druckeranschluss:                                       ║",
      "║   ( ) LPT 1  ( ) COM 1  ( ) COM 4                        ║",
      "║   ( ) LPT 2  ( ) COM 2  (•) Datei:  druck.prn            ║",
      "║   ( ) LPT 3  ( ) COM 3                                   ║",
      "║                                                          ║",
      "║  Optionen                          Emulation             ║",
      "║   [ ] Eigener Zeichensatz           (•) 9-Nadel          ║",
      "║   [ ] Seitenvorschub ausführen      ( ) Laserjet         ║",
      "║                                                          ║",
      "║  Zeilen pro Seite :    60           OK    ▄  Abbruch  ▄  ║",
      "║  Spalten pro Seite :   80        ▀▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀▀  ║",
      "║  Druckintervall :      4          Hilfe   ▄              ║",
      "║                                  ▀▀▀▀▀▀▀▀▀▀              ║",
      "╚══════════════════════════════════════════════════════════╝",
  };
  EXPECT_EQ(rows, expected);
}

TEST_F(PrintDialogs, OptionsTakenOnOk) {
  h.Key(kbAltD);  // "~D~atei:"
  h.Key(kbTab);   // into the file name
  Type("liste.prn");
  h.Key(kbAltL);  // "~L~aserjet"
  h.Key(kbAltE);  // "~E~igener Zeichensatz"
  h.Key(kbAltZ);
  // Typing after the hotkey replaces the old number: the result is 66, not 6066.
  Type("66");
  h.Key(kbAltI);
  // Zero is a valid interval, unlike zero columns, which are refused.
  Type("0");
  h.Key(kbEnter);
  EXPECT_TRUE(RunPrinterOptions(s, host));
  EXPECT_EQ(s.Port, kPrinterPortFile);
  EXPECT_EQ(s.OutputFile, "liste.prn");
  EXPECT_EQ(s.Emulation, kEmulationLaserJet);
  EXPECT_TRUE(s.OwnCharset);
  EXPECT_EQ(s.LinesPerPage, 66);
  EXPECT_EQ(s.Interval, 0);
  EXPECT_TRUE(host.errors.empty());
  // Only the page size changes: the printer output stays as it is.
  h.Key(kbAltZ);
  Type("72");
  h.Key(kbEnter);
  // False here does not mean cancelled. The new page size is taken, but the result is true only
  // when something about the printer output changed, so a caller must not use it to decide whether
  // the settings were edited.
  EXPECT_FALSE(RunPrinterOptions(s, host));
  EXPECT_EQ(s.LinesPerPage, 72);
}

TEST_F(PrintDialogs, NoOwnCharactersOnAMonochromeScreen) {
  // The palette is a static member shared by all tests in the program, so it is put back before
  // the check.
  const int saved = TProgram::appPalette;
  TProgram::appPalette = apMonochrome;
  s.OwnCharset = true;  // from an options file of another screen
  // The option starts switched on, so two working toggles would leave it on. Ending up off shows
  // that it is cleared on this screen and not merely switched by the keys.
  h.Key(kbAltE);
  h.Key(kbSpace);
  h.Key(kbEnter);
  RunPrinterOptions(s, host);
  TProgram::appPalette = saved;
  EXPECT_FALSE(s.OwnCharset);
}

TEST_F(PrintDialogs, OptionsRefusedUntilTheyCanPrint) {
  h.Key(kbAltD);  // the file port without a file name
  h.Key(kbEnter);
  // The refusal leads back into the dialog, so the following keys go to the same run; only the Esc
  // at the end leaves it.
  h.Key(kbAltD);  // again, with a name now, but 0 columns
  h.Key(kbTab);
  Type("x.prn");
  h.Key(kbAltP);
  Type("0");
  h.Key(kbEnter);
  h.Key(kbEsc);
  EXPECT_FALSE(RunPrinterOptions(s, host));
  // The order matters: the missing file name is reported on the first Enter, the 0 columns on the
  // second, once a name is there.
  EXPECT_EQ(host.errors, (std::vector<std::string>{"Geben Sie bitte die Ausgabedatei an!",
                                                   "Eine Seite muss mindestens 1 Spalte haben!"}));
  // Comparing the whole structure shows that no part of the two refused attempts, such as the file
  // port or the name, got into the settings.
  EXPECT_EQ(s, TPrinterSettings{});
}

}  // namespace
}  // namespace quill

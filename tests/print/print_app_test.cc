// Printing in the running program: the menu command, "Text drucken", the queue in the idle
// handler with the program's clock, the question before the end, System-Information.
#include <gtest/gtest.h>

#include "app/editor_app.h"
#include "common/options.h"
#include "common/program_context.h"
#include "platform/clock.h"
#include "platform/headless_display.h"
#include "platform/key_codes.h"
#include "print/charset_file.h"
#include "print/print_install.h"
#include "tests/app/app_test_util.h"
#include "tests/print/print_test_support.h"
#include "textui/program.h"

namespace quill {
namespace {

class PrintApp : public ::testing::Test {
 protected:
  void SetUp() override {
    clock.SetTicks(1000);
    TEditorApp::helpFilePath = QUILL_BINARY_DIR "/bin/QUILL.HLP";
  }
  // Lets the clock run on past the print interval and runs an idle pass, each step.
  void Ticks(int steps) {
    for (int i = 0; i < steps; ++i)
      display.PushCheckpoint([this] {
        clock.AdvanceTicks(5);
        TProgram::application->Idle();
      });
  }
  void UseFilePort() {
    display.PushCheckpoint([] {
      Options().Printer.Port = kPrinterPortFile;
      Options().Printer.OutputFile = "druck.prn";
      InstalledPrintModule()->ResetPrinter();
    });
  }
  TContextScope context;
  TScratchDir dir;
  TManualClock clock;
  THeadlessDisplay display{80, 25};
};

TEST_F(PrintApp, MenuPrintsTheTextInTheBackground) {
  dir.Write("a.txt", "eins\nzwei\ndrei\n");
  UseFilePort();
  display.PushKey(kbAltD);
  display.PushKey('d');  // "~D~rucken..."
  bool dialog = false;
  display.PushCheckpoint(
      [&] { dialog = display.Text().find("Text drucken") != std::string::npos; });
  display.PushKey(kbEnter);
  std::string early;
  display.PushCheckpoint([&] { early = store_test::ReadBytes(dir.path() + "/druck.prn"); });
  Ticks(10);
  TEditorApp app(display, {"a.txt"});
  app.Run();
  EXPECT_TRUE(dialog);
  EXPECT_LT(early.size(), 6u);  // nothing, or the first line: printing runs in the background
  EXPECT_EQ(store_test::ReadBytes(dir.path() + "/druck.prn"),
            print_test::CrLf({"eins", "zwei", "drei", ""}));
}

TEST_F(PrintApp, CtrlKPPrintsTheMarkedBlock) {
  dir.Write("a.txt", "eins\nzwei\ndrei");
  UseFilePort();
  display.PushKey(kbDown);
  display.PushKey(kbDown);
  display.PushKey(kbCtrlK);
  display.PushKey('l');  // the last line as a line block
  display.PushKey(kbCtrlK);
  display.PushKey('p');
  display.PushKey(kbEnter);  // "Text drucken": OK
  Ticks(4);
  TEditorApp app(display, {"a.txt"});
  app.Run();
  EXPECT_EQ(store_test::ReadBytes(dir.path() + "/druck.prn"), print_test::CrLf({"drei"}));
}

TEST_F(PrintApp, EndingWhilePrintingAsksFirst) {
  dir.Write("a.txt", "eins\nzwei\ndrei\n");
  UseFilePort();
  display.PushKey(kbAltD);
  display.PushKey('d');
  display.PushKey(kbEnter);
  display.PushKey(kbAltX);
  bool asked = false;
  display.PushCheckpoint(
      [&] { asked = display.Text().find("Der Drucker ist noch aktiv.") != std::string::npos; });
  display.PushKey('n');  // "~N~ein": the program goes on printing
  bool running = false;
  display.PushCheckpoint([&] { running = InstalledPrintModule()->Spooler().JobExists(); });
  // "System-Information" names the port and the state.
  display.PushKey(kbAltT);
  display.PushKey('i');
  bool shown = false;
  display.PushCheckpoint(
      [&] { shown = display.Text().find(" Drucker  (Datei) : aktiv") != std::string::npos; });
  display.PushKey(kbEsc);
  TEditorApp app(display, {"a.txt"});
  app.Run();
  EXPECT_TRUE(asked);
  EXPECT_TRUE(running);
  EXPECT_TRUE(shown);
}

TEST_F(PrintApp, PrinterCharactersComeFromTheFileAndGoBackIntoIt) {
  {
    TScreenFonts fonts;
    TPrinterGlyphs glyphs;
    TPrinterGlyph old('A', kGlyphWidth, kGlyphHeight);
    old.SetDot(7, 7, true);
    glyphs.Put(old);
    int err = 0;
    ASSERT_TRUE(WriteCharSetFile(dir.path() + "/QUILL.FON", fonts, glyphs, err));
  }
  bool read = false;
  display.PushCheckpoint([&] {
    TPrintService& s = Context().Service<TPrintService>();
    read = s.charSet.Glyphs.Find('A') && s.charSet.Glyphs.Find('A')->Dot(7, 7);
    Options().EnvironmentWord |= eoSaveFonts;  // "Zeichensätze sichern"
    Options().UnpackWords();
  });
  display.PushKey(kbAltO);
  display.PushKey('r');      // "D~r~uckerzeichensatz..."
  display.PushKey(kbSpace);  // a dot for character 0
  display.PushKey(kbEnter);
  display.PushKey(kbAltX);
  {
    TEditorApp app(display, {});
    app.Run();
  }  // the end of the program writes the file back
  EXPECT_TRUE(read);
  TScreenFonts fonts;
  TPrinterGlyphs glyphs;
  ASSERT_EQ(ReadCharSetFile(dir.path() + "/QUILL.FON", fonts, glyphs), TCharSetRead::Ok);
  ASSERT_EQ(glyphs.Count(), 2);
  EXPECT_TRUE(glyphs.Find('A')->Dot(7, 7));
  EXPECT_TRUE(glyphs.Find(0)->Dot(0, 0));
}

}  // namespace
}  // namespace quill

/*
 * Checks the system information box in three stages: formatting given figures as text lines,
 * showing these lines in a modal dialog, and collecting the current figures from options, memory
 * and event subscribers. The formatter needs no running program, so most cases feed it hand-made
 * figures.
 */
#include <gtest/gtest.h>

#include "app/system_info.h"
#include "common/options.h"
#include "common/program_context.h"
#include "common/program_events.h"
#include "platform/memory.h"
#include "tests/support/headless_app.h"
#include "textui/desktop.h"

namespace quill {
namespace {

using testing::THeadlessApp;

TSystemFigures Sample() {
  TSystemFigures f;
  f.Windows = 3;
  f.Texts = 2;
  f.PrinterPort = 4;
  f.Printer = TPrinterState::Active;
  f.Macros = 12;
  f.Programs = {"/usr/bin/cc", "", "/usr/bin/gdb"};
  // This value and the swap file size do not fit in 16 bits, so a narrower type on the way to the
  // text would show.
  f.ConventionalKB = 65536;
  f.EmsKB = 1024;
  f.XmsKB = 0;
  f.SwapFileKB = 70000;
  return f;
}

TEST(SystemInfo, Lines) {
  std::vector<std::string> lines = SystemInfoLines(Sample());
  // The lines below are read by fixed index, so a wrong count has to end the test here.
  ASSERT_EQ(lines.size(), 15u);
  EXPECT_EQ(lines[0], " Offene Fenster  : 3");
  EXPECT_EQ(lines[1], " Offene Dateien  : 2");
  EXPECT_EQ(lines[2], " Drucker  (COM2) : aktiv");
  EXPECT_EQ(lines[3], " Makros  : 12");
  EXPECT_EQ(lines[5], " 1. Programm        : /usr/bin/cc");
  EXPECT_EQ(lines[6], " 2. Programm        : keines");
  EXPECT_EQ(lines[8], " Vorgabedatei f\x81r @ : aktives Fenster");
  EXPECT_EQ(lines[10], " Freier Speicher : ");
  EXPECT_EQ(lines[11], "  konventionell           :  65536 KByte");
  EXPECT_EQ(lines[12], "  EMS                     :  1024 KByte");
  EXPECT_EQ(lines[13], "  XMS                     :  0 KByte");
  EXPECT_EQ(lines[14], "  Auslagerungsdatei       :  70000 KByte");
}

TEST(SystemInfo, PrinterStatesAndPorts) {
  // Port numbers run through the printer ports first, then the serial ones: 2 is LPT3, 4 is COM2
  // and 6 is COM4, while 7 stands for output to a file.
  const std::tuple<uint8_t, TPrinterState, const char*> cases[] = {
      {0, TPrinterState::Idle, " Drucker  (LPT1) : im Leerlauf"},
      {2, TPrinterState::Paused, " Drucker  (LPT3) : angehalten"},
      {6, TPrinterState::Active, " Drucker  (COM4) : aktiv"},
      {7, TPrinterState::Idle, " Drucker  (Datei) : im Leerlauf"},
  };
  for (const auto& [port, state, text] : cases) {
    TSystemFigures f;
    f.PrinterPort = port;
    f.Printer = state;
    f.MainFile = "/src/main.c";
    std::vector<std::string> lines = SystemInfoLines(f);
    EXPECT_EQ(lines[2], text);
    EXPECT_EQ(lines[8], " Vorgabedatei f\x81r @ : /src/main.c");
  }
}

TEST(SystemInfo, BoxOnTheScreen) {
  THeadlessApp<> h;
  std::vector<std::string> rows;
  h.Checkpoint([&] {
    // A 69x21 box centred on an 80x25 screen starts at column (80-69)/2 = 5 and row (25-21)/2 = 2.
    for (int y = 0; y < 21; ++y) rows.push_back(h.Row(2 + y).substr(5, 69));
  });
  // Must be queued before ExecView, which does not return until the box is closed.
  h.Key(kbEnter);
  TDialog* d = MakeSystemInfoBox(Sample());
  EXPECT_EQ(d->size.x, 69);
  EXPECT_EQ(d->size.y, 21);
  EXPECT_EQ(TProgram::deskTop->ExecView(d), cmOK);
  // ExecView leaves the dialog to its caller.
  delete d;
  ASSERT_EQ(rows.size(), 21u);
  EXPECT_NE(rows[0].find(" System-Information "), std::string::npos) << rows[0];
  EXPECT_EQ(rows[2].substr(2, 20), " Offene Fenster  : 3");
  EXPECT_EQ(rows[6].substr(2, 6), "\xC4\xC4\xC4\xC4\xC4\xC4");
  EXPECT_EQ(rows[13].substr(2, 42), "  konventionell           :  65536 KByte  ");
  EXPECT_NE(rows[18].find("OK"), std::string::npos);
}

TEST(SystemInfo, CurrentFiguresComeFromTheProgram) {
  TContextScope context;
  size_t budget = ConvBudget();
  ConvSetBudget(200 * 1024);
  // Options and memory budget are put back before the first expectation, so a failure cannot carry
  // the changed values into other tests.
  TOptions saved = Options();
  Options().Programs[1].ProgramFile = "/bin/make";
  Options().Printer.Port = 1;
  // Windows and macros are filled in by whoever subscribes, through the reference passed with the
  // event.
  Events().systemFigures.Subscribe([](TSystemFigures& f) {
    f.Windows = 5;
    f.Macros = 2;
  });
  TSystemFigures f = CurrentSystemFigures();
  // Has to be read while the 200 KB budget still holds; after the restore it would no longer match
  // the collected figure.
  uint32_t freeKB = static_cast<uint32_t>(MemAvail() / 1024);
  Options() = saved;
  ConvSetBudget(budget);
  EXPECT_EQ(f.ConventionalKB, freeKB);
  EXPECT_LE(f.ConventionalKB, 200u);
  EXPECT_EQ(f.Programs[1], "/bin/make");
  EXPECT_EQ(f.PrinterPort, 1);
  EXPECT_EQ(f.Windows, 5);
  EXPECT_EQ(f.Macros, 2);
}

}  // namespace
}  // namespace quill

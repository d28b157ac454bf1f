// The print queue: one line per print interval, pause, resume, cancel, the ports and their
// errors, and the jobs that follow one another.
#include "print/print_spooler.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>

#include "print/print_settings.h"
#include "tests/print/print_test_support.h"

namespace quill {
namespace {

using print_test::CrLf;
using print_test::TRecordingPrintHost;
using store_test::MakeScratchDir;
using store_test::ReadBytes;
using store_test::WriteBytes;

class Spooler : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = MakeScratchDir();
    ASSERT_FALSE(dir.empty());
    settings.Port = kPrinterPortFile;
    settings.OutputFile = Path("printer.out");
    targets.Devices[0] = Path("lp1");  // LPT2: absent until a test makes it
    oldPath = getenv("PATH") ? getenv("PATH") : "";
  }
  void TearDown() override {
    spooler.reset();
    setenv("PATH", oldPath.c_str(), 1);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::string Path(const std::string& name) const { return dir + "/" + name; }
  TPrintSpooler& Make() {
    spooler = std::make_unique<TPrintSpooler>(
        TPrintResources{&settings, &glyphs, &fonts}, host, [this] { return ticks; }, targets);
    return *spooler;
  }
  std::string Job(const std::string& name, const std::string& bytes) {
    WriteBytes(Path(name), bytes);
    return Path(name);
  }
  // Lets the print interval pass and runs the idle part once.
  void Tick(int intervals = 1) {
    for (int i = 0; i < intervals; ++i) {
      ticks += settings.Interval + 1;
      spooler->Idle();
    }
  }
  std::string Printed() const { return ReadBytes(settings.OutputFile); }
  // A script named lp that keeps its arguments and its input in the scratch directory and
  // ends with the code in the file "lp.exit" (0 when there is none).
  void FakeLp() {
    const std::string bin = Path("bin");
    std::filesystem::create_directory(bin);
    WriteBytes(bin + "/lp",
               "#!/bin/sh\n"
               "echo \"$@\" >> '" +
                   Path("lp.args") +
                   "'\n"
                   "cat >> '" +
                   Path("lp.input") +
                   "'\n"
                   "echo end >> '" +
                   Path("lp.args") +
                   "'\n"
                   "[ -f '" +
                   Path("lp.exit") + "' ] && exit $(cat '" + Path("lp.exit") +
                   "')\n"
                   "exit 0\n");
    ::chmod((bin + "/lp").c_str(), 0755);
    setenv("PATH", (bin + ":" + oldPath).c_str(), 1);
  }

  std::string dir, oldPath;
  TPrinterSettings settings;
  TPrinterGlyphs glyphs;
  TScreenFonts fonts;
  TPortTargets targets;
  TRecordingPrintHost host;
  uint32_t ticks = 1000;
  std::unique_ptr<TPrintSpooler> spooler;
};

TEST(PrinterPorts, WhereThePortsLead) {
  const TPortTargets t;
  EXPECT_EQ(t.LpCommand, "lp");
  EXPECT_EQ(t.Devices, (std::array<std::string, 6>{"/dev/lp1", "/dev/lp2", "/dev/ttyS0",
                                                   "/dev/ttyS1", "/dev/ttyS2", "/dev/ttyS3"}));
  EXPECT_EQ(PortDisplayName(0), "LPT1");
  EXPECT_EQ(PortDisplayName(6), "COM4");
  EXPECT_EQ(PortDisplayName(kPrinterPortFile), "Datei");
}

TEST_F(Spooler, OneLinePerIntervalToTheFile) {
  WriteBytes(settings.OutputFile, "old contents");
  TPrintSpooler& s = Make();
  ASSERT_TRUE(s.EnqueuePrintFile(Job("a.$$$", CrLf({"eins", "zwei", "drei"}))));
  EXPECT_EQ(s.State(), TSpoolerState::Active);
  ticks += settings.Interval;  // not more than the interval: nothing yet
  s.Idle();
  EXPECT_EQ(Printed(), "old contents");
  Tick();
  EXPECT_EQ(Printed(), CrLf({"eins"}));  // the job starts the file afresh
  Tick();
  EXPECT_EQ(Printed(), CrLf({"eins", "zwei"}));
  Tick();
  EXPECT_EQ(Printed(), CrLf({"eins", "zwei", "drei"}));
  EXPECT_FALSE(s.JobExists());
  EXPECT_FALSE(s.OutputOpen());
  EXPECT_EQ(s.State(), TSpoolerState::Idle);
  EXPECT_TRUE(host.errors.empty());
}

TEST_F(Spooler, AJobAcrossMidnightGoesOn) {
  ticks = 0x1800B0 - 2;  // two ticks before midnight
  TPrintSpooler& s = Make();
  s.EnqueuePrintFile(Job("a.$$$", CrLf({"a", "b"})));
  ticks = 3;  // the count started again at 0: five ticks have passed
  s.Idle();
  EXPECT_EQ(Printed(), CrLf({"a"}));
  ticks += 4;  // exactly the interval: not yet
  s.Idle();
  EXPECT_EQ(Printed(), CrLf({"a"}));
  ticks += 1;
  s.Idle();
  EXPECT_EQ(Printed(), CrLf({"a", "b"}));
  // The idle task is due again after midnight too.
  ticks = 0x1800B0 - 2;
  s.EnqueuePrintFile(Job("b.$$$", CrLf({"c"})));
  s.Idle();
  EXPECT_EQ(s.NextDue(), 3u);
}

TEST_F(Spooler, PauseResumeAndTheirMessages) {
  TPrintSpooler& s = Make();
  s.TogglePrinting();
  s.TogglePrinting();
  s.EnqueuePrintFile(Job("a.$$$", CrLf({"a", "b", "c"})));
  Tick();
  s.TogglePrinting();
  EXPECT_EQ(s.State(), TSpoolerState::Paused);
  EXPECT_TRUE(s.MayQuit());  // paused: no question
  Tick(5);
  EXPECT_EQ(Printed(), CrLf({"a"}));
  s.TogglePrinting();
  Tick(2);
  EXPECT_EQ(Printed(), CrLf({"a", "b", "c"}));
  EXPECT_EQ(host.statusMessages,
            (std::vector<std::string>{"Drucker wurde angehalten.", "Druck eingeschaltet.",
                                      "Drucker wurde angehalten.", "Druck wird fortgesetzt."}));
}

TEST_F(Spooler, ANewJobResumesPrinting) {
  TPrintSpooler& s = Make();
  s.TogglePrinting();
  s.EnqueuePrintFile(Job("a.$$$", CrLf({"a"})));
  EXPECT_FALSE(s.Paused());
}

TEST_F(Spooler, ClearingStopsAfterTheCurrentLine) {
  TPrintSpooler& s = Make();
  s.EnqueuePrintFile(Job("a.$$$", CrLf({"a", "b", "c"})));
  s.EnqueuePrintFile(Job("b.$$$", CrLf({"x"})));
  Tick();
  s.TogglePrinting();
  s.ClearQueue();
  EXPECT_FALSE(s.JobExists());
  EXPECT_FALSE(s.OutputOpen());
  s.TogglePrinting();
  Tick(3);
  EXPECT_EQ(Printed(), CrLf({"a"}));
  s.ClearQueue();
  EXPECT_EQ(host.statusMessages,
            (std::vector<std::string>{"Drucker wurde angehalten.",
                                      "Druckerwarteschlange geleert und Druck abgebrochen.",
                                      "Druck eingeschaltet.", "Druckerwarteschlange geleert."}));
}

TEST_F(Spooler, QuittingWhilePrintingAsks) {
  TPrintSpooler& s = Make();
  EXPECT_TRUE(s.MayQuit());
  s.EnqueuePrintFile(Job("a.$$$", CrLf({"a"})));
  host.confirmAnswer = false;
  EXPECT_FALSE(s.MayQuit());
  host.confirmAnswer = true;
  EXPECT_TRUE(s.MayQuit());
  EXPECT_EQ(host.questions,
            (std::vector<std::string>(2, "Der Drucker ist noch aktiv.\nTrotzdem beenden?")));
}

TEST_F(Spooler, TheFinalFormFeedHasNoLineEnd) {
  TPrintSpooler& s = Make();
  s.EnqueuePrintFile(Job("a.$$$", "a\r\n\f"));
  Tick(2);
  EXPECT_EQ(Printed(), "a\r\n\f");
  // A form feed inside a file is a line like any other; a last line without a line end
  // still gets one.
  s.EnqueuePrintFile(Job("b.$$$", "\f\r\nb"));
  Tick(2);
  EXPECT_EQ(Printed(), "\f\r\nb\r\n");
}

TEST_F(Spooler, EveryLineComesWhole) {
  TPrintSpooler& s = Make();
  const std::string wide = "1:    " + std::string(254, 'w') + std::string(300, 'v');
  s.EnqueuePrintFile(Job("a.$$$", CrLf({wide, "b"})));
  Tick(2);
  EXPECT_EQ(Printed(), CrLf({wide, "b"}));
}

TEST_F(Spooler, UnreadableFilesAreNotQueued) {
  TPrintSpooler& s = Make();
  EXPECT_FALSE(s.EnqueuePrintFile(Path("missing.$$$")));
  EXPECT_EQ(s.Status(), psReadError);
  EXPECT_FALSE(s.JobExists());
  // A job whose file went away ends without a message; the next one runs.
  s.EnqueuePrintFile(Job("a.$$$", CrLf({"a"})));
  s.EnqueuePrintFile(Job("b.$$$", CrLf({"b"})));
  Tick(3);
  EXPECT_EQ(Printed(), CrLf({"b"}));
  EXPECT_TRUE(host.errors.empty());
}

TEST_F(Spooler, EmptyFilesPrintNothing) {
  TPrintSpooler& s = Make();
  s.EnqueuePrintFile(Job("a.$$$", ""));
  Tick();
  EXPECT_FALSE(s.JobExists());
}

TEST_F(Spooler, AMissingDeviceIsAPrinterErrorAndTheJobWaits) {
  settings.Port = 1;  // LPT2
  TPrintSpooler& s = Make();
  s.EnqueuePrintFile(Job("a.$$$", CrLf({"a", "b"})));
  Tick();
  EXPECT_EQ(host.prompts, std::vector<int>{kPrinterNotReady});
  EXPECT_EQ(host.errors, std::vector<std::string>{kPrinterErrorText});
  EXPECT_TRUE(s.Paused());
  EXPECT_TRUE(s.JobExists());
  EXPECT_FALSE(std::filesystem::exists(Path("lp1"))) << "a device is never created";
  // The printer is there now; "Druck einschalten" sends everything from the first line.
  WriteBytes(Path("lp1"), "");
  s.TogglePrinting();
  Tick(2);
  EXPECT_EQ(ReadBytes(Path("lp1")), CrLf({"a", "b"}));
}

TEST_F(Spooler, TheIdlePassDuringThePromptDoesNotStepAgain) {
  settings.Port = 1;
  TPrintSpooler& s = Make();
  s.EnqueuePrintFile(Job("a.$$$", CrLf({"a"})));
  // The prompt's own event loop runs the idle pass: it must not start a second step.
  struct TNestingHost : TRecordingPrintHost {
    TPrintSpooler* spooler = nullptr;
    uint32_t* ticks = nullptr;
    TPrinterAnswer PrinterError(int code) override {
      *ticks += 100;
      spooler->Idle();
      return TRecordingPrintHost::PrinterError(code);
    }
  } nesting;
  TPrintSpooler nested(
      TPrintResources{&settings, &glyphs, &fonts}, nesting, [this] { return ticks; }, targets);
  nesting.spooler = &nested;
  nesting.ticks = &ticks;
  nested.EnqueuePrintFile(Path("a.$$$"));
  ticks += 10;
  nested.Idle();
  EXPECT_EQ(nesting.prompts.size(), 1u);
  EXPECT_EQ(nesting.errors.size(), 1u);
  EXPECT_TRUE(nested.Paused());
}

TEST_F(Spooler, RetryAtThePromptTriesAgain) {
  settings.Port = 1;
  TPrintSpooler& s = Make();
  s.EnqueuePrintFile(Job("a.$$$", CrLf({"a"})));
  host.answers = {TPrinterAnswer::Retry, TPrinterAnswer::Retry};
  Tick();
  EXPECT_EQ(host.prompts.size(), 3u);  // two retries, then abort
  EXPECT_TRUE(s.Paused());
}

TEST_F(Spooler, AFailedWriteKeepsTheLine) {
  settings.Port = 1;
  targets.Devices[0] = "/dev/full";  // takes nothing: "no paper"
  TPrintSpooler& s = Make();
  s.EnqueuePrintFile(Job("a.$$$", CrLf({"a", "b"})));
  Tick();
  EXPECT_EQ(host.prompts, std::vector<int>{kPrinterOutOfPaper});
  EXPECT_TRUE(s.Paused());
  // The user sends the output elsewhere and goes on: no line is missing.
  settings.Port = kPrinterPortFile;
  s.SelectPrinterPort();
  s.TogglePrinting();
  Tick(2);
  EXPECT_EQ(Printed(), CrLf({"a", "b"}));
}

TEST_F(Spooler, FormFeedNowAndIntoTheFile) {
  TPrintSpooler& s = Make();
  WriteBytes(settings.OutputFile, "kept");
  s.FormFeed();
  EXPECT_EQ(Printed(), "kept\f");
  EXPECT_FALSE(s.OutputOpen());
}

TEST_F(Spooler, LptOneGoesThroughLpOneRunPerJob) {
  FakeLp();
  settings.Port = 0;
  TPrintSpooler& s = Make();
  s.EnqueuePrintFile(Job("a.$$$", CrLf({"erste", "zweite"})));
  s.EnqueuePrintFile(Job("b.$$$", "dritte\r\n\f"));
  Tick(4);
  EXPECT_FALSE(s.JobExists());
  EXPECT_EQ(ReadBytes(Path("lp.args")), "-s -o raw\nend\n-s -o raw\nend\n");
  EXPECT_EQ(ReadBytes(Path("lp.input")), CrLf({"erste", "zweite", "dritte"}) + "\f");
  EXPECT_TRUE(host.errors.empty());
}

TEST_F(Spooler, AFailingLpKeepsTheWholeJob) {
  FakeLp();
  WriteBytes(Path("lp.exit"), "1");
  settings.Port = 0;
  TPrintSpooler& s = Make();
  s.EnqueuePrintFile(Job("a.$$$", CrLf({"a", "b"})));
  Tick(2);
  EXPECT_EQ(host.prompts, std::vector<int>{kPrinterNotReady});
  EXPECT_EQ(host.errors, std::vector<std::string>{kPrinterErrorText});
  EXPECT_TRUE(s.Paused());
  EXPECT_TRUE(s.JobExists());
  // lp works again: the job goes out once more, whole.
  std::filesystem::remove(Path("lp.exit"));
  std::filesystem::remove(Path("lp.input"));
  s.TogglePrinting();
  Tick(2);
  EXPECT_FALSE(s.JobExists());
  EXPECT_EQ(ReadBytes(Path("lp.input")), CrLf({"a", "b"}));
}

TEST_F(Spooler, ClearingDropsTheUnfinishedLpJob) {
  FakeLp();
  settings.Port = 0;
  TPrintSpooler& s = Make();
  s.EnqueuePrintFile(Job("a.$$$", CrLf({"a", "b", "c"})));
  Tick();
  s.ClearQueue();
  // lp was ended while its input was still open: it never got to submit the job.
  EXPECT_EQ(ReadBytes(Path("lp.args")).find("end"), std::string::npos);
  EXPECT_FALSE(s.OutputOpen());
}

TEST_F(Spooler, WithoutLpLptOneIsAPrinterError) {
  setenv("PATH", Path("nowhere").c_str(), 1);
  settings.Port = 0;
  TPrintSpooler& s = Make();
  s.EnqueuePrintFile(Job("a.$$$", CrLf({"a"})));
  Tick();
  EXPECT_EQ(host.prompts, std::vector<int>{kPrinterNotReady});
  EXPECT_TRUE(s.Paused());
  EXPECT_TRUE(s.JobExists());
}

TEST_F(Spooler, NinePinJobsSendRedrawnCharactersAsImages) {
  fonts.ChangedScreenChars.Set('x');
  fonts.Font8['x' * 32] = 0x80;
  TPrintSpooler& s = Make();
  s.EnqueuePrintFile(Job("a.$$$", CrLf({"AxB"})));
  Tick();
  EXPECT_EQ(Printed(), std::string("A\x1BK\x08\x00\x80\0\0\0\0\0\0\0B\r\n", 16));
}

TEST_F(Spooler, LaserJetSoftFontBeforeAJobThatFollowsAnother) {
  settings.Emulation = kEmulationLaserJet;
  settings.OwnCharset = true;
  TPrinterGlyph g('q', kGlyphWidth, kGlyphHeight);
  g.SetDot(0, 0, true);
  glyphs.Put(g);
  TPrintSpooler& s = Make();
  s.EnqueuePrintFile(Job("a.$$$", CrLf({"q"})));
  s.EnqueuePrintFile(Job("b.$$$", CrLf({"aq"})));
  Tick();
  EXPECT_EQ(Printed(), LaserJetRaster(g) + "\r\n");
  Tick();
  EXPECT_EQ(Printed(), SoftFontDownload(glyphs) + "a" + LaserJetRaster(g) + "\r\n");
  // Without "Eigener Zeichensatz" the lines go out as they are.
  settings.OwnCharset = false;
  s.EnqueuePrintFile(Job("c.$$$", CrLf({"q"})));
  Tick();
  EXPECT_EQ(Printed(), CrLf({"q"}));
}

}  // namespace
}  // namespace quill

/*
 * Checks the prompts that take over the bottom screen line for critical errors and for Break,
 * together with the error texts behind them. A prompt waits for its key inside the call, so each
 * test queues the keys, and a checkpoint if it wants to see the line, before it calls
 * CriticalErrorPrompt or HandleCtrlBreak. Enter and Esc decide the result, and the old line has to
 * be back afterwards. The prompt host, the Break flags and the silent flag are global and are set
 * back after each fixture test.
 */
#include "app/bottom_line_prompt.h"

#include <gtest/gtest.h>

#include "app/app_state.h"
#include "app/critical_error.h"
#include "app/ctrl_break.h"
#include "platform/headless_display.h"

namespace quill {
namespace {

class BottomLinePromptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    screen.Resize(80, 25);
    // Stands for the line that the prompt covers and must bring back.
    screen.PutText(0, 24, "status line text", 0x70);
    SetPromptHost({&screen, &display, false});
  }
  // The host points at members of this fixture and the exit function may refer to a local of the
  // test, so neither may stay installed once the test is over.
  void TearDown() override {
    SetPromptHost({});
    BreakArmed = false;
    BreakRequest = false;
    SetBreakExit(nullptr);
    AppState().criticalErrorsSilent = false;
  }
  // Captures the bottom line as the display showed it while the prompt waited.
  void CaptureWhileWaiting() {
    // Has to be queued before the answering key: when the call returns, the old line is already
    // back.
    display.PushCheckpoint([this] {
      shownText = display.Row(24);
      shownAttrs = display.RowAttrs(24);
    });
  }
  TScreenBuffer screen;
  THeadlessDisplay display{80, 25};
  std::string shownText, shownAttrs;
};

TEST_F(BottomLinePromptTest, CriticalErrorShowsMessageAndRetriesOnEnter) {
  CaptureWhileWaiting();
  display.PushKey(kbEnter);
  EXPECT_EQ(CriticalErrorPrompt(10, 2), TCriticalAnswer::Retry);
  std::string expected = " Schreibfehler auf Laufwerk C";
  // The message takes 29 columns and 19 blanks fill it up to column 48, where the key names start
  // in both prompts.
  expected += std::string(48 - expected.size(), ' ');
  expected += "Enter Wiederholen  ESC Abbruch";
  expected += std::string(80 - expected.size(), ' ');
  EXPECT_EQ(shownText, expected);
  // White on red, the key names yellow on red.
  EXPECT_EQ(shownAttrs.substr(0, 2), "4F");
  // Restored afterwards.
  EXPECT_EQ(screen.RowText(24).substr(0, 16), "status line text");
  // The buffer and the display are checked separately, since a line restored in the buffer alone
  // would leave the prompt visible.
  EXPECT_EQ(display.Row(24).substr(0, 16), "status line text");
}

TEST_F(BottomLinePromptTest, HighlightedKeysUseYellow) {
  CaptureWhileWaiting();
  display.PushKey(kbEsc);
  EXPECT_EQ(CriticalErrorPrompt(2, 0), TCriticalAnswer::Abort);
  EXPECT_EQ(shownText.substr(0, 30), " Laufwerk A ist nicht bereit  ");
  ASSERT_EQ(shownAttrs.size(), 160u);             // two hex digits per cell
  // Cell 48 starts at character 96 of the attribute string; "Enter" fills cells 48 to 52.
  EXPECT_EQ(shownAttrs.substr(48 * 2, 2), "4E");  // "E" of Enter
  EXPECT_EQ(shownAttrs.substr(53 * 2, 2), "4F");  // blank after Enter
}

TEST_F(BottomLinePromptTest, OtherKeysAreIgnoredUntilEnterOrEsc) {
  display.PushKey(kbF1);
  display.PushKey(0x1E61);
  display.PushKey(kbEsc);
  EXPECT_EQ(CriticalErrorPrompt(9, 0), TCriticalAnswer::Abort);
  // The queue is empty, so the two other keys were read and dropped, not left for the program.
  EXPECT_FALSE(display.InputPending());
}

TEST_F(BottomLinePromptTest, SilentWhileDirectoryIsRead) {
  AppState().criticalErrorsSilent = true;
  display.PushKey(kbEnter);
  // The queued Enter would have meant Retry, so Abort can only come from the silent flag.
  EXPECT_EQ(CriticalErrorPrompt(2, 0), TCriticalAnswer::Abort);
  EXPECT_TRUE(display.InputPending());  // no prompt read the key
}

// Drives count from 0 for A, so 25 is Z. Codes 1, 3 and 5 share the general text, and the printer
// messages of 9 and 14 name no drive.
TEST(CriticalError, MessageTable) {
  struct Case {
    int code, drive;
    const char* text;
  } cases[] = {
      {0, 0, "Diskette in Laufwerk A ist schreibgesch\x81tzt"},
      {1, 1, "Kritischer Fehler im Laufwerk B aufgetreten"},
      {3, 2, "Kritischer Fehler im Laufwerk C aufgetreten"},
      {5, 3, "Kritischer Fehler im Laufwerk D aufgetreten"},
      {4, 0, "Datenfehler in Laufwerk A"},
      {6, 0, "Zugriffsfehler in Laufwerk A"},
      {7, 0, "Unbekannter Medientyp in Laufwerk A"},
      {8, 0, "Sektor auf Laufwerk A nicht gefunden"},
      {9, 0, "Kein Papier im Drucker"},
      {11, 0, "Lesefehler auf Laufwerk A"},
      {12, 0, "Hardwarefehler auf Laufwerk A"},
      {13, 0, "Fehlerhafte FAT auf Laufwerk A"},
      {14, 0, "Zugriffsfehler (Drucker nicht bereit?)"},
      {15, 25, "Diskette in Laufwerk Z einlegen"},
  };
  for (const auto& c : cases) EXPECT_EQ(CriticalErrorMessage(c.code, c.drive), c.text) << c.code;
  // The same errno gives a write or a read fault, depending on the flag.
  EXPECT_EQ(CriticalCodeFromErrno(EIO, true), kCriticalWriteFault);
  EXPECT_EQ(CriticalCodeFromErrno(EIO, false), kCriticalReadFault);
}

// While Break is not armed there is no prompt: the request is only noted and the Enter stays in
// the queue.
TEST_F(BottomLinePromptTest, BreakBeforeArmingOnlySetsRequest) {
  BreakArmed = false;
  display.PushKey(kbEnter);
  HandleCtrlBreak();
  EXPECT_TRUE(BreakRequest);
  EXPECT_TRUE(display.InputPending());
}

TEST_F(BottomLinePromptTest, BreakPromptEscContinues) {
  BreakArmed = true;
  bool exited = false;
  // Records the call in a flag, so that ending the program can be tested without ending the test
  // run.
  SetBreakExit([&] { exited = true; });
  CaptureWhileWaiting();
  display.PushKey(kbEsc);
  HandleCtrlBreak();
  EXPECT_FALSE(exited);
  // Going on also withdraws the request, or it would still stand after the user chose to continue.
  EXPECT_FALSE(BreakRequest);
  EXPECT_EQ(shownText.substr(0, 18), " Break ausgel\x94st! ");
  EXPECT_EQ(shownText.substr(48), "Enter Ende   ESC Wiederaufnahme ");
  EXPECT_EQ(screen.RowText(24).substr(0, 16), "status line text");
}

TEST_F(BottomLinePromptTest, BreakPromptEnterEnds) {
  BreakArmed = true;
  bool exited = false;
  SetBreakExit([&] { exited = true; });
  display.PushKey(kbEnter);
  HandleCtrlBreak();
  EXPECT_TRUE(exited);
}

}  // namespace
}  // namespace quill

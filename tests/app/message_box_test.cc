/*
 * Opens message boxes on a simulated 80 x 25 screen and checks their layout, answers, sounds and
 * texts, then the boxes that appear when opening files runs short of memory or is interrupted.
 * Checkpoints and keys are queued first; the box then takes them from the queue, so the screen is
 * copied while it is still open and before a key closes it. A box needs a live TEditorApp around
 * it. The memory budget, the sound player, its mute switch and the text window kind are global,
 * and the tests that change them put them back.
 */
#include "common/message_box.h"

#include <gtest/gtest.h>

#include "app/ctrl_break.h"
#include "app/editor_app.h"
#include "app/file_opening.h"
#include "app_test_util.h"
#include "common/commands.h"
#include "editor/editor_module.h"
#include "editor/text_windows.h"
#include "platform/headless_display.h"
#include "platform/memory.h"
#include "textui/desktop.h"
#include "textui/window.h"

namespace quill {
namespace {

class MessageBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The player holds a pointer to this fixture, so TearDown must remove it before the fixture is
    // destroyed.
    SetSoundEventPlayer([this](const char* name) { sounds.push_back(name); });
  }
  void TearDown() override { SetSoundEventPlayer(nullptr); }
  // Shows a box once the application is up and records the screen while it is open.
  uint16_t Show(std::string_view text, uint16_t flags, std::vector<TKeyCode> keys) {
    // Has to be queued before the keys, or the box would be closed by the time the screen is
    // copied. The call to MessageBox returns only when a key has answered the box.
    display.PushCheckpoint([this] {
      screen = display.Text();
      attrs = display.Screen().AttrDump();
    });
    for (TKeyCode k : keys) display.PushKey(k);
    return MessageBox(text, flags);
  }
  // Returns screen line y from the last copy by skipping y line ends. Each line has 80 single-byte
  // characters, so a position in the result is a screen column.
  std::string Row(int y) {
    size_t start = 0;
    for (int i = 0; i < y; ++i) start = screen.find('\n', start) + 1;
    return screen.substr(start, 80);
  }
  TScratchDir dir;
  THeadlessDisplay display{80, 25};
  std::vector<std::string> sounds;
  std::string screen, attrs;
};

TEST_F(MessageBoxTest, ErrorBoxLayoutWithOneCentredButton) {
  TEditorApp app(display, {});
  // Drops sounds that starting the application may have caused.
  sounds.clear();
  EXPECT_EQ(Show("Etwas ging schief.", mfError | mfOKButton, {kbEnter}), cmOK);
  // 40 x 9 centred in the 80 x 23 desktop: columns 20..59, screen rows 8..16.
  EXPECT_EQ(Row(8).substr(20, 1), "\xC9");
  EXPECT_EQ(Row(8).substr(59, 1), "\xBB");
  EXPECT_NE(Row(8).find(" Fehler "), std::string::npos);
  EXPECT_EQ(Row(16).substr(20, 1), "\xC8");
  // Frame, two blanks and the 18 characters of the text make the 21 compared here.
  EXPECT_EQ(Row(10).substr(20, 21), "\xBA  Etwas ging schief.");
  // The OK button (10 wide) starts 15 columns from the box's left edge.
  EXPECT_EQ(Row(14).substr(35, 9), "   OK    ");
  EXPECT_EQ(sounds, (std::vector<std::string>{"FEHLER"}));
}

// Enter takes the first button and Tab moves to the second. Esc answers cmCancel even though the
// box has no such button, so callers must expect that result too.
TEST_F(MessageBoxTest, ConfirmationAnswers) {
  TEditorApp app(display, {});
  struct Case {
    std::vector<TKeyCode> keys;
    uint16_t result;
  } cases[] = {
      {{kbEnter}, cmYes},
      {{kbTab, kbEnter}, cmNo},
      {{kbEsc}, cmCancel},
      {{0x316E}, cmNo},  // the hot letter N
  };
  for (const auto& c : cases) {
    sounds.clear();
    EXPECT_EQ(Show("Wirklich?", mfConfirmation | mfYesButton | mfNoButton, c.keys), c.result);
    EXPECT_EQ(sounds, (std::vector<std::string>{"FRAGE"}));
  }
  // Two buttons: 10 + 2 + 10 = 22 columns, starting 9 columns from the left edge.
  EXPECT_NE(Row(14).find("Ja"), std::string::npos);
  // The box starts at column 20, the first button 9 further at 29 and the second 10 + 2 further at
  // 41. The labels are centred, which puts the shorter one 3 columns in and the longer one 2.
  EXPECT_EQ(Row(14).substr(29 + 3, 2), "Ja");
  EXPECT_EQ(Row(14).substr(41 + 2, 4), "Nein");
  EXPECT_NE(Row(8).find(" Best\x84tigung "), std::string::npos);
}

TEST_F(MessageBoxTest, TitlesAndSoundsOfTheKinds) {
  TEditorApp app(display, {});
  struct Case {
    uint16_t kind;
    const char *title, *sound;
  } cases[] = {{mfWarning, " Warnung ", "WARNUNG"},
               {mfError, " Fehler ", "FEHLER"},
               {mfInformation, " Information ", "HINWEIS"},
               {mfConfirmation, " Best\x84tigung ", "FRAGE"}};
  for (const auto& c : cases) {
    sounds.clear();
    // The kind is combined with the button flags in one word; it selects both title and sound.
    Show("x", c.kind | mfOKButton, {kbEnter});
    EXPECT_NE(Row(8).find(c.title), std::string::npos) << c.title;
    EXPECT_EQ(sounds, (std::vector<std::string>{c.sound}));
  }
  MuteSoundEvents(true);
  sounds.clear();
  Show("x", mfError | mfOKButton, {kbEnter});
  EXPECT_TRUE(sounds.empty());
  // The switch outlasts the box and would silence the tests that follow.
  MuteSoundEvents(false);
}

// A percent sign in the text or in a parameter must come out as it is. Only the text given
// together with a parameter list has its %s replaced, and what is inserted is not searched again:
// "100%s.txt" keeps its %s.
TEST_F(MessageBoxTest, ParametersAreNotFormats) {
  TEditorApp app(display, {});
  Show("\xAE%s\xAF: Keine passenden Dateien gefunden!", mfError | mfOKButton, {kbEnter});
  EXPECT_NE(screen.find("Keine passenden"), std::string::npos);
  display.PushCheckpoint([this] { screen = display.Text(); });
  display.PushKey(kbEnter);
  MessageBox("Datei %s fehlt", {std::string("100%s.txt")}, mfError | mfOKButton);
  EXPECT_NE(screen.find("Datei 100%s.txt fehlt"), std::string::npos);
  // A text from outside goes in as a parameter.
  display.PushCheckpoint([this] { screen = display.Text(); });
  display.PushKey(kbEnter);
  MessageBox("%s", {std::string("Die Optionendatei 50%s%d existiert nicht!")},
             mfError | mfOKButton);
  EXPECT_NE(screen.find("Die Optionendatei 50%s%d existiert"), std::string::npos) << screen;
}

// Outside of loading the message speaks of an operation and only has to be confirmed; the tests
// below get the other text, which asks whether to stop.
TEST_F(MessageBoxTest, OutOfMemoryOutsideLoading) {
  TEditorApp app(display, {});
  Show("x", mfError | mfOKButton, {kbEnter});
  display.PushCheckpoint([this] { screen = display.Text(); });
  display.PushKey(kbEnter);
  ReportOutOfMemory();
  EXPECT_NE(screen.find("Zu wenig Speicher, um Operation"), std::string::npos) << screen;
}

// A window kind that counts what it creates and can refuse or interrupt.
struct TCountingKind {
  int created = 0;
  int breakAfter = -1;
  bool invalid = false;
};

// A window whose check on creation can be made to fail.
class TRefusingWindow : public TWindow {
 public:
  TRefusingWindow(const TRect& r, bool valid) : TWindow(r, "x", 1), valid_(valid) {}
  // Only cmValid, the question asked after creation, gets the chosen answer. Other commands are
  // always agreed to.
  bool Valid(uint16_t command) override { return command == cmValid ? valid_ : true; }

 private:
  bool valid_;
};

// Five files match, but after "Ja" to the first question no other may be tried: exactly one box
// and no window.
TEST_F(MessageBoxTest, LowMemoryWhileLoadingAsksAndStops) {
  for (char c = 'a'; c <= 'e'; ++c) dir.Write(std::string(1, c) + ".txt", "x");
  size_t saved = ConvBudget();
  std::vector<std::string> boxes;
  display.PushCheckpoint([&] { boxes.push_back(display.Text()); });
  display.PushKey(kbEnter);  // "Ja": stop loading
  TEditorApp* appPtr = nullptr;
  {
    // Start with room, then run short while the files are opened.
    ConvSetBudget(saved);
    TEditorApp app(display, {});
    appPtr = &app;
    // Lowered only after the application is up, so that the shortage hits the opening of files and
    // not the start.
    ConvSetBudget(100);
    OpenMatchingFiles("*.txt");
    // Restored before the checks, because a failing ASSERT leaves the test at once and the budget
    // is global.
    ConvSetBudget(saved);
    // The wish to stop remains readable after the call, while the mark for loading in progress is
    // taken back.
    EXPECT_TRUE(AbortLoading);
    EXPECT_FALSE(LoadingFiles);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Zu wenig Speicher, um Datei zu"), std::string::npos) << boxes[0];
    EXPECT_EQ(TextWindowCount(), 0);
  }
  (void)appPtr;
}

// Names given as they are on the command line count as loading files: short memory offers to
// stop, and "Ja" leaves the remaining names unopened.
TEST_F(MessageBoxTest, LowMemoryWhileOpeningCommandLineNamesAsksAndStops) {
  dir.Write("a.txt", "x");
  dir.Write("b.txt", "x");
  size_t saved = ConvBudget();
  std::vector<std::string> boxes;
  display.PushCheckpoint([&] { boxes.push_back(display.Text()); });
  display.PushKey(kbEnter);  // "Ja": stop loading
  {
    TEditorApp app(display, {});
    ConvSetBudget(100);
    OpenCommandLineFiles({"a.txt", "b.txt"}, "");
    // Put back before the checks for the same reason as above.
    ConvSetBudget(saved);
    EXPECT_TRUE(AbortLoading);
    EXPECT_FALSE(LoadingFiles);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Zu wenig Speicher, um Datei zu"), std::string::npos) << boxes[0];
    EXPECT_EQ(TextWindowCount(), 0);
  }
}

TEST_F(MessageBoxTest, InvalidWindowIsDiscardedSilently) {
  TEditorApp app(display, {});
  TTextWindowKind saved = TextWindowKind();
  TTextWindowKind kind = saved;
  // Makes each new text window fail its validity check.
  kind.create = [](const TRect& r, const std::string&) -> TWindow* {
    return new TRefusingWindow(r, false);
  };
  SetTextWindowKind(kind);
  int before = TProgram::deskTop->Count();
  // The caller gets null and the desktop count is unchanged, so the refused window was not left
  // inserted. No key is queued, since no box is expected.
  EXPECT_EQ(OpenFileWindow("x.txt"), nullptr);
  EXPECT_EQ(TProgram::deskTop->Count(), before);
  SetTextWindowKind(saved);
}

// The break comes while the second of five matching files is being opened. That window is still
// completed, the rest of the mask and the later name z.c are dropped, and one information box
// reports it.
TEST_F(MessageBoxTest, CtrlBreakWhileOpeningStopsAfterTheMask) {
  for (char c = 'a'; c <= 'e'; ++c) dir.Write(std::string(1, c) + ".txt", "x");
  dir.Write("z.c", "x");
  InstallEditor();  // once installed, start-up keeps the kind set here
  TTextWindowKind saved = TextWindowKind();
  TTextWindowKind kind = saved;
  int created = 0;
  // Refers to created and saved by reference, so the kind must be replaced before these locals go
  // away.
  kind.create = [&](const TRect& r, const std::string& name) -> TWindow* {
    if (++created == 2) HandleCtrlBreak();  // not armed while files are opened
    return saved.create(r, name);
  };
  SetTextWindowKind(kind);
  std::vector<std::string> boxes;
  display.PushCheckpoint([&] { boxes.push_back(display.Text()); });
  display.PushKey(kbEnter);
  {
    // The names are opened by the constructor itself, so the results can be checked without Run.
    TEditorApp app(display, {"*.txt", "z.c"});
    EXPECT_EQ(TextWindowCount(), 2);
    // The request has been used up and the break is armed again, ready for normal work.
    EXPECT_FALSE(BreakRequest);
    EXPECT_TRUE(BreakArmed);
  }
  // Done after the application's block has ended and before the ASSERT, which could otherwise
  // leave the test with this kind still set.
  SetTextWindowKind(saved);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("\x99"
                          "ffnen der Dateien unterbrochen."),
            std::string::npos)
      << boxes[0];
  EXPECT_NE(boxes[0].find("Information"), std::string::npos);
}

}  // namespace
}  // namespace quill

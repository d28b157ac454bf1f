// Recording: the key assignment and its questions, what is and is not recorded, the limits.
#include "engine_test_support.h"
#include "platform/memory.h"

namespace quill::testing {
namespace {

using Recording = MacroEngineTest;

// Recorded keys still reach the editor, so the text reads "abc" after recording, and playing the
// three steps appends the same letters to give "abcabc". Steps are numbered from 1, so Step(3) is
// the last of them.
TEST_F(Recording, RecordsExactlyTheTypedKeysAndPlaysThemBack) {
  Record(kbF7, 0, false, "abc");
  ASSERT_EQ(engine.List().Count(), 1);
  const TMacro* m = engine.List().MacroAt(0);
  EXPECT_EQ(m->FirstKey, kbF7);
  EXPECT_EQ(m->SecondKey, 0);
  ASSERT_EQ(m->StepCount(), 3);  // neither F4 nor Ctrl-F4
  EXPECT_EQ(m->Step(1).Key, Char('a'));
  EXPECT_EQ(m->Step(3).Key, Char('c'));
  EXPECT_FALSE(m->InDialogs);
  EXPECT_EQ(editor.text, "abc");
  // A one-key macro still goes through both prompts. Enter at the second one means no second key,
  // which is why SecondKey is 0 above.
  EXPECT_EQ(host.prompts, (std::vector<std::string>{
                              "Welcher Taste soll das Makro zugeordnet werden?",
                              "Zweite Taste oder Tastenkombination? (ENTER f\x81r keine)"}));
  EXPECT_EQ(host.boxes,
            std::vector<std::string>{"Soll das Makro auch in Dialogfenstern aktiv sein?"});
  EXPECT_TRUE(Saw(host.status, "Nehme Makro mit der Tastenkombination F7 auf."));
  EXPECT_TRUE(Saw(host.status, "Makroaufnahme beendet. Makro jetzt abrufbar."));
  EXPECT_FALSE(engine.MacroRecording);
  EXPECT_EQ(host.contexts.front(), hcRecording);
  EXPECT_EQ(host.context, 0);

  Type({Key(kbF7)});
  Run();
  EXPECT_EQ(editor.text, "abcabc");
  EXPECT_FALSE(engine.MacroPlaying);
  EXPECT_TRUE(host.breakPrompt);
  EXPECT_EQ(host.ended, 1);
  // The recording has already put its own contexts into this list, so hcPlaying is searched for
  // anywhere in it instead of at the front.
  EXPECT_NE(std::find(host.contexts.begin(), host.contexts.end(), hcPlaying), host.contexts.end());
  EXPECT_EQ(host.context, 0);
}

TEST_F(Recording, StoppingRightAfterTheAssignmentDeletesTheEmptyMacro) {
  Record(kbF7, 0, false, "");
  EXPECT_EQ(engine.List().Count(), 0);
  EXPECT_TRUE(Saw(host.status, "Makroaufnahme abgebrochen. Makro nicht abrufbar."));
  // The command form stops as the key does.
  host.keys = {{kbF8, 0}, {kbEnter, 0}};
  host.answers = {cmNo};
  // Starting and stopping by command must leave no step behind either: of the three events just
  // the x is counted below.
  Type({Command(cmRecordMacro), Key(Char('x')), Command(cmStopRecording)});
  Run();
  ASSERT_EQ(engine.List().Count(), 1);
  EXPECT_EQ(engine.List().MacroAt(0)->StepCount(), 1);
}

// Each row breaks off the assignment at a later question than the rows for the first key, or at
// the same one by another answer. Enter is a valid reply for the second key but ends the
// assignment when given for the first.
TEST_F(Recording, AssignmentAnswersThatEndIt) {
  const struct {
    const char* what;
    std::deque<TQueriedKey> keys;
    std::deque<uint16_t> answers;
  } cases[] = {
      {"Esc for the key", {{kbEsc, 0}}, {}},
      {"Enter for the key", {{kbEnter, 0}}, {}},
      {"Esc for the second key", {{kbF7, 0}, {kbEsc, 0}}, {}},
      {"Cancel for the dialog question", {{kbF7, 0}, {kbEnter, 0}}, {cmCancel}},
  };
  for (const auto& c : cases) {
    host.keys = c.keys;
    host.answers = c.answers;
    // With the assignment ended, the x after F4 is ordinary typing. The editor is not reset
    // between rows, so four rows leave "xxxx".
    Type({Key(kbF4), Key(Char('x'))});
    Run();
    EXPECT_FALSE(engine.MacroRecording) << c.what;
    EXPECT_EQ(engine.List().Count(), 0) << c.what;
  }
  EXPECT_EQ(editor.text, "xxxx");  // typed, not recorded
}

TEST_F(Recording, AKeyInUseIsOverwrittenOnlyOnYes) {
  Record(kbF7, 0, false, "a");
  for (uint16_t answer : {cmNo, cmCancel}) {
    // One queued key is enough to reach the overwrite question; neither No nor Cancel may touch
    // the stored macro, whose first step must still be 'a'.
    host.keys = {{kbF7, 0}};
    host.answers = {answer};
    Type({Key(kbF4)});
    Run();
    EXPECT_EQ(host.boxes.back(),
              "Tastenkombination schon belegt! \x9A"
              "berschreiben?");
    EXPECT_FALSE(engine.MacroRecording);
    ASSERT_EQ(engine.List().Count(), 1);
    EXPECT_EQ(engine.List().MacroAt(0)->Step(1).Key, Char('a'));
  }
  host.keys = {{kbF7, 0}, {kbEnter, 0}};
  // The answers are taken in order: cmYes allows overwriting, cmNo declines the use in dialogs.
  // The count stays at 1 because the new macro replaces the old one.
  host.answers = {cmYes, cmNo};
  Type({Key(kbF4), Key(Char('b')), Key(kbCtrlF4)});
  Run();
  ASSERT_EQ(engine.List().Count(), 1);
  EXPECT_EQ(engine.List().MacroAt(0)->Step(1).Key, Char('b'));
}

TEST_F(Recording, AFirstKeyOfTwoKeyMacrosNeedsASecondKey) {
  Record(kbAltM, Char('x'), false, "1");
  ASSERT_EQ(engine.List().Count(), 1);
  EXPECT_EQ(engine.List().MacroAt(0)->SecondKey, Char('X'));  // stored upper-case
  EXPECT_TRUE(Saw(host.status, "Nehme Makro mit der Tastenkombination Alt-M X auf."));
  // Enter is refused while two-key macros of Alt-M exist; OK asks again, Cancel ends.
  host.boxes.clear();
  // The first Enter brings up the refusal, cmOK leads back to the prompt, the second Enter brings
  // it up again and cmCancel gives up. That makes two identical boxes and leaves the list as it
  // was.
  host.keys = {{kbAltM, 0}, {kbEnter, 0}, {kbEnter, 0}};
  host.answers = {cmOK, cmCancel};
  Type({Key(kbF4)});
  Run();
  EXPECT_EQ(host.boxes,
            (std::vector<std::string>(
                2, "Sie m\x81ssen eine zweite Taste oder Tastenkombination eingeben!")));
  EXPECT_EQ(host.prompts.back(), "Bitte zweite Taste oder Tastenkombination eingeben!");
  EXPECT_EQ(engine.List().Count(), 1);
  // The same pair again is a key in use; another second key is a new macro.
  host.keys = {{kbAltM, 0}, {Char('x'), 0}};
  host.answers = {cmNo};
  Type({Key(kbF4)});
  Run();
  EXPECT_EQ(host.boxes.back(),
            "Tastenkombination schon belegt! \x9A"
            "berschreiben?");
  Record(kbAltM, Char('y'), false, "2");
  EXPECT_EQ(engine.List().Count(), 2);
}

TEST_F(Recording, OnlyKeysInTheRightPlacesAreRecorded) {
  // Mouse events and commands are not recorded; keys in a dialog only with the flag.
  host.keys = {{kbF7, 0}, {kbEnter, 0}};
  host.answers = {cmNo};
  TEvent click;
  click.what = evMouseDown;
  // The '%' opens the editor's dialog and Esc closes it. The '%' itself is typed before the dialog
  // is open, so it is recorded even without the flag.
  Type({Key(kbF4), Key(Char('a')), click, Command(cmSave), Key(Char('%')), Key(Char('b')),
        Key(kbEsc), Key(Char('c')), Key(kbCtrlF4)});
  Run();
  const TMacro* m = engine.List().MacroAt(0);
  ASSERT_EQ(m->StepCount(), 3);  // a, %, c: the dialog's b and Esc are not in it
  EXPECT_EQ(m->Step(2).Key, Char('%'));
  EXPECT_EQ(m->Step(3).Key, Char('c'));

  host.keys = {{kbF8, 0}, {kbEnter, 0}};
  host.answers = {cmYes};
  Type({Key(kbF4), Key(Char('%')), Key(Char('b')), Key(kbEsc), Key(kbCtrlF4)});
  Run();
  // Two macros are in the list by now, so this one is looked up by its key. With the flag its
  // steps are %, b and Esc.
  const TMacro* m2 = engine.List().MacroAt(engine.List().FindExact(kbF8, 0));
  EXPECT_TRUE(m2->InDialogs);
  EXPECT_EQ(m2->StepCount(), 3);
}

TEST_F(Recording, StartedInADialogRunsInDialogsWithoutAsking) {
  host.modal = TModalKind::Dialog;
  host.keys = {{kbF7, 0}, {kbEnter, 0}};
  // No answer is queued, because the question about dialogs must not come up when recording starts
  // inside one.
  Type({Key(kbF4), Key(Char('b')), Key(kbCtrlF4)});
  Run();
  ASSERT_EQ(engine.List().Count(), 1);
  EXPECT_TRUE(engine.List().MacroAt(0)->InDialogs);
  EXPECT_TRUE(host.boxes.empty());
  EXPECT_EQ(editor.dialogKeys, std::vector<TKeyCode>{Char('b')});
}

TEST_F(Recording, ShiftStateOfEachKeyIsRecordedAndPlayed) {
  host.keys = {{kbF7, 0}, {kbEnter, 0}};
  host.answers = {cmNo};
  Type({Key(kbF4), Key(kbRight, kbShift), Key(kbRight, kbLeftShift), Key(kbCtrlF4)});
  Run();
  EXPECT_EQ(engine.List().MacroAt(0)->Step(1).Shift, kbShift);
  EXPECT_EQ(editor.shiftedMoves, 2);
  // The counter runs on from the two moves made while recording. It reaches 4 only if playback
  // takes the Shift state from the steps and not from the keyboard.
  Type({Key(kbF7)});  // played with no Shift held
  Run();
  EXPECT_EQ(editor.shiftedMoves, 4);
}

TEST_F(Recording, TheTenThousandAndFirstKeyEndsTheRecording) {
  host.keys = {{kbF7, 0}, {kbEnter, 0}};
  host.answers = {cmNo};
  Type({Key(kbF4)});
  // One key more than a macro can hold. The surplus key ends the recording and is not stored, yet
  // it still reaches the editor, so the text is one character longer than the macro.
  TypeText(std::string(kMaxMacroSteps + 1, 'z'));
  Run();
  EXPECT_FALSE(engine.MacroRecording);
  EXPECT_EQ(engine.List().MacroAt(0)->StepCount(), kMaxMacroSteps);
  EXPECT_EQ(host.boxes.back(), "Makro zu lang!\nAufnahme beendet.");
  EXPECT_EQ(editor.text.size(), static_cast<size_t>(kMaxMacroSteps + 1));
}

TEST_F(Recording, LackOfMemoryEndsTheRecordingKeepingItsSteps) {
  const size_t budget = ConvBudget();
  host.keys = {{kbF7, 0}, {kbEnter, 0}};
  host.answers = {cmNo};
  Type({Key(kbF4), Key(Char('a')), Key(Char('b'))});
  Run();
  // Budget less available memory is what is in use, so this leaves a single byte free: with a
  // budget of 1000 and 400 available, the new budget is 601. The first two keys had to be run
  // beforehand, under the full budget, to be stored.
  ConvSetBudget(ConvBudget() - MemAvail() + 1);
  Type({Key(Char('c'))});
  Run();
  // The budget outlives the test body, so it is restored before the checks.
  ConvSetBudget(budget);
  EXPECT_FALSE(engine.MacroRecording);
  EXPECT_EQ(host.boxes.back(),
            "Zu wenig Speicher f\x81r weitere Makroaufnahme.\nAufnahme beendet.");
  EXPECT_EQ(engine.List().MacroAt(0)->StepCount(), 2);
}

TEST_F(Recording, NoMemoryForTheRecordReportsIt) {
  const size_t budget = ConvBudget();
  // Five bytes are too few for the macro record itself, so the failure comes before any step is
  // recorded. It is reported through the host's out-of-memory call, and no empty macro may remain
  // in the list.
  ConvSetBudget(ConvBudget() - MemAvail() + 5);
  host.keys = {{kbF7, 0}, {kbEnter, 0}};
  Type({Key(kbF4)});
  Run();
  ConvSetBudget(budget);
  EXPECT_EQ(host.outOfMemory, 1);
  EXPECT_FALSE(engine.MacroRecording);
  EXPECT_EQ(engine.List().Count(), 0);
}

}  // namespace
}  // namespace quill::testing

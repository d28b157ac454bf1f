// Playing: calls by one and two keys, repeat counts, dialogs, the menu and start-up macros,
// the jump language and Ctrl-Break.
#include "engine_test_support.h"

namespace quill::testing {
namespace {

using Playing = MacroEngineTest;

// Ctrl-K, the command letter and its parameter keys.
std::vector<TEvent> Jump(char command, const std::string& parameters) {
  std::vector<TEvent> v{Key(kbCtrlK), Key(Char(command))};
  for (char c : parameters) v.push_back(Key(Char(c)));
  return v;
}

std::vector<TEvent> operator+(std::vector<TEvent> a, const std::vector<TEvent>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(Playing, TwoKeyMacroIsCalledByBothKeys) {
  Make(kbF7, Keys("one"));
  auto m = TMacro::Create(kbAltM, Char('X'));
  for (const TEvent& e : Keys("two")) m->AppendStep({e.keyDown.keyCode, 0});
  engine.List().InsertMacro(std::move(m));
  Type({Key(kbAltM), Key(Char('x'))});  // the second key as typed, lower case
  Run();
  EXPECT_EQ(editor.text, "two");
  // A second key without macro: the first key goes on, the second is put back and typed.
  Type({Key(kbAltM), Key(Char('q'))});
  Run();
  EXPECT_EQ(editor.text, "twoq");
  ASSERT_EQ(editor.others.size(), 1u);
  EXPECT_EQ(editor.others[0].keyDown.keyCode, kbAltM);
  Type({Key(kbF7)});
  Run();
  EXPECT_EQ(editor.text, "twoqone");
}

TEST_F(Playing, MacrosDoNotCallMacrosAndPrefixKeysAreNotLookedUp) {
  Make(kbF7, Keys("x"));
  Make(kbF8, {Key(Char('y')), Key(kbF7)});
  Type({Key(kbF8)});
  Run();
  EXPECT_EQ(editor.text, "y");
  ASSERT_EQ(editor.others.size(), 1u);
  EXPECT_EQ(editor.others[0].keyDown.keyCode, kbF7);  // delivered as a key
  // The key that completes Ctrl-K belongs to the editor command, even if it is a macro key.
  editor.others.clear();
  Type({Key(kbCtrlK), Key(kbF7)});
  Run();
  EXPECT_EQ(editor.text, "y");
  EXPECT_FALSE(engine.MacroPlaying);
}

TEST_F(Playing, RepeatCountRunsTheStepsThatManyTimes) {
  Make(kbF7, Keys("ab"));
  host.keys = {{kbF7, 0}};
  host.repeats = {{"3", mfUpdateWindows}};
  engine.RepeatMacro();
  Run();
  EXPECT_EQ(editor.text, "ababab");
  EXPECT_EQ(host.prompts.front(),
            "Dr\x81"
            "cken Sie die Taste des gew\x81nschten Makros!");
  // A count that is no number asks again; 0 runs nothing; the last count is proposed.
  host.keys = {{kbF7, 0}};
  host.repeats = {{"x1", mfUpdateWindows}, {"10000", mfUpdateWindows}, {"0", 0}};
  engine.RepeatMacro();
  Run();
  EXPECT_EQ(host.boxes, std::vector<std::string>(2, "Fehlerhafte Eingaben!"));
  EXPECT_EQ(editor.text, "ababab");
  EXPECT_EQ(engine.MacroFlags, 0);
  ASSERT_EQ(host.repeatsShown.size(), 4u);
  EXPECT_EQ(host.repeatsShown[1].count, "3");  // the count of the last run is proposed
  EXPECT_EQ(host.repeatsShown[1].flags, mfUpdateWindows);
  EXPECT_FALSE(engine.MacroPlaying);
}

TEST_F(Playing, RepeatAsksForTheSecondKeyAndReportsUnknownKeys) {
  auto m = TMacro::Create(kbAltM, Char('X'));
  m->AppendStep({Char('z'), 0});
  engine.List().InsertMacro(std::move(m));
  host.keys = {{kbAltM, 0}, {Char('x'), 0}};
  host.repeats = {{" 2 ", mfUpdateWindows}};
  engine.RepeatMacro();
  Run();
  EXPECT_EQ(editor.text, "zz");
  EXPECT_EQ(host.prompts.back(),
            "Dr\x81"
            "cken Sie die zweite Tastenkombination des gew\x81nschten Makros!");
  host.keys = {{kbF9, 0}};
  engine.RepeatMacro();
  EXPECT_EQ(host.boxes.back(), "Kein Makro f\x81r diesen Schl\x81ssel definiert!");
  host.boxes.clear();
  host.keys = {{kbEsc, 0}};
  engine.RepeatMacro();
  EXPECT_TRUE(host.boxes.empty());
}

TEST_F(Playing, CtrlBreakInTheSecondRepetitionEndsTheRun) {
  Make(kbF7, Keys("abc"));
  host.onPoll = [&](int poll) {
    if (poll == 5) host.breakHit = true;
  };
  host.keys = {{kbF7, 0}};
  host.repeats = {{"3", mfUpdateWindows}};
  engine.RepeatMacro();
  Run();
  EXPECT_EQ(editor.text, "abcab");  // the step already built is still delivered
  EXPECT_TRUE(Saw(host.status, "Makroausf\x81hrung abgebrochen."));
  EXPECT_FALSE(host.breakHit);
  EXPECT_TRUE(host.breakPrompt);
}

TEST_F(Playing, WithoutTheDialogFlagTheRunWaitsForTheDialogToClose) {
  Make(kbF7, Keys("a%bc"));
  Type({Key(kbF7)});
  Run();
  EXPECT_EQ(editor.text, "a");
  EXPECT_TRUE(engine.MacroPlaying);    // waiting while the dialog is open
  Type({Key(Char('u')), Key(kbEsc)});  // the user works in the dialog and closes it
  Run();
  EXPECT_EQ(editor.dialogKeys, std::vector<TKeyCode>{Char('u')});
  EXPECT_EQ(editor.text, "abc");
  EXPECT_FALSE(engine.MacroPlaying);
  // With the flag the steps go into the dialog.
  editor = TMiniEditor();
  Make(kbF8, Keys("a%b") + std::vector<TEvent>{Key(kbEsc)} + Keys("c"), true);
  Type({Key(kbF8)});
  Run();
  EXPECT_EQ(editor.text, "ac");
  EXPECT_EQ(editor.dialogKeys, std::vector<TKeyCode>{Char('b')});
}

TEST_F(Playing, CtrlBreakEndsARunThatWaits) {
  Make(kbF7, Keys("a%bc"));
  Type({Key(kbF7)});
  Run();
  ASSERT_TRUE(engine.MacroPlaying);
  host.breakHit = true;
  TEvent e;
  engine.GetEvent(e);
  EXPECT_FALSE(engine.MacroPlaying);
  EXPECT_TRUE(host.breakPrompt);
}

TEST_F(Playing, MenuEntriesStartupMacroAndCtrlF12) {
  Make(kbF7, Keys("a"))->SetDescription("Eins");
  Make(kbF8, Keys("b"));
  Make(kbAltM, Keys("c"))->SetDescription("Drei");
  const std::vector<TMacroMenuItem> items = engine.MenuItems();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].index, 0);  // Alt-M sorts first
  EXPECT_EQ(items[0].text, "Drei");
  EXPECT_EQ(items[0].keyText, "Alt-M");
  EXPECT_EQ(items[1].index, 1);
  EXPECT_EQ(items[1].keyText, "F7");
  engine.RunMenuMacro("Eins");
  Run();
  EXPECT_EQ(editor.text, "a");
  engine.RunMenuMacro("Keins");
  Run();
  EXPECT_EQ(editor.text, "a");
  engine.SetStartupMacro(engine.List().FindExact(kbF8, 0));
  engine.RunStartupMacro();
  Run();
  EXPECT_EQ(editor.text, "ab");
  // The start-up macro stays the same macro when others come and go.
  Make(kbAltA, Keys("d"));
  EXPECT_EQ(engine.StartupMacro(), engine.List().FindExact(kbF8, 0));
  // Ctrl-F12 stops a run that waits.
  Make(kbF9, Keys("%x"));
  Type({Key(kbF9)});
  Run();
  ASSERT_TRUE(engine.MacroPlaying);
  engine.StopPlayer();
  EXPECT_FALSE(engine.MacroPlaying);
}

TEST_F(Playing, ConditionalJumpLoopEndsOnItsCondition) {
  // x, then "jump 7 steps back while marker 1's column is greater than the cursor's".
  Make(kbF7, Keys("x") + Jump('J', ">-06"));
  editor.markerSet = true;
  editor.markerCol = 10;
  Type({Key(kbF7)});
  Run();
  EXPECT_EQ(editor.text, std::string(9, 'x'));
  EXPECT_EQ(editor.col, 10);
  EXPECT_TRUE(host.boxes.empty());
  EXPECT_FALSE(engine.MacroPlaying);
}

TEST_F(Playing, RecordedJumpLoopsOnPlayback) {
  // While recording the jump only takes its keys; they become steps of the macro.
  host.keys = {{kbF7, 0}, {kbEnter, 0}};
  host.answers = {cmNo};
  Type({Key(kbF4), Key(Char('x'))});
  for (const TEvent& e : Jump('J', "a>-07")) Type({e});  // 'a' is not accepted, ignored
  Type({Key(kbCtrlF4)});
  Run();
  ASSERT_EQ(engine.List().Count(), 1);
  EXPECT_EQ(engine.List().MacroAt(0)->StepCount(), 8);
  EXPECT_EQ(editor.text, "x");
  editor.markerSet = true;
  editor.markerCol = 6;
  Type({Key(kbF7)});
  Run();
  EXPECT_EQ(editor.text, "xxxxx");
}

TEST_F(Playing, ConditionalJumpsCompareWithMarkerOneOfTheSameText) {
  const struct {
    char command, condition;
    int markerCol;
    const char* markerFile;
    bool jumps;
  } cases[] = {
      {'J', '=', 3, "a.txt", true},  {'J', '=', 4, "a.txt", false}, {'J', '#', 4, "a.txt", true},
      {'J', '<', 2, "a.txt", true},  {'J', '>', 2, "a.txt", false}, {'M', '=', 9, "a.txt", true},
      {'M', '#', 1, "a.txt", false}, {'J', '=', 3, "b.txt", false}, {'M', '=', 1, "b.txt", false},
  };
  for (const auto& c : cases) {
    engine.ReplaceList(nullptr);
    editor = TMiniEditor();
    editor.markerSet = true;
    editor.markerCol = c.markerCol;
    editor.markerFile = c.markerFile;
    // xy, then a forward jump over the z when the condition holds. Marker and cursor are on
    // line 1; the marker's column is c.markerCol, the cursor's 3.
    Make(kbF7, Keys("xy") + Jump(c.command, std::string(1, c.condition) + "+01") + Keys("zw"));
    Type({Key(kbF7)});
    Run();
    EXPECT_EQ(editor.text, c.jumps ? "xyw" : "xyzw") << c.command << c.condition << c.markerCol;
  }
}

TEST_F(Playing, JumpTargetsThatAreRefused) {
  const struct {
    std::vector<TEvent> steps;
    const char* message;
    const char* text;
  } cases[] = {
      {Keys("abcd") + Jump('Q', "-04"),
       "Sprungziel muss mindestens 6 Schritte zur\x81"
       "ckliegen. (Endlosschleife)",
       "abcd"},
      {Keys("ab") + Jump('Q', "-09") + Keys("c"), "Sprungziel f\x81r Makroschleife nicht gefunden!",
       "abc"},
  };
  for (const auto& c : cases) {
    engine.ReplaceList(nullptr);
    editor = TMiniEditor();
    host.boxes.clear();
    Make(kbF7, c.steps);
    Type({Key(kbF7)});
    Run();
    EXPECT_EQ(host.boxes, std::vector<std::string>{c.message});
    EXPECT_EQ(editor.text, c.text);  // the run goes on with the next step
  }
}

TEST_F(Playing, ForwardJumpBeyondTheEndEndsTheWholeRun) {
  Make(kbF7, Keys("a") + Jump('Q', "+20") + Keys("b"));
  host.keys = {{kbF7, 0}};
  host.repeats = {{"3", mfUpdateWindows}};
  engine.RepeatMacro();
  Run();
  EXPECT_EQ(editor.text, "a");
  EXPECT_FALSE(engine.MacroPlaying);
}

TEST_F(Playing, CtrlBreakStopsAnEndlessLoop) {
  // A backward jump of 05 is accepted; its digits are the macro's last steps, and it still
  // jumps, for ever.
  Make(kbF7, Keys("a") + Jump('Q', "-05"));
  host.onPoll = [&](int poll) {
    if (poll == 600) host.breakHit = true;
  };
  Type({Key(kbF7)});
  Run();
  EXPECT_FALSE(engine.MacroPlaying);
  EXPECT_EQ(editor.text, std::string(100, 'a'));
  EXPECT_TRUE(Saw(host.status, "Makroausf\x81hrung abgebrochen."));
  EXPECT_TRUE(host.boxes.empty()) << "no target error";
}

TEST_F(Playing, EscEndsAJumpCommandAndOutsideMacrosJumpsDoNothing) {
  Make(kbF7, Keys("ab") + Jump('Q', "-") + std::vector<TEvent>{Key(kbEsc)} + Keys("c"));
  Type({Key(kbF7)});
  Run();
  EXPECT_EQ(editor.text, "abc");
  Type({Key(kbCtrlK), Key(Char('q')), Key(Char('-'))});
  Run();
  EXPECT_EQ(editor.text, "abc-");  // the jump took no parameter: '-' is typed
}

TEST_F(Playing, WaitsForAKeyFromTheKeyboard) {
  Make(kbF7, Keys("a") + std::vector<TEvent>{Key(kbCtrlK), Key(Char('d'))} + Keys("b"));
  Type({Key(kbF7), Key(Char('u'))});
  Run();
  EXPECT_EQ(host.waitKeys, 1);
  EXPECT_EQ(editor.text, "ab");  // the user's key only ended the wait
}

}  // namespace
}  // namespace quill::testing

namespace quill::testing {
namespace {

TEST_F(MacroEngineTest, WindowUpdatesAreHeldForOneRunWithoutTheFlag) {
  Make(kbF7, Keys("ab"));
  host.keys = {{kbF7, 0}};
  host.repeats = {{"2", 0}};
  bool heldDuringRun = false;
  host.onPoll = [&](int) { heldDuringRun = host.held; };
  engine.RepeatMacro();
  Run();
  EXPECT_TRUE(heldDuringRun);
  EXPECT_FALSE(host.held);
  EXPECT_EQ(engine.MacroFlags, mfUpdateWindows);  // back on after the run
  EXPECT_EQ(editor.text, "abab");
}

TEST_F(MacroEngineTest, CtrlF12StopsARunThatWaits) {
  Make(kbF7, Keys("%x"));
  Type({Key(kbF7)});
  Run();
  ASSERT_TRUE(engine.MacroPlaying);
  Type({Key(kbCtrlF12)});
  Run();
  EXPECT_FALSE(engine.MacroPlaying);
  EXPECT_TRUE(editor.dialogKeys.empty()) << "the key stops the player, the dialog never sees it";
}

}  // namespace
}  // namespace quill::testing

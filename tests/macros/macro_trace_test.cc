// Single-step mode: the step display and its status contexts, stepping, moving, inserting and
// deleting steps, pausing, help and the end of a traced run.
#include "engine_test_support.h"
#include "textui/view.h"

namespace quill::testing {
namespace {

class Tracing : public MacroEngineTest {
 protected:
  void SetUp() override {
    Type({Command(cmMacroStepMode)});
    Run();
    ASSERT_TRUE(engine.MacroSingleStep);
    Make(kbF7, {Key(Char('a')), Key(kbRight, kbShift), Key(Char('c'))});
    Type({Key(kbF7)});
    Run();
    ASSERT_TRUE(engine.MacroPlaying);
  }
  void Press(std::initializer_list<TEvent> events) {
    Type(events);
    Run();
  }
};

TEST_F(Tracing, ShowsTheStepAndPlaysItOnF4) {
  EXPECT_EQ(host.status.front(), "Einzelschrittmodus f\x81r Makros eingeschaltet.");
  EXPECT_EQ(host.context, hcMacroTrace);
  EXPECT_EQ(host.trace, "1: A");
  EXPECT_EQ(editor.text, "");  // nothing is played before F4
  Press({Key(kbF4)});
  EXPECT_EQ(editor.text, "a");
  EXPECT_EQ(host.trace, "2: Shift-Rechts ");
  Press({Command(cmTraceStep)});  // the status-line item does the same
  EXPECT_EQ(editor.shiftedMoves, 1);
  EXPECT_EQ(host.trace, "3: C");
  Press({Key(kbF4)});
  EXPECT_EQ(editor.text, "a c");  // Right moved past the end of the line
  EXPECT_FALSE(engine.MacroPlaying);
  EXPECT_EQ(host.status.back(), "Letzter Schritt des Makros ausgef\x81hrt.");
  EXPECT_EQ(host.context, 0);
}

TEST_F(Tracing, ArrowsMoveTheShownStepWithoutPlaying) {
  Press({Key(kbDown), Key(kbDown), Key(kbDown)});
  EXPECT_EQ(host.trace, "3: C");  // not beyond the last step
  Press({Key(kbUp), Key(kbUp), Key(kbUp)});
  EXPECT_EQ(host.trace, "1: A");  // not before the first
  Press({Key(kbDown), Key(kbDown), Key(kbF4)});
  EXPECT_EQ(editor.text, "c");
}

TEST_F(Tracing, InsertAndDeleteChangeTheMacro) {
  host.keys = {{Char('q'), 0}};
  Press({Key(kbIns)});
  EXPECT_EQ(host.prompts.back(), "Bitte die einzuf\x81gende Tastenkombination eingeben!");
  const TMacro* m = engine.List().MacroAt(0);
  ASSERT_EQ(m->StepCount(), 4);
  EXPECT_EQ(m->Step(1).Key, Char('q'));  // letters keep their case
  EXPECT_EQ(host.trace, "1: Q");
  Press({Key(kbDown), Key(kbDel)});
  ASSERT_EQ(m->StepCount(), 3);
  EXPECT_EQ(m->Step(2).Key, kbRight);
  Press({Key(kbDown), Key(kbDown), Key(kbDel)});  // the last step: the display follows
  EXPECT_EQ(m->StepCount(), 2);
  EXPECT_EQ(host.trace, "2: Shift-Rechts ");
  Press({Key(kbDel), Key(kbDel)});  // nothing left to play
  EXPECT_FALSE(engine.MacroPlaying);
}

TEST_F(Tracing, PauseLetsTheUserWork) {
  Press({Key(kbShiftF4)});
  EXPECT_TRUE(engine.MacroPaused);
  EXPECT_EQ(host.context, hcPlaybackPaused);
  Press({Key(Char('u')), Key(kbDown), Key(kbF4)});  // the user's own keys
  EXPECT_EQ(editor.text, "u");
  Press({Command(cmTracePause)});
  EXPECT_EQ(host.context, hcMacroTrace);
  EXPECT_EQ(host.trace, "1: A");
  Press({Key(kbF4)});
  EXPECT_EQ(editor.text, "ua");
}

TEST_F(Tracing, EndAndCtrlBreakEndTheTracedRun) {
  Press({Command(cmTraceEnd)});
  EXPECT_FALSE(engine.MacroPlaying);
  EXPECT_EQ(host.status.back(), "Makroverfolgung abgebrochen.");
  EXPECT_TRUE(host.breakPrompt);
  Press({Key(kbF7)});
  ASSERT_TRUE(engine.MacroPlaying);
  host.breakHit = true;
  Press({});
  EXPECT_FALSE(engine.MacroPlaying);
  EXPECT_EQ(host.status.back(), "Makroverfolgung abgebrochen.");
  EXPECT_FALSE(host.breakHit);
}

TEST_F(Tracing, HelpHoldsTheRun) {
  Press({Key(kbF1), Command(cmHelpIndex)});
  EXPECT_EQ(host.helps, (std::vector<uint16_t>{cmHelp, cmHelpIndex}));
  EXPECT_FALSE(engine.MacroPaused);
  EXPECT_EQ(editor.text, "");
}

TEST_F(Tracing, TracingCommandsAreOffWhileATracedStepRuns) {
  // A step that is F4 must reach its target, not the status line's tracing item.
  TView::EnableCommand(cmTraceStep);
  Press({Key(kbF4)});
  EXPECT_TRUE(TView::CommandEnabled(cmTraceStep)) << "enabled again by the user's next event";
  TEvent e;
  host.input.push_back(Key(kbF4));
  engine.GetEvent(e);  // the user's F4 asks for the step
  engine.GetEvent(e);  // which is fed now
  EXPECT_EQ(e.keyDown.keyCode, kbRight);
  EXPECT_FALSE(TView::CommandEnabled(cmTraceStep));
}

TEST_F(Tracing, StepModeOffGoesOnNormally) {
  Press({Command(cmMacroStepMode)});
  EXPECT_EQ(host.status.back(), "Einzelschrittmodus f\x81r Makros ausgeschaltet.");
  EXPECT_EQ(editor.text, "a c");  // Right moved past the end of the line
  EXPECT_FALSE(engine.MacroPlaying);
}

}  // namespace
}  // namespace quill::testing

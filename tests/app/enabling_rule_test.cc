// The enabling rule, situation by situation: the facts in, the enabled commands out.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/update_commands.h"
#include "common/commands.h"
#include "common/help_contexts.h"
#include "textui/program.h"

namespace quill {
namespace {

TEnablingFacts NoWindow() {
  return {};
}

TEnablingFacts TextWindow(bool block) {
  TEnablingFacts f;
  f.textWindows = 1;
  f.frontContext = hcTextView;
  f.currentView = true;
  f.selectedIsTextWindow = true;
  f.currentHasBlock = block;
  f.iconizable = true;
  return f;
}

struct TSituation {
  const char* name;
  std::function<TEnablingFacts()> facts;
  std::vector<TCommand> on;
  std::vector<TCommand> off;
  bool startAllOn = true;  // the set before the rule: everything on (or everything off)
};

const std::vector<TCommand> kAllBlock = {20, 158, 161, 163, 164, 165, 167, 178, 179};

std::vector<TCommand> Join(std::vector<TCommand> a, const std::vector<TCommand>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const TSituation kSituations[] = {
    {"no window",
     NoWindow,
     {cmRecordMacro},
     Join(kAllBlock, {cmSave,
                      cmSaveAs,
                      cmSaveAll,
                      cmPrint,
                      cmSearchDialog,
                      cmRevert,
                      cmTile,
                      cmCascade,
                      cmShowError,
                      cmPrevError,
                      cmNextError,
                      cmPaste,
                      cmPrintBlock,
                      cmColumnMode,
                      cmLineDrawing,
                      cmClearClipboard,
                      cmPickList,
                      cmUndoClose,
                      cmArrangeIcons,
                      cmMacroList,
                      cmStopRecording,
                      cmFindRuntimeError,
                      cmClearPrintQueue,
                      cmRunProgram1})},
    {"text window without block",
     [] { return TextWindow(false); },
     {cmSave, cmSaveAs, cmSaveAll, cmPrint, cmSearchDialog, cmColumnMode, cmLineDrawing, cmTile,
      cmCascade, cmArrangeIcons, cmTwinWindow, cmFileInfo},
     Join(kAllBlock, {cmPrintBlock, cmPaste, cmRevert})},
    {"text window with block",
     [] { return TextWindow(true); },
     Join(kAllBlock, {cmPrintBlock, cmSave}),
     {cmPaste}},
    {"text window, clipboard holds a block",
     [] {
       TEnablingFacts f = TextWindow(false);
       f.clipboardHasBlock = true;
       f.clipboardHasText = true;
       return f;
     },
     {cmPaste, cmClearClipboard},
     {cmCopyBlock}},
    {"clipboard window in front",
     [] {
       TEnablingFacts f = TextWindow(true);
       f.textWindows = 0;  // the clipboard is not counted
       f.currentIsClipboard = true;
       f.currentModified = true;
       f.clipboardHasBlock = true;
       return f;
     },
     {},
     Join(kAllBlock, {cmSave, cmRevert, cmPaste, cmPrintBlock, cmTile})},
    {"modified text that is current",
     [] {
       TEnablingFacts f = TextWindow(false);
       f.currentModified = true;
       return f;
     },
     {cmRevert},
     {}},
    {"modified text not current (another view is)",
     [] {
       TEnablingFacts f = TextWindow(false);
       f.currentModified = false;  // the current view's own text is unchanged
       return f;
     },
     {},
     {cmRevert}},
    {"text window behind a dialog-like window",
     [] {
       TEnablingFacts f = TextWindow(true);
       f.frontContext = hcAsciiTableWindow;
       f.selectedIsTextWindow = false;
       return f;
     },
     {cmTile},
     Join(kAllBlock, {cmSave, cmSearchDialog, cmPrintBlock})},
    {"line-drawing mode counts as a text view",
     [] {
       TEnablingFacts f = TextWindow(true);
       f.frontContext = hcLineDrawSingle;
       return f;
     },
     Join(kAllBlock, {cmSave}),
     {}},
    {"program output marking with block",
     [] {
       TEnablingFacts f;
       f.outputWindowOpen = true;
       f.frontContext = hcProgramOutputMark;
       f.outputHasBlock = true;
       f.clipboardHasBlock = true;
       return f;
     },
     {cmCopyBlock, cmColumnMode, cmTile, cmCascade},
     {cmCut, cmDeleteBlock, cmSortBlock, cmPrintBlock, cmPaste, cmSave}},
    {"program output marking without block",
     [] {
       TEnablingFacts f;
       f.outputWindowOpen = true;
       f.frontContext = hcProgramOutputMark;
       return f;
     },
     {cmColumnMode},
     Join(kAllBlock, {cmPrintBlock})},
    {"program output keeps column mode as it was",
     [] {
       TEnablingFacts f;
       f.outputWindowOpen = true;
       f.frontContext = hcProgramOutput;
       return f;
     },
     {},
     {cmColumnMode, cmSave},
     false},
    {"calculator in front",
     [] {
       TEnablingFacts f = TextWindow(true);
       f.frontContext = hcCalculatorWindow;
       f.selectedIsTextWindow = false;
       f.clipboardHasBlock = true;
       return f;
     },
     {cmCopyBlock, cmPaste},
     {cmCut, cmDeleteBlock, cmPrintBlock}},
    {"errors: first of three",
     [] {
       TEnablingFacts f = TextWindow(false);
       f.currentError = 0;
       f.errorCount = 3;
       return f;
     },
     {cmShowError, cmNextError},
     {cmPrevError}},
    {"errors: last of three",
     [] {
       TEnablingFacts f = TextWindow(false);
       f.currentError = 2;
       f.errorCount = 3;
       return f;
     },
     {cmShowError, cmPrevError},
     {cmNextError}},
    {"macros recorded, none running",
     [] {
       TEnablingFacts f;
       f.macroCount = 2;
       return f;
     },
     {cmRecordMacro, cmMacroList, cmRepeatMacro},
     {cmStopRecording}},
    {"recording",
     [] {
       TEnablingFacts f;
       f.macroCount = 2;
       f.macroRecording = true;
       return f;
     },
     {cmStopRecording},
     {cmRecordMacro, cmMacroList, cmRepeatMacro}},
    {"playing",
     [] {
       TEnablingFacts f;
       f.macroCount = 2;
       f.macroPlaying = true;
       return f;
     },
     {},
     {cmRecordMacro, cmMacroList, cmRepeatMacro, cmStopRecording}},
    {"stores and lists",
     [] {
       TEnablingFacts f;
       f.printJob = true;
       f.pickListEmpty = false;
       f.closedWindowStored = true;
       f.mapFileSet = true;
       f.programReady[1] = true;
       f.clipboardHasText = true;
       return f;
     },
     {cmClearPrintQueue, cmPickList, cmUndoClose, cmFindRuntimeError, cmRunProgram2,
      cmClearClipboard},
     {cmRunProgram1, cmRunProgram3, cmArrangeIcons}},
};

class EnablingRule : public ::testing::TestWithParam<TSituation> {};

TEST_P(EnablingRule, EnabledSet) {
  const TSituation& s = GetParam();
  TCommandSet set;
  if (s.startAllOn) set.EnableAll();
  ApplyEnabling(s.facts(), set);
  for (TCommand c : s.on) EXPECT_TRUE(set.Has(c)) << s.name << ": " << c << " should be on";
  for (TCommand c : s.off) EXPECT_FALSE(set.Has(c)) << s.name << ": " << c << " should be off";
}

INSTANTIATE_TEST_SUITE_P(Situations, EnablingRule, ::testing::ValuesIn(kSituations),
                         [](const ::testing::TestParamInfo<TSituation>& situation) {
                           std::string n;
                           for (const char* p = situation.param.name; *p; ++p)
                             n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return n;
                         });

TEST(EnablingRuleSteps, WindowListFollowsNext) {
  TCommandSet set;
  set.EnableCmd(cmNext);
  ApplyEnabling(NoWindow(), set);
  EXPECT_TRUE(set.Has(cmWindowList));
  set.DisableCmd(cmNext);
  ApplyEnabling(NoWindow(), set);
  EXPECT_FALSE(set.Has(cmWindowList));
}

TEST(EnablingRuleSteps, ColumnModeWithoutTextWindowKeepsItsStateWhileOutputIsOpen) {
  TEnablingFacts f;
  f.outputWindowOpen = true;
  TCommandSet on;
  on.EnableCmd(cmColumnMode);
  ApplyEnabling(f, on);
  EXPECT_TRUE(on.Has(cmColumnMode));
  f.outputWindowOpen = false;
  ApplyEnabling(f, on);
  EXPECT_FALSE(on.Has(cmColumnMode));
}

TEST(EnablingRuleSteps, FontCommandsStayOffOnMonochrome) {
  int saved = TProgram::appPalette;
  TProgram::appPalette = apMonochrome;
  TCommandSet set;
  set.EnableAll();
  ApplyEnabling(NoWindow(), set);
  for (TCommand c : {cmScreenFont, cmSaveFontsAs, cmLoadFonts, cmPrinterFont})
    EXPECT_FALSE(set.Has(c)) << c;
  TProgram::appPalette = apColor;
  set.EnableAll();
  ApplyEnabling(NoWindow(), set);
  EXPECT_TRUE(set.Has(cmScreenFont));
  TProgram::appPalette = saved;
}

}  // namespace
}  // namespace quill

// The enabling rules, situation by situation: the facts in, the enabled commands out. The
// rules are those the installed subsystems declare, and for the subsystems still to come the
// rules they will declare (stand-ins below).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/app_command_table.h"
#include "app/update_commands.h"
#include "common/command_registry.h"
#include "common/commands.h"
#include "common/help_contexts.h"
#include "common/program_context.h"
#include "editor/editor_module.h"
#include "search/search_module.h"
#include "textui/program.h"

namespace quill {
namespace {

// What the later subsystems know about their own state.
struct TFeatures {
  bool outputWindowOpen = false;  // a program-output window (it tiles)
  bool outputHasBlock = false;    // ... in front, marking, with a marked block
  int currentError = -1;          // -1: not set
  int errorCount = 0;
  bool printJob = false;
  // Entry i belongs to the command cmRunProgram1 + i.
  bool programReady[3] = {false, false, false};
  bool macroRecording = false;
  bool macroPlaying = false;
  int macroCount = 0;
  bool pickListEmpty = true;
  bool mapFileSet = false;
};

struct TEnablingFacts : TProgramFacts, TFeatures {};

// The rules the later subsystems declare, over their own state.
void AddStandIns(TCommandRegistry& r, const TFeatures& x) {
  // These two rules read only the facts passed in. Many of the rules below also keep a reference
  // to x, so x must live as long as the registry can call them.
  auto textFront = [](const TProgramFacts& f) { return f.textFront; };
  auto blockMarked = [](const TProgramFacts& f) { return f.blockMarked; };
  // Formatting and conversions, the macros' jumps (the find in all files declares its own).
  for (TCommand c : {cmFormatText, cmJustifyText, cmEncrypt, cmDecrypt, cmCenterLine, cmJustifyLine,
                     cmAnsiAscii, cmMacroJumpLine})
    r.Add({.code = c, .enabled = textFront});
  for (TCommand c : {cmSortBlock, cmUpperBlock, cmCenterBlock, cmLowerBlock, cmToggleCaseBlock})
    r.Add({.code = c, .enabled = blockMarked});
  // Printing.
  r.Add(
      {{.code = cmPrint, .enabled = textFront},
       {.code = cmPrintBlock, .enabled = blockMarked},
       {.code = cmClearPrintQueue, .enabled = [&x](const TProgramFacts&) { return x.printJob; }}});
  // Message evaluation.
  r.Add({{.code = cmShowError,
          .enabled =
              [&x](const TProgramFacts& f) { return f.textWindows > 0 && x.currentError >= 0; }},
         {.code = cmPrevError,
          .enabled =
              [&x](const TProgramFacts& f) { return f.textWindows > 0 && x.currentError > 0; }},
         {.code = cmNextError, .enabled = [&x](const TProgramFacts& f) {
            // With three errors, error 2 is the last: 2 + 1 < 3 is false, so there is no next one.
            // The test for >= 0 is needed because an unset error of -1 would otherwise pass as 0 <
            // 3.
            return f.textWindows > 0 && x.currentError >= 0 && x.currentError + 1 < x.errorCount;
          }}});
  // Child programs and their output window.
  for (int i = 0; i < 3; ++i)
    r.Add({.code = static_cast<TCommand>(cmRunProgram1 + i),
           .enabled = [&x, i](const TProgramFacts&) { return x.programReady[i]; }});
  // An adjuster works on the set after the rules and also gets the set as it was before them. With
  // only the output window open, column mode is thereby put back to its earlier state; once a text
  // window exists, this step leaves the command alone.
  r.AddEnablingAdjuster([&x](const TProgramFacts& f, const TCommandSet& before, TCommandSet& s) {
    if (f.textWindows == 0 && x.outputWindowOpen && !before.Has(cmColumnMode))
      s.DisableCmd(cmColumnMode);
    else if (f.textWindows == 0 && x.outputWindowOpen)
      s.EnableCmd(cmColumnMode);
    // While output is being marked, copying follows the output's own block. Column mode is
    // switched on regardless, so this has to come after the step above, which may just have
    // switched it off.
    if (f.frontContext == hcProgramOutputMark) {
      if (x.outputHasBlock)
        s.EnableCmd(cmCopyBlock);
      else
        s.DisableCmd(cmCopyBlock);
      s.EnableCmd(cmColumnMode);
    }
  });
  // The calculator lends the block commands copying and pasting.
  r.AddEnablingAdjuster([](const TProgramFacts& f, const TCommandSet&, TCommandSet& s) {
    // This only adds commands. Cutting and deleting stay as the rules left them, and pasting is
    // added only when the clipboard holds a block.
    if (f.frontContext != hcCalculatorWindow) return;
    s.EnableCmd(cmCopyBlock);
    if (f.clipboardHasBlock) s.EnableCmd(cmPaste);
  });
  // Macros.
  auto idle = [&x] { return !x.macroRecording && !x.macroPlaying; };
  // The idle test is copied into each rule but reads the flags through its reference to x at the
  // time of the call. Recording and playing both block starting and repeating; only recording
  // allows stopping.
  r.Add({{.code = cmRecordMacro, .enabled = [idle](const TProgramFacts&) { return idle(); }},
         {.code = cmMacroList,
          .enabled = [idle, &x](const TProgramFacts&) { return idle() && x.macroCount > 0; }},
         {.code = cmRepeatMacro,
          .enabled = [idle, &x](const TProgramFacts&) { return idle() && x.macroCount > 0; }},
         {.code = cmStopRecording,
          .enabled = [&x](const TProgramFacts&) { return x.macroRecording; }}});
  // The lists and the map file.
  r.Add({{.code = cmWindowList, .enabled = [](const TProgramFacts& f) { return f.windowsToCycle; }},
         {.code = cmPickList, .enabled = [&x](const TProgramFacts&) { return !x.pickListEmpty; }},
         {.code = cmFindRuntimeError,
          .enabled = [&x](const TProgramFacts&) { return x.mapFileSet; }}});
}

// The rules of the program with the stand-ins, applied to set.
void ApplyEnabling(TEnablingFacts f, TCommandSet& set) {
  TProgramContext context;
  InstallApp(context);
  DeclareEditorCommands(context.Commands());
  DeclareSearchCommands(context.Commands());
  const TFeatures& features = f;
  AddStandIns(context.Commands(), features);
  // The output window can be tiled like a text window but is not among textWindows, so it is
  // counted here, before the derived facts are completed.
  if (f.outputWindowOpen) ++f.tileableWindows;
  // Taken from the incoming set before any rule changes it: the window list is offered exactly
  // when cmNext was enabled.
  f.windowsToCycle = set.Has(cmNext);
  f.monochrome = TProgram::appPalette == apMonochrome;
  // The rules read textFront and blockMarked, which no situation sets. They are derived here, so
  // all the plain facts must be in place by now.
  CompleteProgramFacts(f);
  // Three arguments select the program's own function, so this helper does not call itself.
  ApplyEnabling(f, context.Commands(), set);
}

TEnablingFacts NoWindow() {
  return {};
}

// The usual starting point: one text window that is in front, selected and current. Situations
// copy it and change just the facts they are about.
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

// One set of facts with the commands that must be on and those that must be off afterwards.
// Commands in neither list are not checked.
struct TSituation {
  const char* name;
  // A function rather than a value, so the facts are built when the test runs and not while the
  // table is initialised.
  std::function<TEnablingFacts()> facts;
  std::vector<TCommand> on;
  std::vector<TCommand> off;
  bool startAllOn = true;  // the set before the rule: everything on (or everything off)
};

// Test lists and ctest show the case by its name.
void PrintTo(const TSituation& c, std::ostream* os) {
  *os << c.name;
}

// Block commands that are expected to switch together. The table below copies this list during
// static initialisation, so it must stay defined above the table.
const std::vector<TCommand> kAllBlock = {20, 158, 161, 163, 164, 165, 167, 178, 179};

// Takes the first list by value, so appending to it leaves the shared block list unchanged.
std::vector<TCommand> Join(std::vector<TCommand> a, const std::vector<TCommand>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The names become part of the test names with every character other than a letter or digit
// replaced by an underscore, so they must still differ after that.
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
       // With no text window counted, tiling is off as well. The block, the modified text and the
       // filled clipboard set here must not enable anything either.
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
       // Reverting depends on the current view's text alone, so another modified text does not
       // enable it.
       f.currentModified = false;  // the current view's own text is unchanged
       return f;
     },
     {},
     {cmRevert}},
    {"text window behind a dialog-like window",
     [] {
       TEnablingFacts f = TextWindow(true);
       // The text window still counts for tiling, but the editor and block commands go off
       // although its block is still marked, because another window is in front.
       f.frontContext = hcAsciiTableWindow;
       f.selectedIsTextWindow = false;
       return f;
     },
     {cmTile},
     Join(kAllBlock, {cmSave, cmSearchDialog, cmPrintBlock})},
    {"line-drawing mode counts as a text view",
     [] {
       TEnablingFacts f = TextWindow(true);
       // The help context differs from hcTextView here, yet the text commands must stay available.
       f.frontContext = hcLineDrawSingle;
       return f;
     },
     Join(kAllBlock, {cmSave}),
     {}},
    {"program output marking with block",
     [] {
       TEnablingFacts f;
       // No text window exists, so tiling comes from the output window being counted and copying
       // from the adjuster. The other block commands stay off.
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
       // Output without marking: column mode keeps its previous state. The row starts with
       // everything off, so off is what must remain.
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
       // The text window no longer has the selection, so copying and pasting can come only from
       // the calculator's adjuster, and the other block commands stay off.
       f.selectedIsTextWindow = false;
       f.clipboardHasBlock = true;
       return f;
     },
     {cmCopyBlock, cmPaste},
     {cmCut, cmDeleteBlock, cmPrintBlock}},
    {"errors: first of three",
     [] {
       TEnablingFacts f = TextWindow(false);
       // Error 0 has no predecessor since 0 > 0 is false, but it has a successor since 0 + 1 < 3.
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
       // Index 1 enables cmRunProgram2 alone; its neighbours on both sides must stay off, which
       // would reveal a shifted index.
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
  // Starting with everything on shows that the rules switch commands off; starting with everything
  // off shows what they leave untouched or switch on.
  if (s.startAllOn) set.EnableAll();
  ApplyEnabling(s.facts(), set);
  for (TCommand c : s.on) EXPECT_TRUE(set.Has(c)) << s.name << ": " << c << " should be on";
  for (TCommand c : s.off) EXPECT_FALSE(set.Has(c)) << s.name << ": " << c << " should be off";
}

INSTANTIATE_TEST_SUITE_P(Situations, EnablingRule, ::testing::ValuesIn(kSituations),
                         [](const ::testing::TestParamInfo<TSituation>& situation) {
                           // GoogleTest accepts only letters, digits and underscores here, so
                           // "errors: first of three" becomes "errors__first_of_three".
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
  // The same set goes through the rules a second time, so cmWindowList is on beforehand and has to
  // be switched off actively.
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
  // The set still has column mode on from the first pass. With the output window closed nothing
  // restores that state, so the rule for text windows switches it off.
  ApplyEnabling(f, on);
  EXPECT_FALSE(on.Has(cmColumnMode));
}

TEST(EnablingRuleSteps, FontCommandsStayOffOnMonochrome) {
  // The palette is shared by the whole process, so it is put back at the end. The checks in
  // between use EXPECT, which continues after a failure, so that last line is still reached.
  int saved = TProgram::appPalette;
  TProgram::appPalette = apMonochrome;
  TCommandSet set;
  set.EnableAll();
  ApplyEnabling(NoWindow(), set);
  for (TCommand c : {cmScreenFont, cmSaveFontsAs, cmLoadFonts, cmPrinterFont})
    EXPECT_FALSE(set.Has(c)) << c;
  TProgram::appPalette = apColor;
  // The monochrome pass has switched the font commands off in this set, so it is filled again
  // before the colour pass.
  set.EnableAll();
  ApplyEnabling(NoWindow(), set);
  EXPECT_TRUE(set.Has(cmScreenFont));
  TProgram::appPalette = saved;
}

}  // namespace
}  // namespace quill

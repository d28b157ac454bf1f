/*
 * Connects the child programs to the rest of the program: their commands, the enabling rule for
 * output windows, the menu texts and the stream types. InstallChildPrograms does this once for a
 * context, and everything later runs through the callbacks it leaves there. The command handlers
 * look up the service and the options when they are called, while the subscription and the stream
 * registrar hold on to the service of the context given.
 */
#include "devtools/child_module.h"

#include "common/command_registry.h"
#include "common/commands.h"
#include "common/help_contexts.h"
#include "common/options.h"
#include "common/program_context.h"
#include "common/program_events.h"
#include "devtools/child_dialogs.h"
#include "devtools/child_programs.h"
#include "devtools/program_file.h"
#include "textui/desktop.h"
#include "textui/program.h"

namespace quill {

namespace {

// The subsystem with the handover through the program's display, as one service.
struct TChildProgramsService {
  // Must stay ahead of programs: members are built in the order of their declaration, and programs
  // is constructed from it.
  TProgramHandover handover;
  TChildPrograms programs{handover};
};

// The output window in front, marking: the block commands mean copying its block.
void AdjustForOutputWindow(const TProgramFacts& facts, const TCommandSet& before,
                           TCommandSet& set) {
  if (facts.textWindows == 0 && TChildOutputWindow::OpenCount() > 0) {
    // The column switch stays as it was while only output windows are open.
    if (before.Has(cmColumnMode))
      set.EnableCmd(cmColumnMode);
    else
      set.DisableCmd(cmColumnMode);
  }
  if (facts.frontContext != hcProgramOutputMark) return;
  // Stays false when the current view is not an output window or has no interior; copying is then
  // off.
  bool marked = false;
  if (TProgram::deskTop != nullptr)
    if (auto* w = dynamic_cast<TChildOutputWindow*>(TProgram::deskTop->current))
      marked = w->Interior() != nullptr && w->Interior()->HasBlock();
  // The whole group goes off first and single commands come on after it; the other way round the
  // loop could undo them. The column switch is turned on here whatever the step above decided.
  for (TCommand c : BlockCommands) set.DisableCmd(c);
  if (marked) set.EnableCmd(cmCopyBlock);
  set.EnableCmd(cmColumnMode);
  set.DisableCmd(cmPrintBlock);
}

std::string RunMenuText(int program) {
  static const char* const kDefaults[3] = {"1. Programm starten", "2. Programm starten",
                                           "3. Programm starten"};
  // program must be 1..3, as nothing checks it here. The default text stands in when the program
  // file yields no menu text.
  const std::string text =
      RunCommandMenuText(Options().Programs[static_cast<size_t>(program - 1)].ProgramFile);
  return text.empty() ? std::string(kDefaults[program - 1]) : text;
}

void DeclareChildCommands(TCommandRegistry& r) {
  static const TCommand kRun[3] = {cmRunProgram1, cmRunProgram2, cmRunProgram3};
  static const TCommand kSelect[3] = {cmSelectProgram1, cmSelectProgram2, cmSelectProgram3};
  for (int n = 1; n <= 3; ++n) {
    // The lambdas take n by value, since they run long after the loop variable is gone.
    r.Add({.code = kRun[n - 1],
           .menuText = [n] { return RunMenuText(n); },
           .handler = [n](TEvent&) { ChildPrograms().RunProgram(n, Options()); },
           .enabled = [n](const TProgramFacts&) { return ChildPrograms().ProgramReady(n); }});
    // The menu is brought up to date only after a choice, as its text comes from the program file;
    // Cancel leaves both alone.
    r.Add({.code = kSelect[n - 1], .handler = [n](TEvent&) {
             if (RunSelectProgramDialog(n, Options())) ChildPrograms().UpdateProgramMenu(Options());
           }});
  }
  r.Add({
      {.code = cmDosShell, .handler = [](TEvent&) { ChildPrograms().RunShell(Options()); }},
      {.code = cmChildOptions, .handler = [](TEvent&) { RunChildOptionsDialog(Options()); }},
      {.code = cmSelectMainFile, .handler = [](TEvent&) { RunSelectMainFileDialog(Options()); }},
      {.code = cmShowUserScreen, .handler = [](TEvent&) { ChildPrograms().ShowUserScreen(); }},
      {.code = cmDosOutputWindow,
       .handler = [](TEvent&) { ChildPrograms().OpenDosScreenWindow(); }},
      {.code = cmProgramOutputWindow,
       .handler = [](TEvent&) { ChildPrograms().OpenProgramOutputWindow(); }},
  });
  r.AddEnablingAdjuster(AdjustForOutputWindow);
}

}  // namespace

TChildPrograms& ChildPrograms() {
  return Context().Service<TChildProgramsService>().programs;
}

void InstallChildPrograms(TProgramContext& context) {
  // When BeginInstall refuses, no commands or subscriptions are added.
  if (!context.BeginInstall("child programs")) return;
  TChildPrograms& programs = context.Service<TChildProgramsService>().programs;
  DeclareChildCommands(context.Commands());
  // The id is not kept and the subscription stays, so programs must live as long as this event can
  // be emitted.
  context.Events().optionsChanged.Subscribe([&programs](TOptionsChange change) {
    if (change == TOptionsChange::Programs) programs.UpdateProgramMenu(Options());
  });
  context.Events().AddStreamTypes([&programs] { RegisterChildOutputStreamTypes(&programs); });
  // Sets the menu texts from the present options, without waiting for a first change.
  programs.UpdateProgramMenu(Options());
}

}  // namespace quill

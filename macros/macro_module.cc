#include "macros/macro_module.h"

#include "common/command_registry.h"
#include "common/commands.h"
#include "common/program_context.h"
#include "common/program_events.h"
#include "common/program_host.h"
#include "common/status_context.h"
#include "common/system_figures.h"
#include "editor/markers.h"
#include "editor/text_view.h"
#include "editor/view_commands.h"
#include "macros/macro_engine.h"
#include "macros/macro_program_host.h"
#include "platform/clock.h"
#include "textui/event.h"
#include "textui/program.h"

namespace quill {
namespace {

// The machine and its host, owned by the program context.
struct TMacroSubsystem {
  TMacroSubsystem() { host.SetEngine(&engine); }
  TMacroProgramHost host;
  TMacroEngine engine{host};
};

bool Idle() {
  const TMacroEngine& m = Macros();
  return !m.MacroRecording && !m.MacroPlaying;
}

bool IdleWithMacros() {
  return Idle() && const_cast<TMacroEngine&>(Macros()).List().Count() > 0;
}

// The macro-language commands arrive in the text view (Ctrl-K M, J, Q, D).
bool MacroViewCommands(TTextView& view, const TViewCommand& c) {
  switch (c.command) {
    case cmMacroJump:
    case cmMacroJumpLine:
    case cmMacroJumpColumn: {
      TJumpContext ctx;
      ctx.fileName = view.FileName();
      ctx.line = view.CurLine;
      ctx.column = view.CurCol;
      const TGlobalMarker& marker = GlobalMarker(1);
      ctx.markerSet = marker.pos.set;
      ctx.markerFile = marker.fileName;
      ctx.markerLine = marker.pos.line;
      ctx.markerColumn = marker.pos.col;
      view.LineDone = true;  // the line is as it was
      Macros().MacroJump(c.command, ctx);
      return true;
    }
    case cmMacroWaitKey:
      view.LineDone = true;
      Macros().WaitForKey();
      return true;
    default: return false;
  }
}

void DeclareCommands(TCommandRegistry& r) {
  auto run = [](void (TMacroEngine::*f)()) { return [f](TEvent&) { (Macros().*f)(); }; };
  r.Add({
      {.code = cmRecordMacro,
       .helpContext = hcRecordMacro,
       .handler = run(&TMacroEngine::StartRecording),
       .enabled = [](const TProgramFacts&) { return Idle(); }},
      {.code = cmStopRecording,
       .helpContext = hcStopRecording,
       .handler = run(&TMacroEngine::StopRecording),
       .enabled = [](const TProgramFacts&) { return Macros().MacroRecording; }},
      {.code = cmMacroList,
       .helpContext = hcMacroList,
       .handler = run(&TMacroEngine::EditMacroList),
       .enabled = [](const TProgramFacts&) { return IdleWithMacros(); }},
      {.code = cmRepeatMacro,
       .helpContext = hcRepeatMacro,
       .handler = run(&TMacroEngine::RepeatMacro),
       .enabled = [](const TProgramFacts&) { return IdleWithMacros(); }},
      {.code = cmMacroStepMode,
       .helpContext = hcMacroStepMode,
       .menuText =
           [] {
             return std::string(Macros().MacroSingleStep ? "Makros ~n~ormal      "
                                                         : "Makros schri~t~tweise");
           },
       .handler = run(&TMacroEngine::ToggleStepMode)},
      {.code = cmSaveMacrosAs,
       .helpContext = hcSaveMacrosAs,
       .handler = run(&TMacroEngine::SaveMacrosAs)},
      {.code = cmLoadMacros,
       .helpContext = hcLoadMacros,
       .handler = run(&TMacroEngine::LoadMacros)},
      // Carried out in the text view by its macro family.
      {.code = cmMacroJump},
      {.code = cmMacroJumpLine, .enabled = [](const TProgramFacts& f) { return f.textFront; }},
      {.code = cmMacroJumpColumn},
      {.code = cmMacroWaitKey},
  });
  // The tracing commands of the status line in single-step mode; the player takes them in
  // the event source, and these handlers take them when they come otherwise.
  for (TCommand c = cmTraceInsert; c <= cmTraceStep; ++c)
    r.Add({.code = c, .handler = [c](TEvent&) { Macros().TraceCommand(c); }});
  // The macro entries of the menu "Tools": command 1700 + the macro's index.
  for (int k = 0; k < kMacroMenuEntries; ++k) {
    r.Add({.code = static_cast<TCommand>(cmMacroRun + k),
           .helpContext = hcMacroEntry,
           .handler =
               [k](TEvent&) {
                 for (const TMacroMenuItem& item : Macros().MenuItems())
                   if (item.index == k) Macros().RunMenuMacro(item.text);
               },
           .enabled = [](const TProgramFacts&) { return IdleWithMacros(); }});
  }
  r.AddMenuTail({.after = cmSystemInfo, .updateCommand = cmUpdateMacroMenu, .entries = [] {
                   std::vector<TMenuTailEntry> entries;
                   for (const TMacroMenuItem& item : Macros().MenuItems())
                     entries.push_back({item.text, static_cast<TCommand>(cmMacroRun + item.index),
                                        hcMacroEntry, item.keyText});
                   return entries;
                 }});
}

void SubscribeEvents(TProgramEvents& events) {
  events.AddEventSource([](TEvent& e) { return Macros().Source(e); });
  events.AddEventFilter([](TEvent& e) { Macros().Filter(e); });
  // While a macro runs, Ctrl-Break only stops it.
  events.breakPrompt.Subscribe([] {
    if (MacroHost().BreakPromptOn()) return true;
    TProgram::ctrlBreakHit = true;
    return false;
  });
  events.configFileFound.Subscribe([](int kind, const std::string& name) {
    if (kind == static_cast<int>(TConfigFile::Macros)) Macros().ReadMacrosAtStart(name);
  });
  events.startupDone.Subscribe([] { Macros().RunStartupMacro(); });
  events.AddShutdownWriter({.name = "macros",
                            .wanted = [] { return MacroHost().SaveMacrosOnExit(); },
                            .write = [] { Macros().WriteMacrosWhenWanted(); },
                            .beforeRuns = true,
                            .step = TShutdownStep::Macros});
  events.systemFigures.Subscribe([](TSystemFigures& f) { f.Macros = Macros().List().Count(); });
  // While recording, the status line shows the recording's context unless a macro-language
  // command waits for its parameter (an operation may have set its own meanwhile). Only events
  // change that: the task follows them at every pass and never wakes the program itself.
  events.AddIdleTask({.name = "macro recording",
                      .due = TickCount(),
                      .run = [](uint32_t now) -> std::optional<uint32_t> {
                        const TMacroEngine& m = Macros();
                        if (!m.MacroAwaitingParameter && StatusContextOverride != hcRecording)
                          SetStatusContextOverride(hcRecording);
                        return now;
                      },
                      .step = TIdleStep::Macros,
                      .asleep = [] { return !Macros().MacroRecording; },
                      .wakes = false});
}

}  // namespace

TMacroEngine& Macros() {
  return Context().Service<TMacroSubsystem>().engine;
}

TMacroProgramHost& MacroHost() {
  return Context().Service<TMacroSubsystem>().host;
}

void InstallMacros(TProgramContext& context) {
  if (!context.BeginInstall("macros")) return;
  context.Service<TMacroSubsystem>();
  DeclareCommands(context.Commands());
  SubscribeEvents(context.Events());
  RegisterViewCommandHandler(MacroViewCommands);
}

}  // namespace quill

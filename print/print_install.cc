/*
 * Connects printing to the program: commands, idle work, the exit query, the character-set file
 * and the system figures. The service owns the print module, its host and the character-set state,
 * and the callbacks registered here refer to them, so these objects must outlive the
 * registrations. Menu commands for text and block travel through the desktop to the front view,
 * which calls the module; the others call it directly. The character set is read when its file is
 * found and written back at shutdown if it is wanted.
 */
#include "print/print_install.h"

#include "common/command_registry.h"
#include "common/commands.h"
#include "common/options.h"
#include "common/program_context.h"
#include "common/program_events.h"
#include "common/program_host.h"
#include "editor/text_view.h"
#include "editor/view_commands.h"
#include "platform/clock.h"
#include "platform/config_dirs.h"
#include "textui/program.h"

namespace quill {

namespace {

// The view's part: the front text view gets cmPrintInView and cmPrintBlockInView.
bool PrintViewCommands(TTextView& view, const TViewCommand& command) {
  if (command.command != cmPrintInView && command.command != cmPrintBlockInView) return false;
  // Set before the module is looked up, so the command counts as handled even when there is no
  // module to print with.
  view.LineDone = true;
  TPrintModule* module = InstalledPrintModule();
  if (!module) return true;
  if (command.command == cmPrintInView)
    module->PrintText(view);
  else
    module->PrintBlock(view);
  return true;
}

// The module is looked up when the command runs, not when the handler is made, and without one the
// command does nothing.
TCommandHandler Do(void (TPrintModule::*action)()) {
  return [action](TEvent&) {
    if (TPrintModule* m = InstalledPrintModule()) (m->*action)();
  };
}

// User-drawn characters need a screen that can show them (not a monochrome one).
bool FontsAllowed() {
  // Asked anew at each call, so reading at start and writing at the end each go by the palette in
  // force at that moment.
  return TProgram::appPalette != apMonochrome;
}

}  // namespace

// Null both when the service does not exist and when it exists but has no module yet.
TPrintModule* InstalledPrintModule() {
  TPrintService* s = Context().FindService<TPrintService>();
  return s ? s->module.get() : nullptr;
}

void InstallPrinting(TProgramContext& context) {
  // If the answer is false nothing below runs, which keeps handlers, idle task and subscriptions
  // from being registered twice.
  if (!context.BeginInstall("print")) return;
  TPrintService& service = context.Service<TPrintService>();
  // This must be set before the module is built with the host. It reduces the program's yes or no
  // to Retry or Abort.
  service.host.printerError = [&context](int code) {
    return context.Host().DeviceErrorRetry(code) ? TPrinterAnswer::Retry : TPrinterAnswer::Abort;
  };
  service.module = std::make_unique<TPrintModule>(Options().Printer, service.charSet, service.host);
  // A plain pointer for the callbacks below; service.module keeps ownership and must not be
  // replaced while they are registered.
  TPrintModule* module = service.module.get();

  RegisterViewCommandHandler(&PrintViewCommands);
  RegisterViewCommandCodes(cmPrintInView, cmPrintBlockInView);
  context.Commands().Add({
      {.code = cmPrint,
       .handler = ToDesktop(cmPrintInView),
       .enabled = [](const TProgramFacts& f) { return f.textFront; }},
      {.code = cmPrintBlock,
       .handler = ToDesktop(cmPrintBlockInView),
       .enabled = [](const TProgramFacts& f) { return f.blockMarked; }},
      {.code = cmTogglePrinting,
       .menuText =
           [module] {
             return std::string(module->Spooler().Paused() ? "~D~ruck einschalten"
                                                           : "~D~ruck ausschalten");
           },
       .handler = Do(&TPrintModule::TogglePrinting)},
      {.code = cmClearPrintQueue,
       .handler = Do(&TPrintModule::ClearQueue),
       .enabled = [module](const TProgramFacts&) { return module->Spooler().JobExists(); }},
      {.code = cmFormFeed, .handler = Do(&TPrintModule::FormFeed)},
      {.code = cmPrinterOptions, .handler = Do(&TPrintModule::PrinterOptions)},
      {.code = cmPrinterFont,
       .handler = Do(&TPrintModule::PrinterFont),
       .enabled = [](const TProgramFacts& f) { return !f.monochrome; }},
  });

  // The task is first due at once. Each run then returns the spooler's next due time, which sets
  // the pace of the queue.
  TProgramEvents& events = context.Events();
  // One line of the print queue whenever the print interval has passed.
  events.AddIdleTask(
      {.name = "print",
       .due = TickCount(),
       .run = [module](uint32_t) -> std::optional<uint32_t> {
         module->Idle();
         return module->Spooler().NextDue();
       },
       .step = TIdleStep::Print,
       // Without a job (or while paused) nothing wakes the program for it.
       .asleep = [module] { return module->Spooler().State() != TSpoolerState::Active; }});
  // The module's answer is passed on as this subscriber's vote on leaving the program.
  events.exitQuery.Subscribe([module] { return module->MayQuit(); });
  // The character-set file holds the printer characters (and the screen fonts the 9-pin
  // emulation prints redrawn characters with): read at start, written back at the end.
  TCharSetState& charSet = service.charSet;
  TPrintHost& host = service.host;
  events.configFileFound.Subscribe([&charSet, &host](int kind, const std::string& name) {
    // The event is raised for other configuration files as well; only the font file matters here.
    if (kind != static_cast<int>(TConfigFile::Fonts)) return;
    charSet.FileName = name;
    if (name.empty() || !FontsAllowed()) {
      // Nothing is read in this case, so the flag is cleared to keep the shutdown writer from
      // storing a set that was never loaded.
      charSet.FontsToWrite = false;
      return;
    }
    ReadCharSetAtStart(charSet, host);
  });
  events.AddShutdownWriter({.name = "fonts",
                            .wanted =
                                [&context] {
                                  TOptions& options = Options();
                                  // The eoSaveFonts bit is tested in the packed word, so the
                                  // options have to be packed first.
                                  options.PackWords();
                                  return (options.EnvironmentWord & eoSaveFonts) &&
                                         FontsAllowed() &&
                                         context.Host().ConfigWriteBack(TConfigFile::Fonts);
                                },
                            .write =
                                [&charSet, &host, &context] {
                                  // Being wanted is not enough: the set must also be marked for
                                  // writing. The file name is then asked for again, replacing the
                                  // one from the start, and an empty name ends the write.
                                  if (!charSet.FontsToWrite) return;
                                  charSet.FileName =
                                      context.Host().ConfigFileName(TConfigFile::Fonts);
                                  if (charSet.FileName.empty()) return;
                                  PrepareConfigFileWrite(charSet.FileName);
                                  WriteCharSet(charSet, host);
                                },
                            .beforeRuns = true});
  // Changes to other option groups leave the printer alone.
  events.optionsChanged.Subscribe([module](TOptionsChange change) {
    if (change == TOptionsChange::Printer) module->ResetPrinter();
  });
  events.systemFigures.Subscribe([module](TSystemFigures& f) {
    f.PrinterPort = module->Spooler().AssignedPort();
    switch (module->Spooler().State()) {
      case TSpoolerState::Paused: f.Printer = TPrinterState::Paused; break;
      case TSpoolerState::Active: f.Printer = TPrinterState::Active; break;
      case TSpoolerState::Idle: f.Printer = TPrinterState::Idle; break;
    }
  });
}

}  // namespace quill

/*
 * Connects the window list, the pick list and the desktop file to the program. InstallLists
 * registers the commands, then subscribes to the program's events. Closing, opening and clearing
 * events change the pick list, and its names go back out through the menu tail. No state is kept
 * here.
 */
#include "lists/lists_module.h"

#include "common/command_registry.h"
#include "common/commands.h"
#include "common/help_contexts.h"
#include "common/options.h"
#include "common/program_context.h"
#include "common/program_events.h"
#include "common/program_host.h"
#include "lists/desktop_commands.h"
#include "lists/list_commands.h"
#include "lists/pick_list.h"
#include "lists/pick_menu.h"
#include "platform/dos_files.h"

namespace quill {
namespace {

// Adapts a function without arguments to the handler type; the event is dropped, so action can
// neither read nor clear it.
TCommandHandler Run(void (*action)()) {
  return [action](TEvent&) { action(); };
}

// index counts from 0, so cmPick1 carries 0 and cmPick5 carries 4. It is captured by value because
// the handler outlives this call.
TCommandHandler PickEntry(int index) {
  return [index](TEvent&) { OpenPickMenuEntry(index); };
}

// The flag is tested in the packed word, so PackWords has to run before EnvironmentWord is read.
bool SaveDesktopWanted() {
  TOptions& options = Options();
  options.PackWords();
  return (options.EnvironmentWord & eoSaveDesktop) != 0;
}

}  // namespace

void InstallLists(TProgramContext& context) {
  if (!context.BeginInstall("lists")) return;
  TCommandRegistry& r = context.Commands();
  r.Add({
      {.code = cmWindowList,
       .helpContext = hcWindowList,
       .handler = Run(WindowListCommand),
       .enabled = [](const TProgramFacts& f) { return f.windowsToCycle; }},
      {.code = cmPickList,
       .helpContext = hcPickList,
       .handler = Run(PickListCommand),
       .enabled = [](const TProgramFacts&) { return PickList().Count() > 0; }},
      {.code = cmPick1, .helpContext = hcPickEntry, .handler = PickEntry(0)},
      {.code = cmPick2, .helpContext = hcPickEntry, .handler = PickEntry(1)},
      {.code = cmPick3, .helpContext = hcPickEntry, .handler = PickEntry(2)},
      {.code = cmPick4, .helpContext = hcPickEntry, .handler = PickEntry(3)},
      {.code = cmPick5, .helpContext = hcPickEntry, .handler = PickEntry(4)},
      {.code = cmSaveDesktopAs,
       .helpContext = hcSaveDesktopAs,
       .handler = Run(SaveDesktopAsCommand)},
      {.code = cmLoadDesktop, .helpContext = hcLoadDesktop, .handler = Run(LoadDesktopCommand)},
  });
  // The lambda fetches the names when it is called, so the menu gets the list as it then stands,
  // not as it was at installation.
  r.AddMenuTail({.after = cmExit, .updateCommand = cmUpdatePickMenu, .entries = [] {
                   return PickMenuEntries(PickList().Names());
                 }});

  TProgramEvents& events = context.Events();
  events.AddStreamTypes(RegisterPickListStreamType);
  // A text window that closes leaves its file and position in the list; opening a file takes
  // its entries out; a cleared desktop starts a new list.
  events.windowClosing.Subscribe([](const TWindowClosing& closing) {
    if (!closing.position.FileName.empty()) AddPickEntry(closing.position);
  });
  events.fileOpened.Subscribe([](const std::string& name) {
    // RemoveNamed compares whole strings, so a relative spelling would miss an entry stored under
    // its full path.
    if (!name.empty()) RemovePickEntries(ExpandPath(name));
  });
  events.desktopCleared.Subscribe([] {
    ClearPickList();
    NoteDesktopCleared();
  });
  events.configFileFound.Subscribe([](int file, const std::string& name) {
    // Any other value of file is ignored here.
    if (file == static_cast<int>(TConfigFile::Desktop)) RestoreDesktopAtStart(name);
  });
  events.AddShutdownWriter({.name = "desktop",
                            .wanted = SaveDesktopWanted,
                            .write = WriteDesktopWhenWanted,
                            .beforeRuns = true,
                            .step = TShutdownStep::Desktop});
}

}  // namespace quill

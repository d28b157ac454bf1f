#include "app/routing.h"

#include "app/app_state.h"
#include "app/editor_app.h"
#include "app/menu_bar.h"
#include "app/update_commands.h"
#include "common/command_registry.h"
#include "common/commands.h"

namespace quill {

namespace {

bool RouteBroadcast(TEvent& event) {
  switch (event.message.command) {
    case cmMenuWindowOpened: ++AppState().openMenuWindows; return true;
    case cmMenuWindowClosed:
      if (AppState().openMenuWindows > 0) --AppState().openMenuWindows;
      return true;
    default: return false;
  }
}

}  // namespace

bool RouteAppCommand(TEditorApp& app, TEvent& event) {
  if (event.what == evBroadcast) {
    if (!RouteBroadcast(event)) return false;
    app.ClearEvent(event);
    return true;
  }
  if (event.what != evCommand) return false;
  const TCommand c = event.message.command;
  const TCommandRegistry& registry = Commands();
  for (const TMenuTail& tail : registry.MenuTails()) {
    if (tail.updateCommand == c) {
      app.ClearEvent(event);
      UpdateMenuTails();
      return true;
    }
  }
  const TCommandDescriptor* d = registry.Find(c);
  if (d == nullptr || !d->handler) return false;
  if (TView::CommandWithdrawn(c)) {
    app.ClearEvent(event);  // its rule says no: not carried out
    return true;
  }
  // The handler gets the event as it came; the event is cleared first, since the handler may
  // run a modal loop that reuses it.
  TEvent copy = event;
  const TCommandHandler handler = d->handler;  // a handler may declare more commands
  app.ClearEvent(event);
  handler(copy);
  return true;
}

}  // namespace quill

#pragma once
// The application's share of the commands: what TEditorApp carries out itself, what it turns
// into internal commands for the desktop, and what it hands to the subsystem that owns a
// command (RoutingHooks). Every other command goes on to the desktop.
#include "textui/event.h"

namespace quill {

class TEditorApp;

// Handles event when it is one of the application's commands (or broadcasts) and clears it;
// true when it did.
bool RouteAppCommand(TEditorApp& app, TEvent& event);

// The internal command a menu command becomes on its way to the desktop (0: none).
uint16_t DesktopCommandFor(uint16_t command);

}  // namespace quill

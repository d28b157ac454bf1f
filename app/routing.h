#pragma once
// The application's share of the events: the menu-window broadcasts, and every command that a
// subsystem declared with a handler (the command registry) when no view on the desktop took
// it. Every other command goes on to the desktop.
#include "textui/event.h"

namespace quill {

class TEditorApp;

// Handles event when it is one of the application's broadcasts or a registered command with
// a handler and clears it; true when it did.
bool RouteAppCommand(TEditorApp& app, TEvent& event);

}  // namespace quill

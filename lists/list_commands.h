#pragma once
// The commands of the window list and the pick list: "Fenster › Liste..." (Alt-0), "Datei ›
// Pick-Liste" (Ctrl-F3) and the pick-list entries of the file menu.
#include <cstdint>

namespace quill {

// Runs the window list until it ends: "Schliessen" closes the window (its own question
// applies) and shows the list again; "Aktivieren" brings the window to the front (out of its
// icon).
void WindowListCommand();
// Runs the pick list: "Öffnen" opens the file in a new window at its position; "Ersetzen"
// shows it in the front text window instead of that window's text.
void PickListCommand();
// The pick-list entry of the file menu (0..4).
void OpenPickMenuEntry(int index);

}  // namespace quill

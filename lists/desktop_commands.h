#pragma once
// When the desktop file is written and read: "Oberfläche speichern..." and "Oberfläche
// laden...", the restore at start-up and the automatic write at the end and before child
// programs (environment option bit 4, while the desktop file's write-back flag is set).
#include <string>

namespace quill {

// Writes the desktop file under name (the old file stays as it was when that fails, and
// "Fehler beim Schreiben von <name> !" is shown). True when it was written.
bool WriteDesktopFile(const std::string& name);
// The shutdown writer: writes under the desktop file name when its write-back flag is set.
void WriteDesktopWhenWanted();

// "Oberfläche speichern...": the file dialog, then the chosen file becomes the desktop file.
void SaveDesktopAsCommand();
// "Oberfläche laden...": the file dialog, the desktop re-initialisation (its question), then
// the file's desktop in place of the current one.
void LoadDesktopCommand();

// Start-up: the desktop of the file found ("" for none) in place of the start-up desktop when
// it can be restored (with its clipboard window); otherwise the start-up desktop stays and the
// message says why.
void RestoreDesktopAtStart(const std::string& name);

// Set while "Oberfläche neu initialisieren" ran to its end (for the load command).
void NoteDesktopCleared();

}  // namespace quill

#pragma once
// The find and the replace in all open texts: cmFindInAllFiles searches every text once from
// its beginning and lists each matching line in a result window; cmReplaceInAllFiles runs the
// Replace dialog in the first text window and the same replacement in every other text.

namespace quill {

// The find in all files: the dialog "In allen Dateien Suchen" (in the first text window),
// the search of every text window front to back, then the result window titled
// "Suchen: " + the text, or "Text nicht gefunden!".
void FindInAllFiles();

// The replace in all files: the Replace dialog in the first text window from the current one
// on, then the same replacement from the beginning of every other text (each text once),
// asking per hit when "Ersetzen bestätigen" is set; "Abbruch" ends the whole command.
void ReplaceInAllFiles();

}  // namespace quill

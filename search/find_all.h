#pragma once
// The find and the replace in all open texts: cmFindInAllFiles searches every text once from
// its beginning and lists each matching line in a result window; cmReplaceInAllFiles runs the
// Replace dialog in the first text window and the same replacement in every other text.

#include <memory>

#include "editor/result_list.h"

namespace quill {

class TSearchResultWindow;

// The find in all files: the dialog "In allen Dateien Suchen" (in the first text window),
// the search of every text window front to back, then the result window titled
// "Suchen: " + the text, or "Text nicht gefunden!".
void FindInAllFiles();
// The same into list: while its DialogPending is set the first text asks for the settings,
// otherwise the search settings are taken as they are. Returns the result window, or nullptr
// when nothing is shown (cancelled, stopped, nothing found).
TSearchResultWindow* FindInAllFiles(std::unique_ptr<TSearchResultList> list);

// The replace in all files: the Replace dialog in the first text window from the current one
// on, then the same replacement from the beginning of every other text (each text once),
// asking per hit when "Ersetzen bestätigen" is set; "Abbruch" ends the whole command.
void ReplaceInAllFiles();

}  // namespace quill

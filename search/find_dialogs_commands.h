#pragma once
// The find and replace commands of the text view: cmFind, cmReplace, cmSearchAgain and
// cmFindInWindow (info: the TFindResultSink of a find in all files).

namespace quill {

class TTextView;
struct TViewCommand;

// Registers the family with the text view (once).
void InstallSearchCommands();
bool SearchCommands(TTextView& view, const TViewCommand& command);

}  // namespace quill

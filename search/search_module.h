#pragma once
// Find and replace in the program: the search family of the text view, its stream types, and
// the menu commands that open the dialogs.
namespace quill {

class TCommandRegistry;
class TProgramContext;

// The menu commands that open the dialogs, with their enabling rules.
void DeclareSearchCommands(TCommandRegistry& registry);

// Idempotent per context; after the editor (the family follows the editor's own).
void InstallSearch(TProgramContext& context);

}  // namespace quill

#pragma once
// Start-up of the editor: the command families of the text view, the stream types, the
// text-window kind the program creates windows through, the closed-window store and the
// store host that turns store changes into broadcasts.
namespace quill {

class TCommandRegistry;
class TProgramContext;
class TTextWindow;

// Idempotent per context; the program calls it once before it opens windows. Without an
// argument: into the context in force.
void InstallEditor(TProgramContext& context);
void InstallEditor();

// The editor's menu commands with their enabling rules (editor_commands.cc).
void DeclareEditorCommands(TCommandRegistry& registry);

// Inserts a window and its (hidden) icon into the desktop and selects the window.
void InsertTextWindow(TTextWindow* window);

}  // namespace quill

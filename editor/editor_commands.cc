// The editor's commands as the program's menus and keys give them: the text view carries them
// out (they travel to it through the desktop); some arrive under a menu code and go on under
// the view's own.
#include "common/command_registry.h"
#include "common/commands.h"
#include "common/status_context.h"
#include "editor/editor_module.h"

namespace quill {

namespace {

bool TextFront(const TProgramFacts& f) {
  return f.textFront;
}

bool BlockMarked(const TProgramFacts& f) {
  return f.blockMarked;
}

}  // namespace

void DeclareEditorCommands(TCommandRegistry& r) {
  r.Add({
      {.code = cmSave, .enabled = TextFront},
      {.code = cmReadFile, .enabled = TextFront},
      {.code = cmLineDrawing,
       .menuText =
           [] {
             const bool drawing = StatusContextOverride >= hcLineDrawDouble &&
                                  StatusContextOverride <= hcLineDrawChar;
             return std::string(drawing ? "Zeichenhilfe f\x81r Linien a~u~s"
                                        : "Zeichenhilfe f\x81r Linien ei~n~");
           },
       .enabled = TextFront},
      {.code = cmInitCounter, .enabled = TextFront},
      {.code = cmNextCount, .enabled = TextFront},
      {.code = cmShowCharCode, .enabled = TextFront},
      {.code = cmTwinWindow, .enabled = TextFront},
      {.code = cmGotoLineDialog, .handler = ToDesktop(cmGotoLinePrompt), .enabled = TextFront},
      {.code = cmRestoreLine, .handler = ToDesktop(cmRestoreCurLine), .enabled = TextFront},
      {.code = cmFileInfo, .handler = ToDesktop(cmViewFileInfo), .enabled = TextFront},
      {.code = cmRevert,
       .enabled =
           [](const TProgramFacts& f) {
             return f.currentView && !f.currentIsClipboard && f.currentModified;
           }},
      // Block commands.
      {.code = cmCut, .enabled = BlockMarked},
      {.code = cmCopyBlock, .enabled = BlockMarked},
      {.code = cmDeleteBlock, .enabled = BlockMarked},
      {.code = cmWriteBlock, .enabled = BlockMarked},
      {.code = cmPaste,
       .enabled = [](const TProgramFacts& f) { return f.clipboardHasBlock && f.blockPlace; }},
      // Status-line keys of the line-drawing modes.
      {.code = cmLineDrawKind},
      // The list keys of the status line (delete, edit, go to): the result window and the
      // list dialogs (windows, pick list, macros) take them as their own.
      {.code = cmListDelete},
      {.code = cmListEdit},
      {.code = cmListGoto},
  });
}

}  // namespace quill

#pragma once
// The commands the application carries out itself: new text, leaving, the file dialogs,
// opening with wildcards, changing the directory, undo close, re-initialising the desktop,
// the clipboard commands, saving all texts, icons, the about box, the wait command, the help
// commands and the single windows of the subsystems.
#include <cstdint>
#include <functional>
#include <string>

#include "common/help_contexts.h"
#include "textui/commands.h"
#include "textui/geometry.h"

namespace quill {

class TProgramHost;
class TWindow;

// "NONAMEnn" with the default extension (when one is set), as a full path; "" when every
// name from 00 to 99 is taken by an open text.
std::string FreeNoNameFile();
void NewText();
// The subsystems' exit questions, the close preparation and the close questions; puts cmQuit into
// the event queue unless something kept the program running. True when it did.
bool ExitProgram();
void OpenDialog();
void SaveAsDialog();
void OpenWildcardDialog();
void ChangeDirDialog();
// The shortened current directory of the wildcard dialog.
std::string ShortenedDirectory(std::string dir);

void UndoClose();
void ReinitDesktop();
void ShowClipboardWindow();
void ClearClipboardWindow();
void ToggleColumnMode();
// Every modified text saves itself; false when some save failed.
bool SaveAllTexts();
void ArrangeIcons();
void AboutBox();
void WaitFifthSecond();
// The help window for a help context, when the help file is available.
void ShowHelp(uint16_t context);
// Selects the window that answers the broadcast findCode (restoring it from its icon) or
// creates one with make, gives it the help context and inserts it; the window or nullptr.
TWindow* ShowSingleWindow(TCommand findCode, const std::function<TWindow*()>& make,
                          THelpContext helpContext);
// The program's services for the subsystems (the context's host while the program runs).
TProgramHost& AppProgramHost();
// The desktop's area, ending above the highest visible result window.
TRect TileArea();
// After cmOpenFile: the program event fileOpened.
void AfterOpenFile(const std::string& name);
// The window an open request for name gives (nullptr when none), as cmOpenFile answers.
TWindow* RequestOpenFile(const std::string& name);

}  // namespace quill

#pragma once
// Command enabling: which commands the state of the desktop allows. The facts are gathered
// from the desktop and the subsystems (GatherEnablingFacts) and turned into the enabled set by
// one pure rule (ApplyEnabling), so that the rule can be checked situation by situation.
#include <cstdint>

#include "textui/command_set.h"

namespace quill {

struct TMenu;

struct TEnablingFacts {
  int textWindows = 0;  // open text windows, the clipboard not counted
  bool outputWindowOpen = false;
  uint16_t frontContext = 0;  // help context of the view in front of the desktop
  bool currentView = false;   // a current text view exists
  bool currentIsClipboard = false;
  bool currentModified = false;
  bool currentHasBlock = false;
  bool selectedIsTextWindow = false;
  bool outputHasBlock = false;  // the program-output window in front has a marked block
  int currentError = -1;        // -1: not set
  int errorCount = 0;
  bool clipboardHasBlock = false;
  bool clipboardHasText = false;
  bool printJob = false;
  bool programReady[3] = {false, false, false};
  bool macroRecording = false;
  bool macroPlaying = false;
  int macroCount = 0;
  bool pickListEmpty = true;
  bool closedWindowStored = false;
  bool mapFileSet = false;
  bool iconizable = false;  // a window that can be shown as an icon
};

// Applies the enabling steps to set (the steps that the facts do not touch keep set's state).
void ApplyEnabling(const TEnablingFacts& facts, TCommandSet& set);
TEnablingFacts GatherEnablingFacts();

// The whole pass: facts, rule, the macro entries' own flags, then the program's command set.
// Does nothing while a menu window is being used.
void UpdateCommands();
// Sets the disabled flags of the macro entries (1700..1749) found in menu.
void SetMacroEntriesEnabled(TMenu* menu, bool enabled);

// The font commands (209, 210, 211, 213), which stay off for good on a monochrome screen
// (start-up disables them; enabling never turns them on again).
TCommandSet FontCommands();

// Menu windows on the desktop, and whether one of them is choosing an entry right now.
extern int OpenMenuWindows;
extern bool MenuWindowInUse;

}  // namespace quill

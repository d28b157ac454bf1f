#pragma once
// The facts about the desktop that command enabling rules look at. The program gathers them
// once per idle pass; a subsystem's rule reads these and its own state, nothing else.
#include "common/help_contexts.h"

namespace quill {

struct TProgramFacts {
  int textWindows = 0;            // open text windows, the clipboard not counted
  int tileableWindows = 0;        // visible windows that tile and cascade (text windows among them)
  THelpContext frontContext = 0;  // help context of the view in front of the desktop
  bool textFront = false;         // a text window is open and a text view context is in front
  bool currentView = false;       // a current text view exists (front or last selected)
  bool currentIsClipboard = false;
  bool currentModified = false;
  bool currentHasBlock = false;
  bool selectedIsTextWindow = false;  // the window in front is a text window
  bool blockPlace = false;            // textFront, a current view, and a text window in front
  bool blockMarked = false;           // blockPlace and the current view has a marked block
  bool clipboardHasBlock = false;
  bool clipboardHasText = false;
  bool closedWindowStored = false;
  bool iconizable = false;      // a window that can be shown as an icon
  bool windowsToCycle = false;  // cmNext is enabled
  bool monochrome = false;      // the screen cannot show the program's own characters
};

// Sets the facts derived from the others (textFront, blockPlace, blockMarked).
void CompleteProgramFacts(TProgramFacts& facts);

// The contexts of a text view: the view itself and its line-drawing modes.
bool IsTextViewContext(THelpContext context);

}  // namespace quill

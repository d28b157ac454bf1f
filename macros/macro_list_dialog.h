#pragma once
// The dialog "Makroliste": a working copy of the macro list in which the user deletes macros,
// edits their keys, flag and description ("Makro bearbeiten") and chooses the start-up macro.
// Nothing reaches the macro list unless the dialog ends with OK; the engine then applies the
// working list (TMacroEngine::ApplyListEntries).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/key_codes.h"
#include "textui/dialog.h"
#include "textui/input_line.h"
#include "textui/list_box.h"

namespace quill {

class TParamText;
class TMacroList;

inline constexpr uint16_t cmMacroClearStart = 251;  // "S~M~ löschen"
// cmListDelete (252), cmListEdit (253) and cmListGoto (254) are "~L~öschen", "~B~earbeiten"
// and "~S~tartmakro".

// A macro as the dialog works on it.
struct TMacroListEntry {
  TKeyCode FirstKey = 0;
  TKeyCode SecondKey = 0;
  std::string Description;
  bool InDialogs = false;
  int OriginalIndex = 0;  // its index in the macro list when the dialog opened
};

// The working list in list order.
std::vector<TMacroListEntry> MacroListEntries(TMacroList& list);
// A row of the list: the sun symbol (0Fh) when it runs in dialogs, the key names run
// together and padded to 25 characters, the description.
std::string MacroListRow(const TMacroListEntry& entry);

// A key field: an input line whose data is one 16-bit key code, shown by name ("Keine" for
// none). A key sets the code; Esc, Enter, Tab, Shift+Tab and Ctrl+F5 go on to the dialog,
// Backspace clears the second key's field.
class TKeyField : public TInputLine {
 public:
  TKeyField(const TRect& bounds, bool secondKey);
  void HandleEvent(TEvent& event) override;
  size_t DataSize() const override { return 2; }
  void GetData(void* rec) const override;
  void SetData(const void* rec) override;
  TKeyCode Code() const { return code_; }
  void SetCode(TKeyCode code);

 private:
  TKeyCode code_ = 0;
  bool second_;
};

// The data record of "Makro bearbeiten".
struct TMacroEditData {
  TKeyCode firstKey = 0;
  TKeyCode secondKey = 0;
  uint16_t inDialogs = 0;  // check-box word
  uint8_t description[31] = {};
};

// "Makro bearbeiten" (40 x 18).
TDialog* MakeMacroEditDialog();

class TMacroListDialog : public TDialog {
 public:
  // startupMacro: the original index of the start-up macro (-1: none).
  TMacroListDialog(std::vector<TMacroListEntry> entries, int startupMacro);
  void HandleEvent(TEvent& event) override;

  const std::vector<TMacroListEntry>& Entries() const { return entries_; }
  // The original index of the start-up macro chosen (-1: none).
  int StartupMacro() const { return startup_; }
  int StartupAtOpen() const { return startupAtOpen_; }
  // Runs "Makro bearbeiten" for the entry at index until its data is acceptable or cancelled.
  void EditEntry(int index);

 private:
  void Refresh();
  void UpdateButtons();
  void DeleteFocused();
  int Focused() const;
  int EntryOf(int originalIndex) const;

  std::vector<TMacroListEntry> entries_;
  TListBox* list_ = nullptr;
  TParamText* startText_ = nullptr;
  int startup_ = -1;
  int startupAtOpen_ = -1;
  bool shown_ = false;
};

}  // namespace quill

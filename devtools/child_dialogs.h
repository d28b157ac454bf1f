#pragma once
// The dialogs of the child programs: "Optionen für Tochterprogramme", the choice of a program
// file and of the main file, and the parameter prompt "Programmparameter".
#include <array>
#include <cstdint>
#include <string>

#include "common/options.h"
#include "textui/dialog.h"

namespace quill {

// Help contexts of the dialogs (the controls have theirs from the hint table).
inline constexpr uint16_t hcChildOptionsDialog = 1224, hcSelectMainFileDialog = 1225,
                          hcSelectProgramDialog = 1219, hcParameterPrompt = 263,
                          hcParameterLine1 = 260, hcIgnoreMainExtBox = 500;
// History lists.
inline constexpr uint8_t kHistoryPromptParams = 99, kHistoryProgramFile = 107,
                         kHistoryChildParams = 109, kHistoryMainFile = 112;

// The data of "Optionen für Tochterprogramme": three parameter lines and the five switches
// (bit 0 first: ignore the main file's extension, XMS, redirect, error positions in a window,
// first before second).
struct TChildOptionsRecord {
  std::array<std::string, 3> parameterLines;
  uint16_t switches = 0;
};
TChildOptionsRecord ChildOptionsRecordOf(const TOptions& options);
void TakeChildOptionsRecord(const TChildOptionsRecord& record, TOptions& options);

class TChildOptionsDialog : public TDialog {
 public:
  TChildOptionsDialog();
  void SetRecord(const TChildOptionsRecord& record);
  TChildOptionsRecord Record() const;
};

// Runs the dialog on the settings; true when OK took them over.
bool RunChildOptionsDialog(TOptions& options);

// The file dialog for program 1..3 ("Erstes Tochterprogramm" ...): OK stores the chosen full
// name, "Löschen" empties the setting, Cancel changes nothing. True when the setting changed.
bool RunSelectProgramDialog(int program, TOptions& options);
// The file dialog for the main file ("Einzusetzende Datei für @").
bool RunSelectMainFileDialog(TOptions& options);

// "Programmparameter": 64 x 9 at column 8, row 17 of the desktop (moved up where the desktop
// is lower), one input line of 127 characters with its history.
class TParameterPromptDialog : public TDialog {
 public:
  explicit TParameterPromptDialog(const std::string& initial);
  std::string Text() const;

 private:
  class TInputLine* input_ = nullptr;
};

// Runs the prompt modally: false on Cancel; text is what the input line held in any case.
bool RunParameterPrompt(std::string& text);

}  // namespace quill

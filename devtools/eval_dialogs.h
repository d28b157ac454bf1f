#pragma once
// The dialog "Meldungen des 1. Programms auswerten" with its six search-path sub-dialogs, the
// choice of ready-made settings and the tester. The sub-dialogs edit the main dialog's working
// copy of the settings: OK on the main dialog takes everything, Abbruch discards it.
#include <functional>
#include <string>
#include <vector>

#include "common/options.h"
#include "textui/dialog.h"

namespace quill {

class TInputLine;
class TCheckBoxes;
class TRadioButtons;

// Where the tester finds the output to try the paths on.
struct TEvalSamples {
  // The first program's last output and its exit word; empty function or null result when
  // there is none.
  std::function<const std::vector<std::string>*()> programOutput;
  std::function<uint16_t()> exitWord;
};

class TEvalDialog : public TDialog {
 public:
  TEvalDialog(const TEvaluationSettings& settings, TEvalSamples samples);

  void HandleEvent(TEvent& event) override;
  // The settings as the controls and the sub-dialogs hold them now.
  TEvaluationSettings Settings();
  // Shows settings in the controls (and takes their paths as the working copy).
  void Show(const TEvaluationSettings& settings);

  TRadioButtons* mode = nullptr;
  TInputLine* exitCodes = nullptr;
  TInputLine* noErrorText = nullptr;
  TCheckBoxes* items = nullptr;
  TInputLine* further = nullptr;

 private:
  void EditPath(uint16_t command);

  TEvaluationSettings work_;
  TEvalSamples samples_;
};

// Runs the dialog on settings; true when OK took the edited settings.
bool RunEvalOptionsDialog(TEvaluationSettings& settings, const TEvalSamples& samples);

// The sub-dialogs, modal; true when OK took the edit. A path dialog is 44 x 10 with one
// "~S~uchweg" input; the column and number dialogs (40 x 14) add the source radio buttons
// (command: the main dialog's button command of the column or the number).
bool RunPathDialog(const char* title, uint16_t helpCtx, std::string& path);
bool RunSourcePathDialog(uint16_t command, std::string& path, uint16_t& source);
// The choice of ready-made settings; true and settings replaced when one was chosen.
bool RunPresetDialog(TEvaluationSettings& settings);
// The dialogs as they are built (for their layout and help contexts).
TDialog* MakePathDialog(const char* title, uint16_t helpCtx);
TDialog* MakeSourcePathDialog(uint16_t command);
TDialog* MakePresetDialog();

}  // namespace quill

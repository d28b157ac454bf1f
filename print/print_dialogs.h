#pragma once
// The dialogs of printing: "Text drucken", asked before every print job (header and footer,
// line numbers, the path), and "Drucker-Optionen" (port, output file, emulation, own
// characters, form feed, page size and print interval).
#include <cstdint>
#include <functional>
#include <string>

#include "common/options.h"
#include "print/print_host.h"
#include "textui/dialog.h"

namespace quill {

class TMultiCheckBoxes;
class TCheckBoxes;
class TRadioButtons;
class TInputLine;

// Buttons of the print dialogs that do not close them with OK or Cancel.
inline constexpr uint16_t cmPrintSaveOptions = 930;    // "Spei~c~hern"
inline constexpr uint16_t cmPrintPrinterButton = 931;  // "Dr~u~cker..."

// Help contexts of the two dialogs.
inline constexpr uint16_t hcPrintDialog = 1255, hcPrinterOptionsDialog = 1237;

// "Text drucken", 49 by 16.
class TPrintDialog : public TDialog {
 public:
  TPrintDialog();
  void HandleEvent(TEvent& event) override;

  void SetFrom(const TPrinterSettings& settings);
  void TakeInto(TPrinterSettings& settings) const;

  // "Dr~u~cker..." runs this with the dialog still open.
  std::function<void()> onPrinterOptions;

  TMultiCheckBoxes* items;
  TCheckBoxes* extras;  // line numbers, path
};

// "Drucker-Optionen", 60 by 16.
class TPrinterOptionsDialog : public TDialog {
 public:
  TPrinterOptionsDialog();

  void SetFrom(const TPrinterSettings& settings);
  // The fields as they stand; false when a number field holds no number (it is then left).
  void TakeInto(TPrinterSettings& settings, bool& intervalValid) const;

  TRadioButtons* port;
  TInputLine* outputFile;
  TCheckBoxes* extras;  // own characters, form feed
  TRadioButtons* emulation;
  TInputLine* linesPerPage;
  TInputLine* columnsPerPage;
  TInputLine* interval;
};

enum class TPrintChoice { Print, Saved, Cancelled };

// Runs "Text drucken": OK prints, "Spei~c~hern" keeps the settings without printing, Cancel
// leaves them. Settings that leave a page no room for text are refused with a message and the
// dialog opens again. printerOptions runs "Drucker-Optionen" from the dialog.
TPrintChoice RunPrintDialog(TPrinterSettings& settings, TPrintHost& host,
                            const std::function<void()>& printerOptions);

// Runs "Drucker-Optionen" until its values can be taken or it is cancelled. Returns true
// when port, output file or emulation changed (the printer output must be reassigned).
bool RunPrinterOptions(TPrinterSettings& settings, TPrintHost& host);

}  // namespace quill

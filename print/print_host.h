#pragma once
// What printing needs from the program: its message box, the temporary status-line message and
// the retry/abort prompt for a printer that does not take its data. Tests record these.
#include <string>

namespace quill {

enum class TPrinterAnswer { Retry, Abort };

// Codes of the critical-error prompt that printing uses.
inline constexpr int kPrinterOutOfPaper = 9;
inline constexpr int kPrinterWriteFault = 10;
inline constexpr int kPrinterNotReady = 14;

class TPrintHost {
 public:
  virtual ~TPrintHost() = default;
  virtual void ShowError(const std::string& text) = 0;
  // A question with Ja/Nein; true for Ja.
  virtual bool Confirm(const std::string& text) = 0;
  // The temporary status-line message (cmLoadBegin).
  virtual void ShowStatusMessage(const std::string& text) = 0;
  // The bottom-line prompt for a device error (codes above).
  virtual TPrinterAnswer PrinterError(int code) = 0;
};

}  // namespace quill

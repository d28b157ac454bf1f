#pragma once
// Printing as the program uses it: one TPrintModule owns the print queue, the printer
// characters and the screen fonts they come with, and carries out the print commands. The
// program installs it, hands it its commands and calls Idle from its idle handler.
#include <functional>
#include <memory>
#include <string>

#include "common/options.h"
#include "print/charset_file.h"
#include "print/print_host.h"
#include "print/print_spooler.h"

namespace quill {

class TTextView;

// The character-set file as the program keeps it: its name, the fonts and printer characters
// read from it, and whether it is worth writing back.
struct TCharSetState {
  std::string FileName;
  bool FontsToWrite = true;
  TScreenFonts Fonts;
  TPrinterGlyphs Glyphs;
  int ScreenFontHeight = 16;  // rows of the 25-line font
};

// Reads FileName into state (nothing when it is empty). A file that is not a character-set
// file, or a damaged one, gives "Fehler beim Lesen der Zeichensätze!" and empties FileName so
// that nothing is written back; what was loaded before stays.
void ReadCharSetAtStart(TCharSetState& state, TPrintHost& host);
// Writes FileName when FontsToWrite is on; "Fehler beim Schreiben von " + name + " !" on failure.
bool WriteCharSet(TCharSetState& state, TPrintHost& host);

// The program's print host: its message box and status line; the retry/abort prompt comes from
// the program (printerError), Abort when it has none.
class TProgramPrintHost : public TPrintHost {
 public:
  void ShowError(const std::string& text) override;
  bool Confirm(const std::string& text) override;
  void ShowStatusMessage(const std::string& text) override;
  TPrinterAnswer PrinterError(int code) override;
  std::function<TPrinterAnswer(int code)> printerError;
};

class TPrintModule {
 public:
  TPrintModule(TPrinterSettings& settings, TCharSetState& charSet, TPrintHost& host,
               std::function<uint32_t()> clock = nullptr, TPortTargets targets = {});

  // cmPrintInView: "Text drucken", then the whole text of the view into the queue.
  void PrintText(TTextView& view);
  // cmPrintBlockInView: the same for the view's marked block (nothing without one).
  void PrintBlock(TTextView& view);
  void TogglePrinting() { spooler_.TogglePrinting(); }
  void ClearQueue() { spooler_.ClearQueue(); }
  void FormFeed() { spooler_.FormFeed(); }
  // cmPrinterOptions.
  void PrinterOptions();
  // cmPrinterFont: the printer-character editor; OK marks the character-set file for writing.
  void PrinterFont();
  // The options changed (read from a file): the printer output follows the port setting.
  void ResetPrinter() { spooler_.SelectPrinterPort(); }

  void Idle() { spooler_.Idle(); }
  bool MayQuit() { return spooler_.MayQuit(); }
  void Shutdown() { spooler_.Shutdown(); }

  TPrintSpooler& Spooler() { return spooler_; }
  TPrinterSettings& Settings() { return settings_; }

 private:
  void Enqueue(const std::string& printFile);

  TPrinterSettings& settings_;
  TCharSetState& charSet_;
  TPrintHost& host_;
  TPrintSpooler spooler_;
};

}  // namespace quill

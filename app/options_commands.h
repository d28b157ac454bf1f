#pragma once
// Reading and writing the options file as the program does it: at start-up, at the end and
// before child programs, and through "~O~ptionen speichern..." / "~O~ptionen laden...". What
// these steps need from the rest of the program comes through TOptionsHost, so the steps run
// headlessly in tests.
#include <cstdint>
#include <string>
#include <string_view>

#include "app/options_apply.h"
#include "common/help_contexts.h"
#include "common/options.h"

namespace quill {

// The program's side of the options operations. Every member has a harmless default.
class TOptionsHost {
 public:
  virtual ~TOptionsHost() = default;

  // Messages (CP437): an error box with OK, and the status line's temporary message.
  virtual void ShowError(std::string_view text) { (void)text; }
  virtual void ShowStatusMessage(std::string_view text) { (void)text; }
  virtual void SetStatusOverride(THelpContext context) { (void)context; }
  virtual void ClearStatusOverride() {}
  virtual void SetIdleBusy(bool busy) { (void)busy; }

  // The display: can it show 43/50 lines, is it monochrome, and the line switch.
  virtual bool CanShowLargeScreen() const { return true; }
  virtual bool IsMonochrome() const { return false; }
  virtual bool ShowsLargeScreen() const { return false; }
  virtual void SetLargeScreen(bool large) { (void)large; }

  // The application palette and the "-C" switch of the command line.
  virtual bool HasPaletteSwitch() const { return false; }
  virtual void ApplyPaletteSwitch() {}
  virtual std::string ApplicationPalette() const { return {}; }
  virtual void SetApplicationPalette(std::string_view palette) { (void)palette; }
  virtual void Redraw() {}

  // Effects of taken settings on other parts of the program.
  virtual void ResetPrinter() {}
  virtual void SetTypematic(uint8_t rate, uint8_t delay) { (void)rate, (void)delay; }
  virtual void UpdateChildMenuTexts() {}
  // The environment dialog sets the write-back flags of all four configuration files.
  virtual void SetAllWriteBackFlags() {}
  // After the flags were unpacked: hands them to the parts that keep their own copy (text
  // files, swap memory; ApplyOptionFlags).
  virtual void OptionsChanged(const TOptions& options) { ApplyOptionFlags(options); }
};

// Fonts (environment bit 6, own printer character set) need a display that can show 43/50
// lines and is not monochrome.
bool FontsAllowed(const TOptionsHost& host);

// The built-in options' reaction at start-up: the palette switch is applied, and a 43/50-line
// screen goes back to 25 lines while environment bit 0 is off.
void ApplyBuiltInOptions(const TOptions& options, TOptionsHost& host);

// Start-up: reads fileName (empty = no file: built-in options). A file that cannot be read
// whole clears fileName; a wrong header or a bad number keeps it. Both show
// name + " ist ungültig!".
void ReadOptionsAtStart(std::string& fileName, TOptions& options, TOptionsHost& host);

// The record written to every options file: words packed, the application's palette.
bool WriteOptionsRecord(const std::string& fileName, TOptions& options, TOptionsHost& host);

// At the end and before child programs: writes only while writeBack is set. A failure shows
// "Fehler beim Schreiben von " name " !". Returns false only on a failed write.
bool WriteOptions(const std::string& fileName, bool writeBack, TOptions& options,
                  TOptionsHost& host);

// The operations behind the two menu commands once their file dialog chose chosenName. On
// success the chosen name becomes fileName and writeBack is set.
bool SaveOptionsAs(const std::string& chosenName, std::string& fileName, bool& writeBack,
                   TOptions& options, TOptionsHost& host);
bool LoadOptions(const std::string& chosenName, std::string& fileName, bool& writeBack,
                 TOptions& options, TOptionsHost& host);

// The initial name of the "~O~ptionen laden..." dialog: the current name when it holds a
// directory, else the wildcard.
std::string LoadOptionsInitialName(const std::string& fileName);

}  // namespace quill

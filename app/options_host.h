#pragma once
// The program's side of the options: the application palette as the user set it, the host
// that connects the options operations to the running program, and the handler of the
// option menu commands.
#include <functional>
#include <string>

#include "app/options_commands.h"
#include "textui/commands.h"
#include "textui/view.h"

namespace quill {

// The application palette in force: the platform's palette of the screen mode until the
// colour dialog or an options file changes it. The application draws through it.
TPalette& ApplicationPalette();
// Back to the platform's palette of the current screen mode (after a palette switch).
void ResetApplicationPalette();

// TOptionsHost over the running application (message box, status line, palette, the four
// configuration files' write-back flags).
class TAppOptionsHost : public TOptionsHost {
 public:
  void ShowError(std::string_view text) override;
  void ShowStatusMessage(std::string_view text) override;
  void SetStatusOverride(THelpContext context) override;
  void ClearStatusOverride() override;
  void SetIdleBusy(bool busy) override;
  bool CanShowLargeScreen() const override;
  bool IsMonochrome() const override;
  bool HasPaletteSwitch() const override;
  void ApplyPaletteSwitch() override;
  std::string ApplicationPalette() const override;
  void SetApplicationPalette(std::string_view palette) override;
  void Redraw() override;
  void ResetPrinter() override;
  void UpdateChildMenuTexts() override;
  void SetAllWriteBackFlags() override;
};

// At the end of the program and before child programs: writes the options file under its
// current name when environment bit 3 is on and its write-back flag is set.
void WriteOptionsWhenWanted();

// Carries out cmEditorOptions, cmEnvironmentOptions, cmColors, cmMouseKeyboard,
// cmSystemInfo, cmSaveOptionsAs and cmLoadOptions; false for any other command.
bool HandleOptionsCommand(TCommand command);

}  // namespace quill

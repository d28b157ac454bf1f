/*
 * Carries the options between the options file and the running program; effects on display, status
 * line and printer go through TOptionsHost. A successful read fetches the bytes, checks that they
 * are complete, lets TakeOptionsRecord fill the options and unpacks the words into flags before
 * the host applies them. Writing goes the other way and packs the flags first. On failure,
 * start-up falls back to the built-in reaction, while LoadOptions reports the error and keeps the
 * file name and write-back flag.
 */
#include "app/options_commands.h"

#include <vector>

#include "app/options_file.h"

namespace quill {

namespace {

// "ungültig" in CP437.
constexpr std::string_view kInvalidSuffix = " ist ung\x81ltig!";

// A stored palette replaces the application's only when it has the application palette's
// length: a damaged or foreign palette would otherwise be indexed past its end.
void TakeStoredPalette(const std::string& stored, TOptionsHost& host) {
  // Without a stored palette the application keeps its current one.
  if (stored.empty()) return;
  std::string current = host.ApplicationPalette();
  if (!current.empty() && current.size() != stored.size()) return;
  host.SetApplicationPalette(stored);
}

// The common end of every path through ReadOptionsAtStart: it takes back the busy state and the
// status override set there, so a new early return must call it too.
void FinishStartupRead(const TOptions& options, TOptionsHost& host) {
  host.OptionsChanged(options);
  host.SetTypematic(options.Input.RepeatRate, options.Input.RepeatDelay);
  host.ClearStatusOverride();
  host.UpdateChildMenuTexts();
  host.SetIdleBusy(false);
}

}  // namespace

bool FontsAllowed(const TOptionsHost& host) {
  return host.CanShowLargeScreen() && !host.IsMonochrome();
}

// Only switches the large screen off; a set bit does not switch it on here.
void ApplyBuiltInOptions(const TOptions& options, TOptionsHost& host) {
  host.ApplyPaletteSwitch();
  if (host.ShowsLargeScreen() && !(options.EnvironmentWord & eoLargeScreen))
    host.SetLargeScreen(false);
}

void ReadOptionsAtStart(std::string& fileName, TOptions& options, TOptionsHost& host) {
  host.SetIdleBusy(true);
  if (fileName.empty()) {
    ApplyBuiltInOptions(options, host);
    FinishStartupRead(options, host);
    return;
  }
  std::vector<uint8_t> bytes;
  if (!ReadOptionsFileImage(fileName, bytes) || !OptionsImageComplete(bytes)) {
    ApplyBuiltInOptions(options, host);
    // The message needs the name, so it is shown before the name is cleared.
    host.ShowError(fileName + std::string(kInvalidSuffix));
    fileName.clear();
    FinishStartupRead(options, host);
    return;
  }
  host.SetStatusOverride(hcLoadingOptions);
  TTakenOptions taken =
      TakeOptionsRecord(bytes, options, TOptionsTake::AtStart, FontsAllowed(host));
  if (taken.Check != TOptionsCheck::Ok) {
    ApplyBuiltInOptions(options, host);
    host.ShowError(fileName + std::string(kInvalidSuffix));
    FinishStartupRead(options, host);
    return;
  }
  // Must precede the use of Env.LargeScreen below, which is one of the unpacked flags.
  options.UnpackWords();
  host.ResetPrinter();
  host.SetLargeScreen(options.Env.LargeScreen);
  // The command line's palette switch wins over the palette in the file.
  if (host.HasPaletteSwitch())
    host.ApplyPaletteSwitch();
  else
    TakeStoredPalette(taken.Palette, host);
  FinishStartupRead(options, host);
}

bool WriteOptionsRecord(const std::string& fileName, TOptions& options, TOptionsHost& host) {
  options.PackWords();
  host.SetStatusOverride(hcSavingOptions);
  std::vector<uint8_t> bytes = EncodeOptionsRecord(options, host.ApplicationPalette());
  bool ok = WriteOptionsFileImage(fileName, bytes);
  // Cleared whether or not the write succeeded, so the saving hint does not stay on the status
  // line.
  host.ClearStatusOverride();
  return ok;
}

bool WriteOptions(const std::string& fileName, bool writeBack, TOptions& options,
                  TOptionsHost& host) {
  // Nothing to write counts as success, so callers can treat false as a real write error.
  if (!writeBack) return true;
  if (WriteOptionsRecord(fileName, options, host)) return true;
  host.ShowError("Fehler beim Schreiben von " + fileName + " !");
  return false;
}

bool SaveOptionsAs(const std::string& chosenName, std::string& fileName, bool& writeBack,
                   TOptions& options, TOptionsHost& host) {
  if (!WriteOptionsRecord(chosenName, options, host)) {
    host.ShowError("Fehler beim Schreiben der Datei!");
    return false;
  }
  // Name and flag change only after a successful write; from then on WriteOptions can write to the
  // chosen file.
  fileName = chosenName;
  writeBack = true;
  host.ShowStatusMessage("Optionendatei " + chosenName + " erfolgreich gespeichert.");
  return true;
}

bool LoadOptions(const std::string& chosenName, std::string& fileName, bool& writeBack,
                 TOptions& options, TOptionsHost& host) {
  host.SetStatusOverride(hcLoadingOptions);
  std::vector<uint8_t> bytes;
  bool loaded = false;
  if (!ReadOptionsFileImage(chosenName, bytes) || !OptionsImageComplete(bytes)) {
    // The loading hint goes before the error box appears.
    host.ClearStatusOverride();
    host.ShowError("Fehler beim Lesen der Datei!");
  } else {
    TTakenOptions taken =
        TakeOptionsRecord(bytes, options, TOptionsTake::OnLoad, FontsAllowed(host));
    host.ClearStatusOverride();
    // NOTE: the words of a file that fails a later check are already taken; unpacking them
    // keeps the flags in step with the words in both cases.
    options.UnpackWords();
    if (taken.Check != TOptionsCheck::Ok) {
      host.ShowError("Optionendatei ist ung\x81ltig!");
    } else {
      host.ResetPrinter();
      TakeStoredPalette(taken.Palette, host);
      host.SetTypematic(options.Input.RepeatRate, options.Input.RepeatDelay);
      host.Redraw();
      // Reached only when the check passed, so a rejected file does not become the one written
      // back later.
      fileName = chosenName;
      writeBack = true;
      host.ShowStatusMessage("Optionendatei " + chosenName + " erfolgreich geladen.");
      loaded = true;
    }
  }
  // Runs after every outcome, since a rejected file may already have changed some words; after an
  // unreadable file it just applies the existing options again.
  host.OptionsChanged(options);
  host.SetLargeScreen(options.Env.LargeScreen);
  host.UpdateChildMenuTexts();
  return loaded;
}

// "/cfg/MY.ED" is offered as it stands, while "MY.ED" or an empty name gives "*.ED".
std::string LoadOptionsInitialName(const std::string& fileName) {
  return fileName.find('/') != std::string::npos ? fileName : std::string("*.ED");
}

}  // namespace quill

#pragma once
// The dialogs "Optionen für Editorfenster" and "Umgebungsoptionen": how they are built, the
// data records they exchange, and the runs that take their results into the options.
#include <cstdint>
#include <string>

#include "app/options_commands.h"
#include "common/options.h"
#include "textui/dialog.h"

namespace quill {

class TCheckBoxes;
class TRadioButtons;
class TInputLine;
class TScrollBar;

// The editor options dialog's record: editor word, tab size string[2], start and end column
// string[3] each (13 bytes, in the order of the controls).
struct TEditorOptionsRecord {
  uint16_t EditorWord = 0;
  std::string TabSize, StartColumn, EndColumn;
};
inline constexpr size_t kEditorOptionsRecordSize = 13;
void PackEditorOptionsRecord(const TEditorOptionsRecord& record, uint8_t* bytes);
TEditorOptionsRecord UnpackEditorOptionsRecord(const uint8_t* bytes);

// 46 by 20, centred, help context 1235.
TDialog* MakeEditorOptionsDialog();

// Runs the dialog until its start column is below its end column; after "Abbruch" the options
// stay as they were. Returns true when OK took new values.
bool RunEditorOptions(TOptions& options, TOptionsHost& host);

// The environment options dialog's record: the environment word, the default extension
// (string[3]) and the autosave minutes.
struct TEnvironmentRecord {
  uint16_t EnvironmentWord = 0;
  std::string DefaultExt;       // "*" is shown as an empty field
  uint8_t AutoSaveMinutes = 5;  // 0 from GetRecord: no valid number in the field
};

// 76 by 20, centred, help context 1236. It moves the bits of the environment word to and from
// its clusters itself.
class TEnvironmentDialog : public TDialog {
 public:
  // canShowLarge false disables "80x~4~3/50 Zeilen"; fontsAllowed false disables
  // "~Z~eichensätze sichern".
  TEnvironmentDialog(bool canShowLarge, bool fontsAllowed);

  void SetRecord(const TEnvironmentRecord& record);
  TEnvironmentRecord GetRecord() const;

  TRadioButtons* screenMode;
  TCheckBoxes* saveOnRun;
  TCheckBoxes* safety;
  TInputLine* minutes;
  TCheckBoxes* files;
  TRadioButtons* memory;
  TInputLine* extension;
};

// Runs the dialog and takes its values (after "Abbruch" the ones it started with): the word,
// the extension upper-cased ("" becomes "*"), the minutes; then switches the screen lines,
// unpacks the flags and sets every configuration file's write-back flag.
bool RunEnvironmentOptions(TOptions& options, TOptionsHost& host);

// A field that lights up and goes dark again with each double click (so that the user can
// try the double-click delay).
class TDoubleClickTest : public TView {
 public:
  explicit TDoubleClickTest(const TRect& bounds);
  void Draw() override;
  void HandleEvent(TEvent& event) override;
  bool lit = false;
};

// "Maus- und Tastaturoptionen", 66 by 15, centred, help context 1234. The scroll bars take
// effect while they move; Finish keeps them after OK (and takes the button swap) or restores
// the values the dialog started with.
class TMouseKeyboardDialog : public TDialog {
 public:
  TMouseKeyboardDialog(TOptions& options, TOptionsHost& host);
  void HandleEvent(TEvent& event) override;
  void Finish(uint16_t command);

  TScrollBar* doubleClick;
  TDoubleClickTest* test;
  TCheckBoxes* swap;
  TScrollBar* rate;
  TScrollBar* delay;
  TInputLine* keyTest;

 private:
  TOptions& options_;
  TOptionsHost& host_;
  TMouseKeyboardSettings start_;
};

bool RunMouseKeyboardOptions(TOptions& options, TOptionsHost& host);

}  // namespace quill

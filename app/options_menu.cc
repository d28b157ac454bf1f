// The option commands of the menu: the dialogs, the system information and the options
// file's "speichern" and "laden".
#include "app/colour_groups.h"
#include "app/config_search.h"
#include "app/options_dialogs.h"
#include "app/options_host.h"
#include "app/system_info.h"
#include "common/commands.h"
#include "platform/config_dirs.h"
#include "textui/desktop.h"
#include "textui/file_dialog.h"
#include "textui/modal_view.h"
#include "textui/program.h"

namespace quill {

namespace {

constexpr uint8_t kOptionsHistory = 105;
constexpr THelpContext hcSaveOptionsDialog = 1208, hcLoadOptionsDialog = 1209;

// The chosen name of an options file dialog, or "" after "Abbruch".
std::string ChooseOptionsFile(std::string_view title, const std::string& initial,
                              THelpContext context) {
  TModalView<TFileDialog> d("*.ED", title, "~N~ame", fdOKButton | fdHelpButton, kOptionsHistory);
  d->helpCtx = context;
  // Without an initial name the dialog keeps the text it starts with.
  if (!initial.empty() && d->fileName != nullptr) d->fileName->SetText(initial);
  uint16_t command = d.Run();
  // After cancelling, the name is empty, and both callers take an empty name as the sign to save
  // or load nothing.
  std::string name = command == cmCancel ? std::string() : d->GetFileName();
  return name;
}

}  // namespace

void WriteOptionsWhenWanted() {
  TOptions& options = Options();
  // The test below reads the packed word, so packing comes first; otherwise a save setting changed
  // since the last packing would be judged by its old value. The packing happens even when nothing
  // is written afterwards.
  options.PackWords();
  if (!(options.EnvironmentWord & eoSaveOptions)) return;
  TAppOptionsHost host;
  TConfigFiles& files = ConfigFiles();
  WriteOptions(files.Name(TConfigKind::Options), files.WriteBack(TConfigKind::Options), options,
               host);
}

bool HandleOptionsCommand(TCommand command) {
  TAppOptionsHost host;
  TOptions& options = Options();
  TConfigFiles& files = ConfigFiles();
  // This and the flag below are references into the configuration file table, not copies. Whatever
  // SaveOptionsAs or LoadOptions assigns to them is what WriteOptionsWhenWanted finds at its next
  // call.
  std::string& fileName = files.Name(TConfigKind::Options);
  bool& writeBack = files.WriteBack(TConfigKind::Options);
  switch (command) {
    // The result of the dialog is not passed on: true means that the command belonged here, even
    // when the user cancelled.
    case cmEditorOptions: RunEditorOptions(options, host); return true;
    case cmEnvironmentOptions: RunEnvironmentOptions(options, host); return true;
    case cmColors: RunColourDialog(host); return true;
    case cmMouseKeyboard: RunMouseKeyboardOptions(options, host); return true;
    case cmSystemInfo: {
      // The box comes as a plain pointer; the unique_ptr takes ownership at once and hands it to
      // the modal view.
      TModalView<TDialog> d(std::unique_ptr<TDialog>(MakeSystemInfoBox(CurrentSystemFigures())));
      d.Run();
      return true;
    }
    case cmSaveOptionsAs: {
      // The proposed place, the user's configuration directory, exists for the dialog.
      PrepareConfigFileWrite(fileName);
      std::string name = ChooseOptionsFile("Optionen sichern", fileName, hcSaveOptionsDialog);
      if (!name.empty()) SaveOptionsAs(name, fileName, writeBack, options, host);
      return true;
    }
    case cmLoadOptions: {
      // The proposal comes from LoadOptionsInitialName and may differ from the current name. The
      // current name and flag are handed only to LoadOptions, so cancelling the dialog leaves them
      // alone.
      std::string name = ChooseOptionsFile("Optionen wiederherstellen",
                                           LoadOptionsInitialName(fileName), hcLoadOptionsDialog);
      if (!name.empty()) LoadOptions(name, fileName, writeBack, options, host);
      return true;
    }
    // False tells the caller that the command is not one of the options commands.
    default: return false;
  }
}

}  // namespace quill

#pragma once
// What the line store needs from the program around it, without knowing views or dialogs:
// the application installs a host that routes these to the desktop, the status line and the
// program's message box. The default host does nothing and answers as a caller that cannot
// ask the user would (each default is documented below).
#include <cstdint>
#include <string>

#include "textui/commands.h"       // cmOK, cmCancel, cmYes, cmNo
#include "textui/message_flags.h"  // mfWarning.. mfConfirmation, mfYesButton.. mfCancelButton

namespace quill {

class TTextStore;

// Status-line message numbers of the progress texts.
inline constexpr uint16_t kMsgMakingBackup = 1000;  // "Erstelle Backupdatei..."
inline constexpr uint16_t kMsgLoading = 1001;       // "\x99ffne %s"
inline constexpr uint16_t kMsgSaving = 1002;        // "Speichere %s"

class TStoreHost {
 public:
  virtual ~TStoreHost() = default;

  // The cmTextChanged broadcast to the desktop: line 0-based, column 1-based, the deltas as
  // the store operation defines them. Default: nothing.
  virtual void TextChanged(TTextStore& store, int line, int column, int lineDelta, int columnDelta);

  // The program's message box (flags: kind | buttons); returns cmOK, cmCancel, cmYes or
  // cmNo. Default: cmOK when OK is the only button; otherwise the answer that changes
  // nothing: cmCancel when offered, else cmNo, else cmOK.
  virtual uint16_t Message(const std::string& text, uint16_t flags);

  // The "Problem" dialog for a composed line over the maximum length: cmYes "Umbrechen"
  // (split), cmNo "Abschneiden" (cut), cmCancel when Esc closed it (treated as split),
  // 0 when the dialog could not be created. Default: cmYes (the dialog's default button).
  virtual uint16_t SplitProblem();

  // The application's out-of-memory report. Default: nothing.
  virtual void OutOfMemory();

  // Status-line progress (cmLoadBegin with the composed text, cmLoadProgress, cmLoadEnd).
  // messageNumber says which text it is (kMsgLoading, kMsgSaving, kMsgMakingBackup).
  // Default: nothing.
  virtual void LoadBegin(uint16_t messageNumber, const std::string& text);
  virtual void LoadProgress();
  virtual void LoadEnd();

  // Name for an untitled text: the file dialog titled FileName + " speichern unter" with the
  // wildcard "*." + default extension. True and name set when one was chosen.
  // Default: false (cancelled).
  virtual bool AskSaveName(TTextStore& store, const std::string& title, const std::string& wildcard,
                           std::string& name);

  // Broadcasts after a save changed the store's file name (cmFileNameChanged, then after the
  // save cmStoreRenamed and cmFileNameChanged). Default: nothing.
  virtual void FileNameChanged(TTextStore& store);
  virtual void StoreRenamed(TTextStore& store);
};

// The host in use: the default host until the application installs its own (nullptr puts
// the default back). The host must outlive its use.
TStoreHost& StoreHost();
void SetStoreHost(TStoreHost* host);

}  // namespace quill

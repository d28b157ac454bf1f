#include "lists/desktop_commands.h"

#include <memory>

#include "common/commands.h"
#include "common/help_contexts.h"
#include "common/hints.h"
#include "common/loading_state.h"
#include "common/message_box.h"
#include "common/program_context.h"
#include "common/program_host.h"
#include "common/status_context.h"
#include "editor/clipboard.h"
#include "editor/text_window.h"
#include "editor/text_windows.h"
#include "editor/window_title.h"
#include "lists/desktop_file.h"
#include "platform/config_dirs.h"
#include "platform/file_replace.h"
#include "platform/memory.h"
#include "storage/text_store.h"
#include "textui/desktop.h"
#include "textui/file_dialog.h"
#include "textui/modal_view.h"
#include "textui/program.h"
#include "textui/status_line.h"
#include "textui/stream_file.h"

namespace quill {
namespace {

constexpr uint8_t kDesktopHistory = 103;

bool g_desktopCleared = false;

bool LowOnMemory() {
  return MemAvail() < kMemoryReserve;
}

void ShowError(std::string_view format, const std::string& name) {
  MessageBox(format, {name}, mfError | mfOKButton);
}

// "Oberflächendatei <name> erfolgreich ...": the name gives up leading directories so that
// the whole sentence fits the status line.
void ShowStatusMessage(const std::string& name, const char* done) {
  if (!TProgram::statusLine) return;
  const std::string prefix =
      "Oberfl\x84"
      "chendatei ";
  const std::string suffix = std::string(" erfolgreich ") + done + ".";
  const int room =
      TProgram::statusLine->size.x - 2 - static_cast<int>(prefix.size() + suffix.size());
  const std::string literal = FormatLiteral(prefix + ShortenName(name, room) + suffix);
  Message(TProgram::statusLine, evCommand, cmLoadBegin, const_cast<char*>(literal.c_str()));
}

void ReportDamagedTail(const std::string& name) {
  ShowError(
      "Die Oberfl\x84"
      "chendatei %s ist am Ende besch\x84"
      "digt: Eingabelisten, Pick-Liste und Fehlermeldungen bleiben leer.",
      name);
}

// The chosen name of a desktop file dialog, "" after "Abbruch" (or without memory for it).
std::string ChooseDesktopFile(std::string_view title, const std::string& initial,
                              THelpContext context) {
  TModalView<TFileDialog> d("*.DSK", title, "~N~ame", fdOKButton | fdHelpButton, kDesktopHistory);
  if (!d.Valid()) return {};
  d->helpCtx = context;
  if (!initial.empty() && d->fileName) d->fileName->SetText(initial);
  if (d.Run() == cmCancel) return {};
  return d->GetFileName();
}

// The clipboard window and its icon, out of the current desktop while a file is read, so
// that the clipboard window in the file becomes the clipboard window.
class TKeptClipboard {
 public:
  TKeptClipboard() {
    TDeskTop* desk = TProgram::deskTop;
    window_ = ClipboardWindow();
    if (!desk || !window_) return;
    icon_ = window_->icon;
    desk->Remove(window_);
    if (icon_ && icon_->owner == desk) desk->Remove(icon_);
  }
  // Back into the current desktop (the file was refused).
  void PutBack() {
    TDeskTop* desk = TProgram::deskTop;
    if (!desk || !window_) return;
    desk->InsertBefore(window_, desk->background);
    if (icon_ && !icon_->owner) desk->InsertBefore(icon_, desk->background);
    window_ = nullptr;
    icon_ = nullptr;
  }
  // The file's clipboard took its place.
  void Discard() {
    delete window_;  // its icon with it
    window_ = nullptr;
    icon_ = nullptr;
  }
  ~TKeptClipboard() { PutBack(); }
  TKeptClipboard(const TKeptClipboard&) = delete;
  TKeptClipboard& operator=(const TKeptClipboard&) = delete;

 private:
  TTextWindow* window_ = nullptr;
  TWindow* icon_ = nullptr;
};

// The whole file read; true when its desktop took the place of the current one. tailDamaged
// tells whether the items after the desktop were taken.
enum class TRestore { Taken, NotOpened, Unreadable, Invalid };

TRestore ReadDesktopFile(const std::string& name, bool& tailDamaged) {
  tailDamaged = false;
  TBufStream s(name, TFileMode::OpenRead);
  if (!s.IsOpen()) return TRestore::NotOpened;
  std::unique_ptr<TDeskTop> desk = ReadDesktopObject(s);
  if (!desk) return TRestore::Unreadable;
  if (!desk->Valid(cmValid) || LowOnMemory() || !ClipboardOf(*desk)) return TRestore::Invalid;
  tailDamaged = !TakeDesktopTail(s);
  InstallDesktop(std::move(desk));
  return TRestore::Taken;
}

class TIdleBusyScope {
 public:
  explicit TIdleBusyScope(THelpContext hint) : saved_(IdleBusy) {
    IdleBusy = true;
    SetStatusContextOverride(hint);
  }
  ~TIdleBusyScope() {
    IdleBusy = saved_;
    SetStatusContextOverride(0);
  }
  TIdleBusyScope(const TIdleBusyScope&) = delete;
  TIdleBusyScope& operator=(const TIdleBusyScope&) = delete;

 private:
  bool saved_;
};

}  // namespace

bool WriteDesktopFile(const std::string& name) {
  if (!TProgram::deskTop || name.empty()) return false;
  SetStatusContextOverride(hcSavingDesktop);
  std::vector<uint8_t> bytes;
  const bool ok = DesktopFileImage(*TProgram::deskTop, bytes) && ReplaceFileContents(name, bytes);
  SetStatusContextOverride(0);
  if (!ok) ShowError("Fehler beim Schreiben von %s !", name);
  return ok;
}

void WriteDesktopWhenWanted() {
  TProgramHost& host = Context().Host();
  if (!host.ConfigWriteBack(TConfigFile::Desktop)) return;
  WriteDesktopFile(host.ConfigFileName(TConfigFile::Desktop));
}

void SaveDesktopAsCommand() {
  TProgramHost& host = Context().Host();
  const std::string current = host.ConfigFileName(TConfigFile::Desktop);
  // The proposed place, the user's configuration directory, exists for the dialog (when it
  // cannot be made, the dialog says so for that name).
  static_cast<void>(PrepareConfigFileWrite(current));
  const std::string name = ChooseDesktopFile(
      "Oberfl\x84"
      "che sichern",
      current, hcSaveDesktopDialog);
  if (name.empty() || !WriteDesktopFile(name)) return;
  host.SetConfigFile(TConfigFile::Desktop, name, true);
  ShowStatusMessage(name, "gespeichert");
}

void NoteDesktopCleared() {
  g_desktopCleared = true;
}

void LoadDesktopCommand() {
  TProgramHost& host = Context().Host();
  const std::string current = host.ConfigFileName(TConfigFile::Desktop);
  const std::string name = ChooseDesktopFile(
      "Oberfl\x84"
      "che wiederherstellen",
      current.find('/') != std::string::npos ? current : std::string("*.DSK"), hcLoadDesktopDialog);
  if (!name.empty() && TProgram::application) {
    g_desktopCleared = false;
    Message(TProgram::application, evCommand, cmReinitDesktop, nullptr);
    // "Nein", or a text whose close question was cancelled: the desktop stays as it is (its
    // windows would otherwise be destroyed with it).
    if (g_desktopCleared && TextWindowCount() == 0) {
      bool tailDamaged = false;
      TRestore result;
      {
        TIdleBusyScope busy(hcLoadingDesktop);
        TKeptClipboard kept;
        result = ReadDesktopFile(name, tailDamaged);
        if (result == TRestore::Taken) kept.Discard();
      }
      switch (result) {
        case TRestore::Taken:
          host.SetConfigFile(TConfigFile::Desktop, name, true);
          if (tailDamaged) ReportDamagedTail(name);
          ShowStatusMessage(name, "geladen");
          break;
        case TRestore::NotOpened:
        case TRestore::Unreadable:
          MessageBox("Fehler beim Lesen der Datei!", mfError | mfOKButton);
          break;
        case TRestore::Invalid:
          MessageBox(
              "Fehler beim Wiederherstellen der Oberfl\x84"
              "che!",
              mfError | mfOKButton);
          break;
      }
    }
  }
  FitDesktopBounds();
}

void RestoreDesktopAtStart(const std::string& name) {
  if (name.empty()) return;
  bool tailDamaged = false;
  TRestore result;
  {
    TIdleBusyScope busy(hcLoadingDesktop);
    result = ReadDesktopFile(name, tailDamaged);
  }
  // A file that was refused (damaged, or written by another version) is not overwritten by
  // the automatic write at the end: only an explicit "Oberfläche speichern" replaces it.
  if (result != TRestore::Taken) Context().Host().SetConfigFile(TConfigFile::Desktop, name, false);
  switch (result) {
    case TRestore::Taken:
      if (tailDamaged) ReportDamagedTail(name);
      break;
    case TRestore::NotOpened:
      ShowError(
          "Fehler beim \x99"
          "ffnen von %s!",
          name);
      break;
    case TRestore::Unreadable:
    case TRestore::Invalid:
      MessageBox(
          "Fehler beim Wiederherstellen der Oberfl\x84"
          "che!",
          mfError | mfOKButton);
      break;
  }
}

}  // namespace quill

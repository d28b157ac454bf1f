// Reading the macro file at start-up, "Makros speichern..." and "Makros laden..." (with the
// merge of a loaded file into the macros there are), and the write-back at the end.
#include "common/commands.h"
#include "common/help_contexts.h"
#include "macros/macro_engine.h"
#include "macros/macro_file.h"
#include "textui/msg_box.h"

namespace quill {
namespace {

// Whether an old macro may join the loaded list: not when the loaded list has a one-key
// macro of its first key, when it is a one-key macro whose key the loaded list uses, or when
// the loaded list has its key pair.
bool Clashes(TMacroList& loaded, const TMacro& old) {
  if (loaded.FindExact(old.FirstKey, 0) >= 0) return true;
  if (old.SecondKey == 0) return loaded.Find(old.FirstKey, 0) >= 0;
  return loaded.FindExact(old.FirstKey, old.SecondKey) >= 0;
}

}  // namespace

void TMacroEngine::ReadMacrosAtStart(const std::string& fileName) {
  if (fileName.empty()) return;
  host_.SetStatusContext(hcLoadingMacros);
  TMacroFileContent content;
  const TMacroReadResult r = ReadMacroFile(fileName, content);
  host_.SetStatusContext(0);
  switch (r) {
    case TMacroReadResult::Ok:
      ReplaceList(std::move(content.list));
      if (content.hasStartupMacro) SetStartupMacro(content.startupMacro);
      host_.MacroMenuChanged();
      return;
    case TMacroReadResult::NoMemory: host_.OutOfMemory(); return;
    case TMacroReadResult::BadHeader:
    case TMacroReadResult::BadContent:
      OwnMessage("Fehler beim Lesen der Makros!", mfError | mfOKButton);
      // The damaged file is neither used nor written over at the end.
      host_.ClearMacroFileName();
      return;
  }
}

bool TMacroEngine::WriteMacros(const std::string& fileName) {
  host_.SetStatusContext(hcSavingMacros);
  const int16_t startup = static_cast<int16_t>(StartupMacro());
  const bool ok = WriteMacroFile(fileName, *list_, startup);
  host_.SetStatusContext(RunContext());
  if (!ok) OwnMessage("Fehler beim Schreiben von " + fileName + " !", mfError | mfOKButton);
  return ok;
}

void TMacroEngine::WriteMacrosWhenWanted() {
  if (host_.SaveMacrosOnExit()) WriteMacros(host_.MacroFileName());
}

void TMacroEngine::SaveMacrosAs() {
  const std::optional<std::string> name = host_.ChooseMacroFile(true, host_.MacroFileName());
  if (!name || name->empty() || !WriteMacros(*name)) return;
  host_.MacroFileChosen(*name);
  host_.StatusMessage("Makrodatei " + *name + " erfolgreich gespeichert.");
}

void TMacroEngine::LoadMacros() {
  const std::string current = host_.MacroFileName();
  const std::optional<std::string> name = host_.ChooseMacroFile(
      false, current.find('/') != std::string::npos ? current : std::string("*.MAC"));
  if (!name || name->empty()) return;
  host_.SetStatusContext(hcLoadingMacros);
  TMacroFileContent content;
  const TMacroReadResult r = ReadMacroFile(*name, content);
  host_.SetStatusContext(RunContext());
  switch (r) {
    case TMacroReadResult::Ok: break;
    case TMacroReadResult::BadHeader:
      OwnMessage("Fehler beim Lesen der Makrodatei!", mfError | mfOKButton);
      return;
    case TMacroReadResult::BadContent:
      OwnMessage("Fehler beim Wiederherstellen der Makros!", mfError | mfOKButton);
      return;
    case TMacroReadResult::NoMemory: host_.OutOfMemory(); return;
  }
  TMacroList& loaded = *content.list;
  TMacro* loadedStartup = content.hasStartupMacro && content.startupMacro >= 0
                              ? loaded.MacroAt(content.startupMacro)
                              : nullptr;
  TMacro* keptStartup = nullptr;
  if (list_->Count() > 0) {
    const uint16_t answer =
        OwnMessage("Bestehende Makros l\x94schen?", mfConfirmation | mfYesButton | mfNoButton);
    if (answer == cmCancel) return;
    // A recording or run of an old macro ends before the old list goes.
    if (MacroRecording) StopRecording();
    if (MacroPlaying) EndRun(true);
    if (answer == cmNo) {
      bool memoryShort = false;
      while (list_->Count() > 0) {
        std::unique_ptr<TMacro> old = list_->RemoveMacro(list_->Count() - 1);
        if (Clashes(loaded, *old)) continue;
        TMacro* moved = old.get();
        loaded.ErrorFlag = 0;
        if (loaded.InsertMacro(std::move(old)) < 0) {
          memoryShort = memoryShort || loaded.ErrorFlag != 0;
          continue;
        }
        if (moved == startup_) keptStartup = moved;
      }
      loaded.ErrorFlag = 0;
      if (memoryShort) host_.OutOfMemory();
    }
  }
  // A 2.1 resource has no start-up macro of its own: the one there was stays if it is kept.
  TMacro* startup = content.hasStartupMacro ? loadedStartup : keptStartup;
  startup_ = nullptr;
  ReplaceList(std::move(content.list));
  startup_ = startup;
  host_.MacroFileChosen(*name);
  host_.StatusMessage("Makrodatei " + *name + " erfolgreich geladen.");
  host_.MacroMenuChanged();
}

}  // namespace quill

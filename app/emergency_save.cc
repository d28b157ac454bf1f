/*
 * Saves modified texts when the process has to end. The walk goes over the text views, reduces
 * them to distinct stores and tries up to two targets for each: beside the file, then the
 * configuration directory. The two result lists feed the messages printed once the terminal is
 * restored, after which the signal ends the process.
 */
#include "app/emergency_save.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "editor/text_view.h"
#include "platform/config_dirs.h"
#include "platform/cp437.h"
#include "platform/dos_files.h"
#include "platform/terminal_restore.h"
#include "storage/text_store.h"

namespace quill {

namespace {

// In the user's configuration directory: name-YYYYMMDD-HHMMSS.SAV, so that no earlier
// recovery file is replaced.
std::string ConfigDirRecoveryName(const std::string& fileName) {
  // With no directory the name stays empty; WriteTo refuses it and the text is listed as lost.
  const std::string dir = UserConfigDirectory();
  if (dir.empty()) return {};
  const TSplitPath parts = SplitPath(fileName);
  std::string base = parts.name + parts.ext;
  if (base.empty()) base = "NONAME";
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "-%Y%m%d-%H%M%S", &local);
  return dir + base + stamp + ".SAV";
}

bool WriteTo(TTextStore& store, const std::string& target) {
  if (target.empty() || !PrepareConfigFileWrite(target)) return false;
  int err = 0;
  return store.SaveCopyTo(target, err);
}

}  // namespace

// The suffix goes after the whole name, so LETTER.TXT gives LETTER.TXT.SAV and does not collide
// with the copy of LETTER.DOC.
std::string RecoveryName(const std::string& fileName) {
  return fileName + ".SAV";
}

TEmergencyResult SaveModifiedTexts() {
  TEmergencyResult result;
  std::vector<TTextStore*> done;
  for (TTextView* v : TTextView::AllViews()) {
    TTextStore* store = v->Store;
    if (!store || v->IsClipboardView() || !store->Modified) continue;
    // Two windows on one text share a store; without this check it would be written and listed
    // twice.
    if (std::find(done.begin(), done.end(), store) != done.end()) continue;
    done.push_back(store);
    std::string target = store->IsUntitled() ? std::string() : RecoveryName(store->FileName);
    if (!target.empty() && WriteTo(*store, target)) {
      result.written.push_back(target);
      continue;
    }
    target = ConfigDirRecoveryName(store->FileName);
    if (WriteTo(*store, target))
      result.written.push_back(target);
    else
      result.lost.push_back(store->FileName);
  }
  return result;
}

void EndAfterEmergencySave(int signal) {
  const TEmergencyResult result = SaveModifiedTexts();
  // The lines below go to stderr, so the editor's screen has to be gone before they are written.
  EmergencyRestoreTerminal();
  // On the normal screen, when there still is one.
  for (const std::string& name : result.written) {
    const std::string line =
        Cp437StringToUtf8("Quillora Editor: ungesicherter Text in " + name + " gesichert.") + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
  }
  for (const std::string& name : result.lost) {
    const std::string line =
        Cp437StringToUtf8("Quillora Editor: " + name + " konnte nicht gesichert werden.") + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
  }
  std::fflush(stderr);
  EndBySignal(signal);
}

}  // namespace quill

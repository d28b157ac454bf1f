/*
 * The answers of a host that has no application behind it: openings fail with nullptr and retries
 * with false, while configuration names and flags are really kept, in arrays indexed by the
 * TConfigFile value.
 */
#include "common/program_host.h"

#include "textui/window.h"

namespace quill {

bool TProgramHost::DeviceErrorRetry(int) {
  return false;
}

TWindow* TProgramHost::OpenFile(const std::string&) {
  return nullptr;
}

// Owns window from the call on, so the caller must not use it after nullptr.
TWindow* TProgramHost::InsertWindow(TWindow* window) {
  delete window;
  return nullptr;
}

TWindow* TProgramHost::ShowSingleWindow(TCommand, const std::function<TWindow*()>&, THelpContext) {
  return nullptr;
}

std::string TProgramHost::ConfigFileName(TConfigFile file) {
  return configNames_[static_cast<int>(file)];
}

bool TProgramHost::ConfigWriteBack(TConfigFile file) {
  return configWriteBack_[static_cast<int>(file)];
}

void TProgramHost::SetConfigFile(TConfigFile file, const std::string& name, bool writeBack) {
  configNames_[static_cast<int>(file)] = name;
  configWriteBack_[static_cast<int>(file)] = writeBack;
}

}  // namespace quill

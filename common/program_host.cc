#include "common/program_host.h"

#include "textui/window.h"

namespace quill {

bool TProgramHost::DeviceErrorRetry(int) {
  return false;
}

TWindow* TProgramHost::OpenFile(const std::string&) {
  return nullptr;
}

TWindow* TProgramHost::InsertWindow(TWindow* window) {
  delete window;
  return nullptr;
}

TWindow* TProgramHost::ShowSingleWindow(TCommand, const std::function<TWindow*()>&, THelpContext) {
  return nullptr;
}

}  // namespace quill

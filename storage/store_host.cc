#include "storage/store_host.h"

namespace quill {

void TStoreHost::TextChanged(TTextStore&, int, int, int, int) {}

uint16_t TStoreHost::Message(const std::string&, uint16_t flags) {
  const uint16_t buttons = flags & (mfYesButton | mfNoButton | mfOKButton | mfCancelButton);
  if (buttons == mfOKButton || buttons == 0) return cmOK;
  if (buttons & mfCancelButton) return cmCancel;
  if (buttons & mfNoButton) return cmNo;
  return cmOK;
}

uint16_t TStoreHost::SplitProblem() {
  return cmYes;
}
void TStoreHost::OutOfMemory() {}
void TStoreHost::LoadBegin(uint16_t, const std::string&) {}
void TStoreHost::LoadProgress() {}
void TStoreHost::LoadEnd() {}

bool TStoreHost::AskSaveName(TTextStore&, const std::string&, const std::string&, std::string&) {
  return false;
}

void TStoreHost::FileNameChanged(TTextStore&) {}
void TStoreHost::StoreRenamed(TTextStore&) {}

namespace {

TStoreHost g_defaultHost;
TStoreHost* g_host = &g_defaultHost;

}  // namespace

TStoreHost& StoreHost() {
  return *g_host;
}
void SetStoreHost(TStoreHost* host) {
  g_host = host ? host : &g_defaultHost;
}

}  // namespace quill

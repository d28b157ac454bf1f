/*
 * Supplies the answers a text store gets when no host is installed, and finds the host of the
 * current context. The defaults ignore notifications and decline to name a file.
 */
#include "storage/store_host.h"

#include "common/program_context.h"

namespace quill {

void TStoreHost::TextChanged(TTextStore&, int, int, int, int) {}

uint16_t TStoreHost::Message(const std::string&, uint16_t flags) {
  const uint16_t buttons = flags & (mfYesButton | mfNoButton | mfOKButton | mfCancelButton);
  // With nobody to ask, the most cautious offered button wins: Yes, No and Cancel give cmCancel,
  // Yes and No give cmNo.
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

// The host the program installed in the context in force (nullptr: the default host, which
// keeps no state).
struct TStoreHostSlot {
  TStoreHost* host = nullptr;
};

TStoreHost& DefaultHost() {
  static TStoreHost host;
  return host;
}

}  // namespace

TStoreHost& StoreHost() {
  TStoreHost* host = Context().Service<TStoreHostSlot>().host;
  return host ? *host : DefaultHost();
}
void SetStoreHost(TStoreHost* host) {
  // Only the pointer is kept, so the host must outlive its use here; nullptr brings the default
  // host back.
  Context().Service<TStoreHostSlot>().host = host;
}

}  // namespace quill

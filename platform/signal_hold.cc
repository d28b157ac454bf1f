#include "platform/signal_hold.h"

#include <cstring>
#include <initializer_list>

namespace quill {

TEndingSignalsHeld::TEndingSignalsHeld() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) sigaddset(&set, sig);
  ::sigprocmask(SIG_BLOCK, &set, &previousMask_);
  // A file-size limit must end in an error the writer sees, not in the default action.
  struct sigaction ignore;
  std::memset(&ignore, 0, sizeof ignore);
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGXFSZ, &ignore, &previousXfsz_);
}

TEndingSignalsHeld::~TEndingSignalsHeld() {
  ::sigaction(SIGXFSZ, &previousXfsz_, nullptr);
  ::sigprocmask(SIG_SETMASK, &previousMask_, nullptr);
}

}  // namespace quill

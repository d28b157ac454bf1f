#pragma once
// Holds back the signals that end the program (SIGTERM, SIGHUP, SIGINT, SIGQUIT) for the
// lifetime of the object and ignores SIGXFSZ meanwhile, so that work which must not stop
// halfway (a file rewritten in place, a rename and its bookkeeping) finishes first. A signal
// that arrives meanwhile is delivered when the hold ends. Holds may nest.
#include <signal.h>

namespace quill {

class TEndingSignalsHeld {
 public:
  TEndingSignalsHeld();
  ~TEndingSignalsHeld();
  TEndingSignalsHeld(const TEndingSignalsHeld&) = delete;
  TEndingSignalsHeld& operator=(const TEndingSignalsHeld&) = delete;

 private:
  sigset_t previousMask_;
  struct sigaction previousXfsz_;
};

}  // namespace quill

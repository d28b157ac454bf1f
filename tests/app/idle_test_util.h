#pragma once
// Helpers for tests of the idle work: a script step in which time passes and the program
// makes an idle pass without any event.
#include <fstream>
#include <iterator>
#include <string>

#include "platform/clock.h"
#include "platform/headless_display.h"

namespace quill::testing {

// The clock moves on by ticks, then the program reads an input that is no event (a focus
// report): one idle pass runs with the new time, as when the wait for input ends by itself.
inline void PassTicks(THeadlessDisplay& display, TManualClock& clock, uint32_t ticks) {
  display.PushCheckpoint([&clock, ticks] { clock.AdvanceTicks(ticks); });
  TInputEvent quiet;
  quiet.kind = TInputKind::FocusIn;
  display.PushInput(quiet);
}

inline bool FileExistsAt(const std::string& path) {
  return std::ifstream(path).good();
}

inline std::string ReadFileAt(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace quill::testing

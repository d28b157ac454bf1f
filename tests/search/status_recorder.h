#pragma once
// A status line that records what the find commands send it (cmLoadBegin with its text,
// cmLoadProgress, cmLoadEnd) instead of showing it.
#include <string>
#include <vector>

#include "common/commands.h"
#include "textui/program.h"
#include "textui/status_line.h"

namespace quill::testing {

class TRecordingStatusLine : public TStatusLine {
 public:
  TRecordingStatusLine() : TStatusLine(TRect(0, 24, 80, 25), {}) {}
  void HandleEvent(TEvent& event) override {
    if (event.what == evCommand && event.message.command >= cmLoadBegin &&
        event.message.command <= cmLoadEnd) {
      const uint16_t c = event.message.command;
      log.push_back(c == cmLoadBegin
                        ? "begin:" + std::string(static_cast<const char*>(event.message.infoPtr))
                    : c == cmLoadProgress ? "progress"
                                          : "end");
      ClearEvent(event);
    }
  }
  // The last text sent with cmLoadBegin.
  std::string LastBegin() const {
    for (auto it = log.rbegin(); it != log.rend(); ++it)
      if (it->rfind("begin:", 0) == 0) return it->substr(6);
    return {};
  }
  std::vector<std::string> log;
};

// Puts a recording status line in place of the program's for the scope.
class TStatusRecorderScope {
 public:
  TStatusRecorderScope() : old_(TProgram::statusLine) { TProgram::statusLine = &line; }
  ~TStatusRecorderScope() { TProgram::statusLine = old_; }
  TRecordingStatusLine line;

 private:
  TStatusLine* old_;
};

}  // namespace quill::testing

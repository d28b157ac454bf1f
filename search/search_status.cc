#include "search/search_status.h"

#include "common/commands.h"
#include "common/hints.h"
#include "common/program_context.h"
#include "platform/clock.h"
#include "textui/program.h"
#include "textui/status_line.h"

namespace quill {

void ToStatusLine(uint16_t command, const char* text) {
  if (!TProgram::statusLine) return;
  TEvent e = TEvent::Command(command, const_cast<char*>(text));
  TProgram::statusLine->HandleEvent(e);
}

void BusyBegin(const char* text) {
  ToStatusLine(cmLoadBegin, text);
  ToStatusLine(cmLoadProgress, nullptr);
}

void BusyProgress() {
  // At most once a tick: the status line is drawn for each step, and a long search would
  // spend more time turning the spinner than a terminal can show.
  struct TSpinnerTick {
    uint32_t last = 0;
  };
  uint32_t& last = Context().Service<TSpinnerTick>().last;
  const uint32_t now = TickCount();
  if (now == last) return;
  last = now;
  ToStatusLine(cmLoadProgress, nullptr);
}

void BusyEnd() {
  ToStatusLine(cmLoadEnd, nullptr);
}

void StatusReport(const std::string& text) {
  const std::string literal = FormatLiteral(text);
  ToStatusLine(cmLoadBegin, literal.c_str());
}

}  // namespace quill

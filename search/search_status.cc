#include "search/search_status.h"

#include "common/commands.h"
#include "common/hints.h"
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

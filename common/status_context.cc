/*
 * Stores the override before updating the status line; without a status line only the value is
 * kept.
 */
#include "common/status_context.h"

#include "textui/program.h"
#include "textui/status_line.h"

namespace quill {

THelpContext StatusContextOverride = 0;

void SetStatusContextOverride(THelpContext context) {
  StatusContextOverride = context;
  if (TProgram::statusLine) {
    TProgram::statusLine->Update();
    if (TProgram::application) TProgram::application->FlushScreen();
  }
}

}  // namespace quill

#pragma once
// Shared pieces of the dialog tests: the headless application and a recorder for the
// message boxes the controls show.
#include <string>
#include <vector>

#include "tests/support/headless_app.h"
#include "textui/desktop.h"
#include "textui/dialog.h"
#include "textui/program.h"

namespace quill::testing {

// Runs d modally on the desktop over the scripted input; d stays alive for inspection.
inline uint16_t RunModal(TDialog* d) {
  return TProgram::deskTop->ExecView(d);
}

// The screen rows as text, for failure messages.
template <class App>
std::string ScreenText(const THeadlessApp<App>& h) {
  return h.Screen().ToString();
}

}  // namespace quill::testing

#pragma once
// Building blocks shared by the option dialogs: labels sized to their text, clusters with one
// help context per item, input lines, buttons of 11 by 2, and the modal run.
#include <string>
#include <string_view>
#include <vector>

#include "textui/button.h"
#include "textui/cluster.h"
#include "textui/desktop.h"
#include "textui/dialog.h"
#include "textui/input_line.h"
#include "textui/label.h"
#include "textui/program.h"

namespace quill::options_parts {

// A label one column wider than its text, linked to a control.
inline void InsertLabel(TDialog* d, int x, int y, std::string_view text, TView* link) {
  int width = 1;
  for (char c : text) width += c != '~';
  d->Insert(new TLabel(TRect(x, y, x + width, y + 1), text, link));
}

template <class Cluster>
Cluster* InsertCluster(TDialog* d, const TRect& r, std::vector<std::string> items,
                       std::vector<uint16_t> helpCtx) {
  auto* c = new Cluster(r, std::move(items));
  c->itemHelpCtx = std::move(helpCtx);
  c->helpCtx = c->itemHelpCtx.empty() ? hcNoContext : c->itemHelpCtx.front();
  d->Insert(c);
  return c;
}

inline TInputLine* InsertInput(TDialog* d, const TRect& r, int maxLen, TValidator* v,
                               uint16_t ctx) {
  auto* line = new TInputLine(r, maxLen, v);
  line->helpCtx = ctx;
  d->Insert(line);
  return line;
}

inline TButton* InsertButton(TDialog* d, int x, int y, std::string_view title, uint16_t command,
                             uint8_t flags, uint16_t ctx = hcNoContext) {
  auto* b = new TButton(TRect(x, y, x + 11, y + 2), title, command, flags);
  b->helpCtx = ctx;
  d->Insert(b);
  return b;
}

// Runs d modally, copies its data when it closed with OK, and destroys it.
inline uint16_t RunDialog(TDialog* d, uint8_t* data) {
  uint16_t result = TProgram::deskTop->ExecView(d);
  if (result == cmOK && data != nullptr) d->GetData(data);
  delete d;
  return result;
}

}  // namespace quill::options_parts

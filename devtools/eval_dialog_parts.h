#pragma once
// Building blocks of the evaluation and MAP dialogs: labels sized to their text, clusters with
// one help context per item, input lines and buttons with their help contexts.
#include <string>
#include <string_view>
#include <vector>

#include "textui/button.h"
#include "textui/cluster.h"
#include "textui/dialog.h"
#include "textui/input_line.h"
#include "textui/label.h"

namespace quill::eval_parts {

// Dialog-local commands of the evaluation dialogs.
inline constexpr uint16_t cmEvalStartPoint = 930, cmEvalFileName = 931, cmEvalLine = 932,
                          cmEvalColumn = 933, cmEvalNumber = 934, cmEvalMessage = 935,
                          cmEvalPreset = 936, cmEvalTest = 937, cmEvalTestRun = 938;

inline constexpr uint16_t hcCancelButton = 152;

inline TLabel* InsertLabel(TDialog* d, int x, int y, std::string_view text, TView* link) {
  int width = 1;
  for (char c : text) width += c != '~';
  auto* label = new TLabel(TRect(x, y, x + width, y + 1), text, link);
  d->Insert(label);
  return label;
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

inline TInputLine* InsertInput(TDialog* d, const TRect& r, int maxLen, uint16_t ctx) {
  auto* line = new TInputLine(r, maxLen);
  line->helpCtx = ctx;
  d->Insert(line);
  return line;
}

inline TButton* InsertButton(TDialog* d, int x, int y, int width, std::string_view title,
                             uint16_t command, uint8_t flags, uint16_t ctx = hcNoContext) {
  auto* b = new TButton(TRect(x, y, x + width, y + 2), title, command, flags);
  b->helpCtx = ctx;
  d->Insert(b);
  return b;
}

// The three buttons every evaluation dialog ends with, from x on: OK, Abbruch, Hilfe.
inline void InsertOkCancelHelp(TDialog* d, int x, int y, const char* okTitle = "~O~K") {
  InsertButton(d, x, y, 11, okTitle, cmOK, bfDefault);
  InsertButton(d, x + 12, y, 11, "Abbruch", cmCancel, bfNormal, hcCancelButton);
  InsertButton(d, x + 24, y, 11, "~H~ilfe", cmHelp, bfNormal);
}

}  // namespace quill::eval_parts

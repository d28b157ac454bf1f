/*
 * Builds the pick list's menu lines and reopens a picked file at its stored position.
 */
#include "lists/pick_menu.h"

#include "common/commands.h"
#include "common/help_contexts.h"
#include "common/payloads.h"
#include "common/program_context.h"
#include "common/program_host.h"
#include "editor/window_title.h"
#include "textui/window.h"

namespace quill {

std::vector<TMenuTailEntry> PickMenuEntries(const std::vector<std::string>& names) {
  std::vector<TMenuTailEntry> entries;
  // i = 2 gives "~3~. " and cmPick1 + 2, so the five commands must have consecutive values.
  for (size_t i = 0; i < names.size() && i < 5; ++i)
    entries.push_back({"~" + std::to_string(i + 1) + "~. " + ShortenName(names[i], 26),
                       static_cast<TCommand>(cmPick1 + i), hcPickEntry, ""});
  return entries;
}

void OpenPickEntry(const TPickEntry& entry) {
  if (entry.FileName.empty()) return;
  // Without a window no position is sent; the message carries only a pointer to entry.
  if (TWindow* w = Context().Host().OpenFile(entry.FileName))
    Send<cmSetPosition>(w, evCommand, &entry);
}

}  // namespace quill

#pragma once
// The pick list's share of the file menu: its entries after "~E~nde" and opening an entry.
#include <string>
#include <vector>

#include "common/command_registry.h"
#include "common/pick_entry.h"

namespace quill {

// "~1~. name" .. "~5~. name" (cmPick1..cmPick5, hcPickEntry) for the first five names, each
// name shortened to 26 characters.
std::vector<TMenuTailEntry> PickMenuEntries(const std::vector<std::string>& names);

// Opens the entry's file (or brings its window to front) and puts the view at the entry's
// position; nothing for an entry without a name.
void OpenPickEntry(const TPickEntry& entry);

}  // namespace quill

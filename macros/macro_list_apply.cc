// The command "Makroliste": the dialog on a working copy, and taking its result over.
#include "common/commands.h"
#include "macros/macro_engine.h"
#include "macros/macro_list_dialog.h"
#include "platform/memory.h"

namespace quill {
namespace {

// Below this much free memory the working list is not built.
constexpr size_t kLowMemory = 8192;

}  // namespace

void TMacroEngine::EditMacroList() {
  if (MacroRecording || MacroPlaying || list_->Count() == 0) return;
  if (MemAvail() < kLowMemory) {
    host_.OutOfMemory();
    return;
  }
  auto d = std::make_unique<TMacroListDialog>(MacroListEntries(*list_), StartupMacro());
  if (OwnDialog(d.get()) == cmOK) ApplyListEntries(d->Entries(), d->StartupMacro());
  host_.MacroMenuChanged();
}

// Entries are matched to records by OriginalIndex; a record whose index no entry carries was
// deleted in the dialog. With three records and entries 0 and 2, slot 1 stays null and record 1 is
// freed.
void TMacroEngine::ApplyListEntries(const std::vector<TMacroListEntry>& entries,
                                    int startupOriginal) {
  const int n = list_->Count();
  std::vector<const TMacroListEntry*> byOriginal(static_cast<size_t>(n), nullptr);
  for (const TMacroListEntry& e : entries)
    if (e.OriginalIndex >= 0 && e.OriginalIndex < n)
      byOriginal[static_cast<size_t>(e.OriginalIndex)] = &e;
  // Set before the loop, while the original indexes still hold; a deleted start-up macro gives
  // null, not a pointer to a freed record.
  startup_ = startupOriginal >= 0 && startupOriginal < n &&
                     byOriginal[static_cast<size_t>(startupOriginal)]
                 ? list_->MacroAt(startupOriginal)
                 : nullptr;
  bool memoryShort = false;
  // Runs downwards so that freeing record i leaves the indexes still to be visited unchanged.
  for (int i = n - 1; i >= 0; --i) {
    const TMacroListEntry* e = byOriginal[static_cast<size_t>(i)];
    if (!e) {
      FreeMacro(i);
      continue;
    }
    TMacro* m = list_->MacroAt(i);
    m->FirstKey = e->FirstKey;
    m->SecondKey = e->SecondKey;
    m->InDialogs = e->InDialogs;
    if (!m->SetDescription(e->Description)) memoryShort = true;
  }
  // The keys were changed in place, so the list may be out of order until here.
  list_->Resort();
  if (memoryShort) host_.OutOfMemory();
}

}  // namespace quill

// Restoring the cursor line ("Linie wiederherstellen"): the line as it was when the cursor
// entered it, with the cursor where it entered.
#include <algorithm>

#include "editor/edit_commands_internal.h"
#include "storage/text_store.h"

namespace quill::edit {

void RestoreCurLine(TTextView& v) {
  if (!v.Store || !v.Store->Modified) return;
  SetWorkLine(v, v.OrigLine);
  v.CurCol = std::clamp(v.FetchCol, 1, kMaxViewCol);
  if (LineBlocks()) {
    for (TTextPos* p : {&v.BlockBegin, &v.BlockEnd})
      if (p->line == v.CurLine) p->col = std::min(p->col, v.WorkLen + 1);
  }
  v.RedrawMode |= rmAll;
  v.KeepCursorVisible();
}

}  // namespace quill::edit

// The stream form of TSearchInputLine: the input line's own form, then the line copy as a
// 256-byte string field, the proposal start column and the typed flag.
#include <cstring>

#include "search/find_dialogs.h"
#include "textui/dialog_data.h"
#include "textui/stream_registry.h"
#include "textui/stream_views.h"

namespace quill {
namespace {

constexpr uint16_t kSearchInputLineType = 1011;
constexpr size_t kLineCopyField = 255;

void StoreSearchInputLine(TStream& s, const TSearchInputLine& l) {
  StoreInputLineForm(s, l);
  uint8_t field[kLineCopyField + 1];
  PutStringField(field, l.lineCopy, kLineCopyField);
  s.Write(field, sizeof field);
  s.WriteU8(l.startCol);
  s.WriteU8(l.typed ? 1 : 0);
}

TSearchInputLine* LoadSearchInputLine(TStream& s) {
  auto* l = new TSearchInputLine(TRect(), 0);
  if (!LoadInputLineForm(s, *l)) return l;
  uint8_t field[kLineCopyField + 1] = {};
  s.Read(field, sizeof field);
  l->lineCopy = GetStringField(field, kLineCopyField);
  l->startCol = s.ReadU8();
  l->typed = s.ReadU8() != 0;
  if (l->startCol == 0) s.Error(TStreamStatus::stFormatError);
  return l;
}

}  // namespace

void RegisterSearchStreamTypes() {
  RegisterType<TSearchInputLine, TView>(kSearchInputLineType, "TSearchInputLine",
                                        LoadSearchInputLine, StoreSearchInputLine);
}

}  // namespace quill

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
  StoreViewForm(s, l);
  s.WriteU8(static_cast<uint8_t>(l.maxLen > 255 ? 255 : l.maxLen));
  s.WriteString(l.data);
  s.WriteI16(static_cast<int16_t>(l.curPos));
  s.WriteI16(static_cast<int16_t>(l.firstPos));
  s.WriteI16(static_cast<int16_t>(l.selStart));
  s.WriteI16(static_cast<int16_t>(l.selEnd));
  Put<TValidator>(s, l.validator.get());
  uint8_t field[kLineCopyField + 1];
  PutStringField(field, l.lineCopy, kLineCopyField);
  s.Write(field, sizeof field);
  s.WriteU8(l.startCol);
  s.WriteU8(l.typed ? 1 : 0);
}

TSearchInputLine* LoadSearchInputLine(TStream& s) {
  auto* l = new TSearchInputLine(TRect(), 0);
  if (!LoadViewForm(s, *l)) return l;
  l->maxLen = s.ReadU8();
  l->data = s.ReadString();
  l->curPos = s.ReadI16();
  l->firstPos = s.ReadI16();
  l->selStart = s.ReadI16();
  l->selEnd = s.ReadI16();
  const int len = static_cast<int>(l->data.size());
  auto inRange = [len](int v) { return v >= 0 && v <= len; };
  if (len > l->maxLen || !inRange(l->curPos) || !inRange(l->firstPos) ||
      !inRange(l->selStart) || !inRange(l->selEnd) || l->selStart > l->selEnd) {
    s.Error(TStreamStatus::stFormatError);
    return l;
  }
  l->validator.reset(Get<TValidator>(s));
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

/*
 * Turns collection errors other than index errors into a stored status, and streams that status
 * behind the items.
 */
#include "storage/status_collection.h"

#include "textui/stream.h"

namespace quill {

void TStatusCollection::Error(int code, int info) {
  if (code == coIndexError) {
    TCollection::Error(code, info);
    return;
  }
  Status = static_cast<uint16_t>(info);
  Valid = false;
}

bool TStatusCollection::Load(TStream& s) {
  if (!TCollection::Load(s)) return false;
  uint16_t status = s.ReadU16();
  uint8_t valid = s.ReadU8();
  // Status and Valid change only after both reads succeed; otherwise the items already loaded are
  // freed again.
  if (!s.Ok()) {
    FreeAll();
    return false;
  }
  Status = status;
  Valid = valid != 0;
  return true;
}

void TStatusCollection::Store(TStream& s) {
  TCollection::Store(s);
  s.WriteU16(Status);
  s.WriteU8(Valid ? 1 : 0);
}

}  // namespace quill

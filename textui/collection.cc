/*
 * Keeps an ordered table of items whose slot limit is paid for from the conventional memory
 * budget. Insertion raises the limit through SetLimit, which charges first and resizes the vector
 * afterwards; the destructor gives back what limit_ stands for. Removal comes in two kinds: the
 * Delete and Remove methods drop the entry alone, the Free methods also pass the item to the
 * virtual FreeItem.
 */
#include "textui/collection.h"

#include <algorithm>

#include "platform/memory.h"
#include "textui/run_error.h"
#include "textui/stream.h"

namespace quill {

TCollection::TCollection(int limit, int delta) : delta_(delta < 0 ? 0 : delta) {
  SetLimit(limit);
}

TCollection::~TCollection() {
  ConvRelease(static_cast<size_t>(limit_) * kCollectionSlotBytes);
}

bool TCollection::CheckIndex(int index, int count) {
  if (index >= 0 && index < count) return true;
  Error(coIndexError, index);
  return false;
}

TItem TCollection::At(int index) {
  return RawAt(index);
}

TItem TCollection::RawAt(int index) const {
  if (index < 0 || index >= Count()) {
    const_cast<TCollection*>(this)->Error(coIndexError, index);
    return 0;
  }
  return items_[static_cast<size_t>(index)];
}

void TCollection::AtPut(int index, TItem item) {
  if (CheckIndex(index, Count())) items_[static_cast<size_t>(index)] = item;
}

// Index Count is allowed here, hence the check against Count + 1. With limit 10 and delta 5 the
// eleventh item raises the limit to 15 and costs 20 more bytes. With delta 0, or when the budget
// refuses, the limit stays and the second test reports the overflow.
bool TCollection::AtInsert(int index, TItem item) {
  if (!CheckIndex(index, Count() + 1)) return false;
  if (Count() >= limit_) SetLimit(limit_ + delta_);
  if (Count() >= limit_) {
    Error(coOverflow, kCollectionNoRoom);
    return false;
  }
  items_.insert(items_.begin() + index, item);
  return true;
}

void TCollection::AtDelete(int index) {
  if (CheckIndex(index, Count())) items_.erase(items_.begin() + index);
}

TItem TCollection::AtRemove(int index) {
  if (!CheckIndex(index, Count())) return 0;
  TItem item = items_[static_cast<size_t>(index)];
  items_.erase(items_.begin() + index);
  return item;
}

void TCollection::AtFree(int index) {
  if (!CheckIndex(index, Count())) return;
  TItem item = items_[static_cast<size_t>(index)];
  items_.erase(items_.begin() + index);
  FreeItem(item);
}

int TCollection::Insert(TItem item) {
  int index = Count();
  return AtInsert(index, item) ? index : -1;
}

int TCollection::IndexOf(TItem item) {
  auto it = std::find(items_.begin(), items_.end(), item);
  return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void TCollection::Delete(TItem item) {
  int index = IndexOf(item);
  if (index >= 0) AtDelete(index);
}

void TCollection::Free(TItem item) {
  int index = IndexOf(item);
  if (index >= 0) AtFree(index);
}

void TCollection::DeleteAll() {
  items_.clear();
}

void TCollection::FreeAll() {
  // Taken out first so that a FreeItem that looks at the collection sees a consistent table.
  std::vector<TItem> items;
  items.swap(items_);
  for (TItem item : items) FreeItem(item);
  items.clear();
  // Brings the emptied vector back to keep its capacity. An item that FreeItem added meanwhile
  // would be dropped unfreed.
  items_.swap(items);
}

void TCollection::FreeItem(TItem) {}

// Charges or returns only the difference to limit_, which must still hold the old value here.
bool TCollection::ChargeLimit(int newLimit) {
  if (newLimit > limit_) {
    return ConvReserve(static_cast<size_t>(newLimit - limit_) * kCollectionSlotBytes);
  }
  ConvRelease(static_cast<size_t>(limit_ - newLimit) * kCollectionSlotBytes);
  return true;
}

void TCollection::SetLimit(int limit) {
  limit = std::clamp(limit, Count(), kMaxCollectionSize);
  if (limit == limit_ || !ChargeLimit(limit)) return;
  limit_ = limit;
  // The accounted limit grows by Delta; the real table grows geometrically so that filling
  // a large collection stays linear.
  const size_t want = static_cast<size_t>(limit_);
  if (want > items_.capacity()) {
    items_.reserve(std::max(want, std::min(items_.capacity() * 2, size_t{kMaxCollectionSize})));
  } else if (want < items_.capacity() / 4) {
    // Memory goes back only when less than a quarter is wanted: a capacity of 1000 stays at limit
    // 250 and shrinks at 249.
    items_.shrink_to_fit();
    items_.reserve(want);
  }
}

void TCollection::Error(int code, int) {
  RunError(212 - code);
}

// Count is read anew on each pass, so an action that deletes its own entry makes the next item
// slide into its place and be skipped.
void TCollection::ForEach(const std::function<void(TItem)>& action) {
  for (int i = 0; i < Count(); ++i) action(At(i));
}

TItem TCollection::FirstThat(const std::function<bool(TItem)>& test) {
  int index = FirstIndexThat(test);
  return index < 0 ? 0 : At(index);
}

TItem TCollection::LastThat(const std::function<bool(TItem)>& test) {
  for (int i = Count() - 1; i >= 0; --i) {
    TItem item = At(i);
    if (test(item)) return item;
  }
  return 0;
}

int TCollection::FirstIndexThat(const std::function<bool(TItem)>& test) {
  for (int i = 0; i < Count(); ++i) {
    if (test(At(i))) return i;
  }
  return -1;
}

bool TCollection::Load(TStream& s) {
  FreeAll();
  int count = s.ReadI16();
  int limit = s.ReadI16();
  int delta = s.ReadI16();
  if (!s.Ok()) return false;
  if (count < 0 || limit < count || limit > kMaxCollectionSize || delta < 0) {
    s.Error(TStreamStatus::stFormatError, count);
    return false;
  }
  delta_ = delta;
  SetLimit(limit);
  // SetLimit returns nothing, so the limit itself shows whether the budget gave the slots. From
  // here push_back needs no check, since count is at most limit.
  if (limit_ < limit) {
    s.Error(TStreamStatus::stError, limit);
    return false;
  }
  for (int i = 0; i < count && s.Ok(); ++i) {
    TItem item = GetItem(s);
    if (!s.Ok()) {
      // After a failed read the item is not stored, so FreeItem must cope with whatever GetItem
      // returned.
      FreeItem(item);
      break;
    }
    items_.push_back(item);
  }
  if (!s.Ok()) {
    FreeAll();
    return false;
  }
  return true;
}

void TCollection::Store(TStream& s) {
  s.WriteI16(static_cast<int16_t>(Count()));
  s.WriteI16(static_cast<int16_t>(limit_));
  s.WriteI16(static_cast<int16_t>(delta_));
  for (TItem item : items_) PutItem(s, item);
}

TItem TCollection::GetItem(TStream& s) {
  return s.ReadU32();
}

// A 64-bit pointer does not survive the cut to 32 bits, so a collection of pointers needs its own
// GetItem and PutItem.
void TCollection::PutItem(TStream& s, TItem item) {
  s.WriteU32(static_cast<uint32_t>(item));
}

}  // namespace quill

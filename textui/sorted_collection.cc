/*
 * Keeps items in Compare order by binary search on their keys, and adds a collection that owns
 * heap-allocated strings. Insert and IndexOf both start from the index that Search reports, so
 * they depend on the stored order agreeing with Compare.
 */
#include "textui/collection.h"
#include "textui/stream.h"

namespace quill {

int TSortedCollection::Compare(TItem key1, TItem key2) {
  return key1 < key2 ? -1 : (key1 > key2 ? 1 : 0);
}

// Goes on to the left after a match, so index is the first of equal keys, or the insertion point
// when none matches. In 10, 20, 20, 30 the key 20 gives 1 with true, and 25 gives 3 with false.
bool TSortedCollection::Search(TItem key, int& index) {
  int lo = 0;
  int hi = Count();
  bool found = false;
  while (lo < hi) {
    int mid = lo + (hi - lo) / 2;
    int c = Compare(KeyOf(Items()[static_cast<size_t>(mid)]), key);
    if (c < 0) {
      lo = mid + 1;
    } else {
      if (c == 0) found = true;
      hi = mid;
    }
  }
  index = lo;
  return found;
}

int TSortedCollection::Insert(TItem item) {
  TItem key = KeyOf(item);
  int index = 0;
  if (Search(key, index)) {
    if (!Duplicates) return -1;
    // A further equal item goes behind the existing ones, keeping insertion order.
    while (index < Count() && Compare(KeyOf(Items()[static_cast<size_t>(index)]), key) == 0) {
      ++index;
    }
  }
  return AtInsert(index, item) ? index : -1;
}

int TSortedCollection::IndexOf(TItem item) {
  TItem key = KeyOf(item);
  int index = 0;
  if (!Search(key, index)) return -1;
  for (; index < Count(); ++index) {
    TItem stored = Items()[static_cast<size_t>(index)];
    if (stored == item) return index;
    if (Compare(KeyOf(stored), key) != 0) break;
  }
  return -1;
}

bool TSortedCollection::Load(TStream& s) {
  if (!TCollection::Load(s)) return false;
  Duplicates = s.ReadU8() != 0;
  if (!s.Ok()) {
    FreeAll();
    return false;
  }
  return true;
}

void TSortedCollection::Store(TStream& s) {
  TCollection::Store(s);
  s.WriteU8(Duplicates ? 1 : 0);
}

TStringCollection::~TStringCollection() {
  // Must run here: in the base destructor the virtual FreeItem would no longer reach this class's
  // override.
  FreeAll();
}

int TStringCollection::InsertString(const std::string& s) {
  auto* copy = new std::string(s);
  int index = Insert(ItemOf(copy));
  // A refused copy was not taken over by the collection, so it is freed here.
  if (index < 0) delete copy;
  return index;
}

const std::string& TStringCollection::StringAt(int index) {
  static const std::string kEmpty;
  TItem item = At(index);
  return item ? *ItemPtr<std::string>(item) : kEmpty;
}

int TStringCollection::Compare(TItem key1, TItem key2) {
  return ItemPtr<std::string>(key1)->compare(*ItemPtr<std::string>(key2));
}

void TStringCollection::FreeItem(TItem item) {
  delete ItemPtr<std::string>(item);
}

TItem TStringCollection::GetItem(TStream& s) {
  return ItemOf(new std::string(s.ReadString()));
}

void TStringCollection::PutItem(TStream& s, TItem item) {
  s.WriteString(*ItemPtr<std::string>(item));
}

}  // namespace quill

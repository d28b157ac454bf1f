#pragma once
// Collections: growable tables of items. An item is a 32-bit value (a number, a swap handle)
// or a pointer; TItem is wide enough for both. The item table is charged to the conventional
// memory budget (4 bytes per slot, as on the original platform), so a collection can run out
// of room: growth then fails through Error(coOverflow, kCollectionNoRoom).
//
// Ownership: FreeItem of the base does nothing (items are plain values); a collection that
// owns its items overrides FreeItem and calls FreeAll in its own destructor (the base
// destructor cannot reach the derived FreeItem).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quill {

class TStream;

using TItem = uintptr_t;

template <class T>
inline TItem ItemOf(T* p) {
  return reinterpret_cast<TItem>(p);
}
template <class T>
inline T* ItemPtr(TItem item) {
  return reinterpret_cast<T*>(item);
}

// The largest table: 65520 bytes of 4-byte slots.
inline constexpr int kMaxCollectionSize = 16380;
// Bytes one slot costs in the conventional memory budget.
inline constexpr int kCollectionSlotBytes = 4;

// Error codes passed to Error(code, info).
inline constexpr int coIndexError = -1;  // info: the index
inline constexpr int coOverflow = -2;    // info: kCollectionNoRoom
// The info of an overflow; equals the out-of-memory status of the status collections.
inline constexpr int kCollectionNoRoom = 2;

// A TCollection is an ordered table of items with a count, a limit (allocated slots) and a
// growth delta. Index errors end the program with run-time error 213 (see Error).
class TCollection {
 public:
  TCollection(int limit, int delta);
  virtual ~TCollection();
  TCollection(const TCollection&) = delete;
  TCollection& operator=(const TCollection&) = delete;

  int Count() const { return static_cast<int>(items_.size()); }
  int Limit() const { return limit_; }
  int Delta() const { return delta_; }
  void SetDelta(int delta) { delta_ = delta < 0 ? 0 : delta; }

  // The item at index as callers see it (derived classes may map it, e.g. a handle to an
  // address). Index outside 0..Count-1: Error(coIndexError, index), result 0.
  virtual TItem At(int index);
  // The stored item itself, never mapped. Same index rule as At.
  TItem RawAt(int index) const;
  void AtPut(int index, TItem item);
  // Inserts before index (index == Count appends), growing by Delta when full. False when
  // there was no room (Error(coOverflow, kCollectionNoRoom) has been called).
  bool AtInsert(int index, TItem item);
  // Removes the entry without freeing the item.
  void AtDelete(int index);
  // Removes the entry and returns its item (not freed).
  TItem AtRemove(int index);
  // Removes the entry and frees its item.
  virtual void AtFree(int index);

  // Appends (sorted collections: inserts in order). Returns the new index, -1 when the item
  // was not taken (no room, or a duplicate in a sorted collection): the caller keeps it.
  virtual int Insert(TItem item);
  // The index of the item (compared as stored), -1 when absent.
  virtual int IndexOf(TItem item);
  void Delete(TItem item);  // AtDelete(IndexOf(item)) when present
  void Free(TItem item);    // AtFree(IndexOf(item)) when present
  void DeleteAll();
  void FreeAll();
  virtual void FreeItem(TItem item);

  // Resizes the table to max(limit, Count), at most kMaxCollectionSize slots. Keeps the old
  // table when the memory budget cannot give the new one.
  virtual void SetLimit(int limit);

  // Default: run-time error 212 - code (213 for an index error, 214 for an overflow), which
  // ends the program through the run-time error report.
  virtual void Error(int code, int info);

  void ForEach(const std::function<void(TItem)>& action);
  // The first / last item that satisfies test (as At gives it), 0 when none does.
  TItem FirstThat(const std::function<bool(TItem)>& test);
  TItem LastThat(const std::function<bool(TItem)>& test);
  // The index of the first item that satisfies test, -1 when none does.
  int FirstIndexThat(const std::function<bool(TItem)>& test);

  // Stream form: count, limit, delta (16 bits each), then every item through PutItem. Load
  // replaces the content (FreeAll first) and rejects absurd figures with stFormatError;
  // on any stream error the collection is left empty. False on failure.
  virtual bool Load(TStream& s);
  virtual void Store(TStream& s);
  // One item's form; the base writes and reads the item as a 32-bit value.
  virtual TItem GetItem(TStream& s);
  virtual void PutItem(TStream& s, TItem item);

 protected:
  // The slots as stored (for derived classes that move items without freeing them).
  std::vector<TItem>& Items() { return items_; }
  bool CheckIndex(int index, int count);

 private:
  bool ChargeLimit(int newLimit);

  std::vector<TItem> items_;
  int limit_ = 0;
  int delta_ = 0;
};

// A TSortedCollection keeps its items ordered by Compare(KeyOf(a), KeyOf(b)). With
// Duplicates off an item whose key is present is not inserted; with Duplicates on it goes
// after the equal ones (insertion order is kept among equals).
class TSortedCollection : public TCollection {
 public:
  TSortedCollection(int limit, int delta) : TCollection(limit, delta) {}

  bool Duplicates = false;

  // < 0, 0, > 0 as key1 sorts before, with, after key2. The base compares the keys as
  // unsigned numbers.
  virtual int Compare(TItem key1, TItem key2);
  virtual TItem KeyOf(TItem item) { return item; }
  // Binary search: true when an item with an equal key exists; index is then the first
  // such item, else the place where the key would be inserted.
  virtual bool Search(TItem key, int& index);

  int Insert(TItem item) override;
  int IndexOf(TItem item) override;

  // Stream form: the collection's form, then Duplicates (8 bits).
  bool Load(TStream& s) override;
  void Store(TStream& s) override;
};

// A TStringCollection is a sorted collection of strings it owns (items are std::string*),
// ordered bytewise.
class TStringCollection : public TSortedCollection {
 public:
  TStringCollection(int limit, int delta) : TSortedCollection(limit, delta) {}
  ~TStringCollection() override;

  // Inserts a copy of s; -1 when it was not taken (duplicate or no room).
  int InsertString(const std::string& s);
  const std::string& StringAt(int index);

  int Compare(TItem key1, TItem key2) override;
  void FreeItem(TItem item) override;
  TItem GetItem(TStream& s) override;
  void PutItem(TStream& s, TItem item) override;
};

}  // namespace quill

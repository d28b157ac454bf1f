/*
 * Keeps the pick list in memory, moves it to and from a stream, and tells the menu about changes.
 * The list owns heap copies of its entries: AddEntry and Load create them, FreeItem deletes them.
 * The free functions at the end work on the one list held by the program context and send
 * cmUpdatePickMenu after a change; calling the list's own methods directly leaves the menu untold.
 */
#include "lists/pick_list.h"

#include <algorithm>
#include <cstring>

#include "common/commands.h"
#include "common/program_context.h"
#include "textui/event.h"
#include "textui/program.h"
#include "textui/stream.h"
#include "textui/stream_registry.h"

namespace quill {
namespace {

// One byte of the field holds the length, which leaves 79 for the characters.
constexpr size_t kMaxStoredName = kPickNameField - 1;

// A name the 80-byte field holds as it is (a NUL would cut it when the file is opened).
bool Storable(const std::string& name) {
  return !name.empty() && name.size() <= kMaxStoredName && name.find('\0') == std::string::npos;
}

TPickList* LoadPickList(TStream& s) {
  // The list is returned even when Load fails; it is then empty and the stream's status carries
  // the failure.
  auto* list = new TPickList();
  list->Load(s);
  return list;
}

void StorePickList(TStream& s, const TPickList& list) {
  // The collection's Store is not const; writing does not change the list.
  const_cast<TPickList&>(list).Store(s);
}

}  // namespace

TPickList::~TPickList() {
  FreeAll();
}

const TPickEntry& TPickList::EntryAt(int index) {
  // Stands in when At yields no item; being static, it keeps the returned reference valid.
  static const TPickEntry none;
  const TPickEntry* e = ItemPtr<TPickEntry>(At(index));
  return e ? *e : none;
}

bool TPickList::AddEntry(const TPickEntry& entry) {
  if (entry.FileName.empty()) return false;
  // This frees the old entry before the copy is made, so entry must not refer to an item of this
  // list. If the insert then fails, the old entry is gone as well.
  RemoveNamed(entry.FileName);
  auto* copy = new TPickEntry(entry);
  if (!AtInsert(0, ItemOf(copy))) {
    delete copy;
    return false;
  }
  while (Count() > kPickListMax) AtFree(Count() - 1);
  return true;
}

int TPickList::RemoveNamed(const std::string& name) {
  int removed = 0;
  // Runs backwards so that freeing an item does not shift those still to be looked at.
  for (int i = Count() - 1; i >= 0; --i) {
    if (ItemPtr<TPickEntry>(RawAt(i))->FileName != name) continue;
    AtFree(i);
    ++removed;
  }
  return removed;
}

void TPickList::Reset(int delta) {
  FreeAll();
  SetLimit(0);
  SetDelta(delta);
}

void TPickList::Assign(const std::vector<TPickEntry>& entries, int delta) {
  Reset(delta);
  // AddEntry puts each entry in front, so the oldest goes in first. With 40 entries i runs from 30
  // down to 0 and entries[0] ends up at index 0; of two equal names the newer one stays.
  for (size_t i = std::min(entries.size(), static_cast<size_t>(kPickListMax)); i-- > 0;)
    AddEntry(entries[i]);
}

std::vector<std::string> TPickList::Names() {
  std::vector<std::string> names;
  for (int i = 0; i < Count(); ++i) names.push_back(ItemPtr<TPickEntry>(RawAt(i))->FileName);
  return names;
}

std::vector<TPickEntry> TPickList::Entries() {
  std::vector<TPickEntry> entries;
  for (int i = 0; i < Count(); ++i) entries.push_back(*ItemPtr<TPickEntry>(RawAt(i)));
  return entries;
}

void TPickList::FreeItem(TItem item) {
  delete ItemPtr<TPickEntry>(item);
}

void TPickList::Error(int code, int info) {
  // Returning here lets AtInsert report false, on which AddEntry and Load delete the copy that was
  // not taken.
  if (code == coOverflow) return;
  TCollection::Error(code, info);
}

bool TPickList::Load(TStream& s) {
  FreeAll();
  const int count = s.ReadI16();
  const int limit = s.ReadI16();
  const int delta = s.ReadI16();
  if (!s.Ok()) return false;
  // These bounds are checked before any entry is read; Store meets them by writing a limit no
  // smaller than the count.
  if (count < 0 || limit < count || limit > kMaxCollectionSize || delta < 0) {
    s.Error(TStreamStatus::stFormatError, count);
    return false;
  }
  std::vector<TPickEntry> read;
  // The reservation is capped at 31, so a large count in the stream does not decide how much is
  // allocated.
  read.reserve(static_cast<size_t>(std::min(count, kPickListMax)));
  for (int i = 0; i < count; ++i) {
    TPickEntry e = ReadPickEntry(s);
    if (!s.Ok()) return false;
    // Entries beyond the 31st are still read, so that the stream ends up behind the whole list.
    if (static_cast<int>(read.size()) < kPickListMax) read.push_back(std::move(e));
  }
  SetDelta(delta);
  for (TPickEntry& e : read) {
    if (!Storable(e.FileName)) continue;
    // The first of two equal names is the newer one and stays. Appending at Count() keeps the
    // stream's order, which AddEntry would reverse.
    const bool known = FirstIndexThat([&e](TItem item) {
                         return ItemPtr<TPickEntry>(item)->FileName == e.FileName;
                       }) >= 0;
    if (known) continue;
    auto* copy = new TPickEntry(std::move(e));
    if (!AtInsert(Count(), ItemOf(copy))) {
      delete copy;
      // A failed insert leaves an empty list rather than a partial one.
      FreeAll();
      s.Error(TStreamStatus::stError, count);
      return false;
    }
  }
  return true;
}

void TPickList::Store(TStream& s) {
  // The count is written ahead of the entries, so the names are filtered first.
  std::vector<const TPickEntry*> stored;
  for (int i = 0; i < Count(); ++i) {
    const TPickEntry* e = ItemPtr<TPickEntry>(RawAt(i));
    if (Storable(e->FileName)) stored.push_back(e);
  }
  const int count = static_cast<int>(stored.size());
  s.WriteI16(static_cast<int16_t>(count));
  s.WriteI16(static_cast<int16_t>(std::max(Limit(), count)));
  s.WriteI16(static_cast<int16_t>(Delta()));
  for (const TPickEntry* e : stored) WritePickEntry(s, *e);
}

TItem TPickList::GetItem(TStream& s) {
  return ItemOf(new TPickEntry(ReadPickEntry(s)));
}

void TPickList::PutItem(TStream& s, TItem item) {
  WritePickEntry(s, *ItemPtr<TPickEntry>(item));
}

void WritePickEntry(TStream& s, const TPickEntry& entry) {
  // Zero-filled, so unused bytes have a fixed value: "A.TXT" gives the length 5, five characters
  // and 74 zeros.
  uint8_t field[kPickNameField] = {};
  if (Storable(entry.FileName)) {
    field[0] = static_cast<uint8_t>(entry.FileName.size());
    std::memcpy(field + 1, entry.FileName.data(), entry.FileName.size());
  }
  s.Write(field, sizeof field);
  s.WriteU16(entry.CurCol);
  s.WriteU16(entry.CurLine);
  s.WriteU16(entry.LeftCol);
  s.WriteU16(entry.TopLine);
}

TPickEntry ReadPickEntry(TStream& s) {
  uint8_t field[kPickNameField] = {};
  s.Read(field, sizeof field);
  TPickEntry e;
  if (field[0] > kMaxStoredName) {
    s.Error(TStreamStatus::stFormatError, field[0]);
  } else {
    e.FileName.assign(reinterpret_cast<const char*>(field + 1), field[0]);
  }
  e.CurCol = s.ReadU16();
  e.CurLine = s.ReadU16();
  e.LeftCol = s.ReadU16();
  e.TopLine = s.ReadU16();
  // Any stream failure, a bad length included, blanks the whole entry, so no half-read position
  // gets out.
  if (!s.Ok()) e = TPickEntry();
  return e;
}

TPickList& PickList() {
  return Context().Service<TPickList>();
}

void UpdatePickMenu() {
  if (TProgram::application) Message(TProgram::application, evCommand, cmUpdatePickMenu, nullptr);
}

void AddPickEntry(const TPickEntry& entry) {
  if (PickList().AddEntry(entry)) UpdatePickMenu();
}

void RemovePickEntries(const std::string& name) {
  if (PickList().RemoveNamed(name) > 0) UpdatePickMenu();
}

void ClearPickList() {
  PickList().Reset(5);
  UpdatePickMenu();
}

void RegisterPickListStreamType() {
  RegisterType<TPickList, TCollection>(kPickListStreamType, "TPickList", LoadPickList,
                                       StorePickList);
}

}  // namespace quill

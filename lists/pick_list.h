#pragma once
// The pick list: the files of recently closed text windows with the position each was left
// at, newest first, at most 31 entries (a 32nd drops the oldest; a name already listed moves
// to the front). The desktop file keeps it as stream type 1017: the collection form (count,
// limit, delta), then every entry as its 88 bytes.
#include <string>
#include <vector>

#include "common/pick_entry.h"
#include "textui/collection.h"

namespace quill {

inline constexpr uint16_t kPickListStreamType = 1017;
inline constexpr int kPickListMax = 31;
// File name field (length byte and up to 79 characters), then four 16-bit numbers.
inline constexpr size_t kPickEntryBytes = 88;
inline constexpr size_t kPickNameField = 80;

class TPickList : public TCollection {
 public:
  // Empty, capacity 0; the growth the program gives a new list is 4 (5 after "Oberfläche neu
  // initialisieren").
  explicit TPickList(int delta = 4) : TCollection(0, delta) {}
  ~TPickList() override;

  // Entry index (0 = newest); index outside the list: run-time error 213.
  const TPickEntry& EntryAt(int index);
  // Puts a copy in front; an entry of the same name goes first, the oldest beyond 31 is
  // dropped. An entry without a name is ignored. False when the list had no room.
  bool AddEntry(const TPickEntry& entry);
  // Removes every entry of that name; the number removed.
  int RemoveNamed(const std::string& name);
  // Empties the list and gives it a new growth.
  void Reset(int delta);
  // Replaces the list by these entries (newest first, at most 31 taken).
  void Assign(const std::vector<TPickEntry>& entries, int delta);
  std::vector<std::string> Names();
  // A copy of every entry, newest first.
  std::vector<TPickEntry> Entries();

  void FreeItem(TItem item) override;
  // An overflow (no room in the memory budget) only fails the insert; index errors stay fatal.
  void Error(int code, int info) override;

  // Store leaves out entries whose name the 80-byte field cannot hold (the count says so), so
  // that a cut name is never opened later. Load refuses a name longer than 79 characters,
  // drops unnamed entries and repeated names, and keeps the newest 31.
  bool Load(TStream& s) override;
  void Store(TStream& s) override;
  TItem GetItem(TStream& s) override;
  void PutItem(TStream& s, TItem item) override;
};

// One entry's 88 bytes (a name over 79 characters is written empty).
void WritePickEntry(TStream& s, const TPickEntry& entry);
// Reads 88 bytes; a length byte over 79 sets stFormatError.
TPickEntry ReadPickEntry(TStream& s);

// The program's pick list (a service of the program context).
TPickList& PickList();

// Adds the entry and tells the menu (cmUpdatePickMenu to the application).
void AddPickEntry(const TPickEntry& entry);
// Removes every entry of that name and tells the menu when one went.
void RemovePickEntries(const std::string& name);
// A new, empty list (growth 5), and the menu told.
void ClearPickList();
// Sends cmUpdatePickMenu to the application (when there is one).
void UpdatePickMenu();

// Registers stream type 1017; idempotent.
void RegisterPickListStreamType();

}  // namespace quill

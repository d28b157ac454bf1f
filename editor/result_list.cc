/*
 * Keeps result entries sorted by file name and line, each table item being a handle to one string
 * in swap memory. The key is parsed out of that string whenever it is needed, so Slot's binary
 * search holds only while the table keeps the order of CompareKeys. Add and AddAll find their
 * places with Slot, FollowTextChange rewrites one file's part of the table after an edit, and Load
 * restores the order of what it read. The list owns its strings: an entry that leaves it must have
 * its handle disposed of exactly once.
 */
#include "editor/result_list.h"

#include <algorithm>
#include <climits>

#include "editor/markers.h"
#include "storage/swap_memory.h"
#include "textui/stream.h"
#include "textui/stream_registry.h"

namespace quill {
namespace {

// A value at the cap times ten plus nine is 99999999, which still fits an int, so Digits cannot
// overflow before it takes the minimum. Longer numbers all read as 9999999.
constexpr int kNumberCap = 9999999;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Digits from i on; false when there is none. The value is capped (no overflow).
bool Digits(std::string_view s, size_t& i, int& value) {
  // i ends behind the last digit, or stays where it was when there is none; value is then 0.
  const size_t start = i;
  value = 0;
  for (; i < s.size() && IsDigit(s[i]); ++i)
    value = std::min(kNumberCap, value * 10 + (s[i] - '0'));
  return i > start;
}

struct TKeyParts {
  size_t open = std::string_view::npos;   // the "(" that ends the file name
  size_t close = std::string_view::npos;  // the ")" after the numbers (npos: none)
  int line = 0;
  int column = 0;
};

// Finds where the file name ends and reads line and column.
TKeyParts KeyParts(std::string_view s) {
  TKeyParts k;
  const size_t first = s.find('(');
  if (first == std::string_view::npos) return k;
  for (size_t p = first; p != std::string_view::npos; p = s.find('(', p + 1)) {
    size_t i = p + 1;
    int line = 0, column = 0;
    if (!Digits(s, i, line)) continue;
    if (i < s.size() && s[i] == ',') {
      ++i;
      if (!Digits(s, i, column)) continue;
    }
    // The ")" ends the numbers only where the entry's ": " follows, so that a name such as
    // "f(1).c" keeps its parentheses.
    if (i < s.size() && s[i] == ')' && (i + 1 == s.size() || s[i + 1] == ':')) {
      k.open = p;
      k.close = i;
      k.line = line;
      k.column = column;
      return k;
    }
  }
  // No "(digits)": the first "(" ends the name; its line is whatever digits follow.
  k.open = first;
  size_t i = first + 1;
  Digits(s, i, k.line);
  const size_t close = s.find(')', first);
  k.close = close;
  return k;
}

// The column is not part of the key, so two entries for different columns of one line count as the
// same line.
int CompareKeys(std::string_view file1, int line1, std::string_view file2, int line2) {
  const int c = file1.compare(file2);
  if (c != 0) return c < 0 ? -1 : 1;
  return line1 < line2 ? -1 : (line1 > line2 ? 1 : 0);
}

// The first byte holds the length. The view points straight into swap memory and must be used or
// copied before another string is read; a handle that cannot be read gives an empty view.
std::string_view StoredString(TSwapHandle h) {
  const uint8_t* p = SwapReadPtr(h);
  if (!p) return {};
  return std::string_view(reinterpret_cast<const char*>(p + 1), p[0]);
}

// Where an entry's line goes with a text change; false when its line was removed.
bool FollowPosition(int& line, int& column, int L, int c, int ld, int cd) {
  if (ld < 0 && c == 1 && line >= L && line <= L - ld - 1) return false;
  // Column 0 means "not given". AdjustForTextChange could turn it into a real column when lines
  // are joined, so such entries have just their line moved.
  if (column > 0) {
    AdjustForTextChange(line, column, L, c, ld, cd);
    column = std::max(1, column);
  } else {
    AdjustLineForTextChange(line, L, c, ld);
  }
  line = std::max(1, line);
  return true;
}

}  // namespace

std::string FormatResultEntry(const TResultEntry& e) {
  std::string s = e.file + "(" + std::to_string(e.line);
  if (e.column > 0) s += "," + std::to_string(e.column);
  s += "): ";
  s += e.text;
  return s;
}

// file is a view into s and lives no longer than s does.
bool SplitResultKey(std::string_view s, std::string_view& file, int& line) {
  const TKeyParts k = KeyParts(s);
  if (k.open == std::string_view::npos) {
    file = s;
    line = 0;
    return false;
  }
  file = s.substr(0, k.open);
  line = k.line;
  return true;
}

bool ParseResultEntry(std::string_view s, TResultEntry& e) {
  const TKeyParts k = KeyParts(s);
  e = TResultEntry{};
  if (k.open == std::string_view::npos) {
    e.file = std::string(s);
    return false;
  }
  e.file = std::string(s.substr(0, k.open));
  e.line = k.line;
  e.column = k.column;
  if (k.close != std::string_view::npos) {
    std::string_view rest = s.substr(k.close + 1);
    // One colon and one space are taken off, as FormatResultEntry writes them; further leading
    // spaces belong to the text, so "f(3):  x" gives " x".
    if (!rest.empty() && rest[0] == ':') rest.remove_prefix(1);
    if (!rest.empty() && rest[0] == ' ') rest.remove_prefix(1);
    e.text = std::string(rest);
  }
  return true;
}

TSearchResultList::TSearchResultList(TResultDuplicates duplicates) : TSortedCollection(10, 10) {
  Duplicates = duplicates == TResultDuplicates::Yes;
}

// The strings must be freed here: once this destructor has ended, a virtual call from the base
// class no longer reaches this FreeItem.
TSearchResultList::~TSearchResultList() {
  FreeAll();
}

int TSearchResultList::Compare(TItem key1, TItem key2) {
  // Reading the second string may move the first out of the frame: copy it.
  const std::string first(StoredString(static_cast<TSwapHandle>(key1)));
  std::string_view file1, file2;
  int line1 = 0, line2 = 0;
  SplitResultKey(first, file1, line1);
  SplitResultKey(StoredString(static_cast<TSwapHandle>(key2)), file2, line2);
  return CompareKeys(file1, line1, file2, line2);
}

int TSearchResultList::Slot(std::string_view file, int line, bool upper) {
  int lo = 0, hi = Count();
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    std::string_view f;
    int l = 0;
    SplitResultKey(StoredString(static_cast<TSwapHandle>(Items()[static_cast<size_t>(mid)])), f, l);
    const int c = CompareKeys(f, l, file, line);
    if (c < 0 || (upper && c == 0))
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

int TSearchResultList::LowerBound(std::string_view file, int line) {
  const std::string copy(file);  // the caller's view may point into swap memory
  return Slot(copy, line, false);
}

bool TSearchResultList::Add(std::string_view entry) {
  // 255 is the most that the length byte can count. Cutting before the key is read makes this
  // search see the same string as later ones will.
  const std::string copy(entry.substr(0, 255));
  std::string_view file;
  int line = 0;
  SplitResultKey(copy, file, line);
  const int lower = Slot(file, line, false);
  int index = lower;
  if (Duplicates) {
    // Behind all entries with the same key, so that duplicates stay in the order they were added.
    index = Slot(file, line, true);
  } else if (lower < Count()) {
    std::string_view f;
    int l = 0;
    SplitResultKey(StoredString(static_cast<TSwapHandle>(Items()[static_cast<size_t>(lower)])), f,
                   l);
    if (CompareKeys(f, l, file, line) == 0) return false;
  }
  // Tested before the string is made, so a full table uses up no swap memory.
  if (Full()) {
    Error(coOverflow, kCollectionNoRoom);
    return false;
  }
  TSwapHandle h = SwapNewStr(copy);
  if (h == kNullSwapHandle) {
    Error(0, kCollectionNoRoom);
    return false;
  }
  // A handle the table did not take still belongs to this method and has to be released here.
  if (!AtInsert(index, h)) {
    SwapDisposeStr(h);
    return false;
  }
  return true;
}

// Works in stages: sort the batch, find each entry's index in the table as it stands, make the
// strings, then merge. No item moves before the merge, so all indexes refer to the old table. The
// views in pending point into entries, which must stay unchanged meanwhile.
int TSearchResultList::AddAll(const std::vector<std::string>& entries) {
  struct TPending {
    std::string_view text, file;
    int line;
  };
  std::vector<TPending> pending;
  pending.reserve(entries.size());
  for (const std::string& e : entries) {
    TPending p{std::string_view(e).substr(0, 255), {}, 0};
    SplitResultKey(p.text, p.file, p.line);
    pending.push_back(p);
  }
  auto less = [](const TPending& a, const TPending& b) {
    return CompareKeys(a.file, a.line, b.file, b.line) < 0;
  };
  // The stable sort keeps the given order among equal keys; without Duplicates, the first of them
  // is the one that stays.
  if (!std::is_sorted(pending.begin(), pending.end(), less))
    std::stable_sort(pending.begin(), pending.end(), less);
  if (!Duplicates) {
    auto same = [](const TPending& a, const TPending& b) {
      return CompareKeys(a.file, a.line, b.file, b.line) == 0;
    };
    pending.erase(std::unique(pending.begin(), pending.end(), same), pending.end());
  }
  // Where each goes among the entries already there (non-decreasing, as the batch is sorted).
  std::vector<std::pair<int, const TPending*>> slots;
  // The slots point into pending, so pending must not grow or shrink once they are being filled.
  slots.reserve(pending.size());
  auto listedAt = [this](int index, const TPending& p) {
    if (index >= Count()) return false;
    std::string_view f;
    int l = 0;
    SplitResultKey(StoredString(static_cast<TSwapHandle>(Items()[static_cast<size_t>(index)])), f,
                   l);
    return CompareKeys(f, l, p.file, p.line) == 0;
  };
  // The usual batch (one text's lines, none listed yet) lands in one gap: when the first and
  // the last entry go to the same place, so does everything between, and only the last can
  // be listed already.
  bool oneGap = false;
  if (!Duplicates && pending.size() > 2) {
    const int first = Slot(pending.front().file, pending.front().line, false);
    if (first == Slot(pending.back().file, pending.back().line, false) &&
        !listedAt(first, pending.front())) {
      oneGap = true;
      if (listedAt(first, pending.back())) pending.pop_back();
      for (const TPending& p : pending) slots.emplace_back(first, &p);
    }
  }
  for (size_t i = 0; i < pending.size() && !oneGap; ++i) {
    const TPending& p = pending[i];
    if (Duplicates) {
      slots.emplace_back(Slot(p.file, p.line, true), &p);
      continue;
    }
    const int lower = Slot(p.file, p.line, false);
    if (listedAt(lower, p)) continue;
    slots.emplace_back(lower, &p);
  }
  if (slots.empty()) return 0;
  bool noRoom = false;
  size_t room = static_cast<size_t>(std::max(0, kMaxCollectionSize - Count()));
  if (slots.size() > room) noRoom = true;
  SetLimit(Count() + static_cast<int>(std::min(slots.size(), room)));
  // The limit the table really has after SetLimit counts, so the room is worked out again. When it
  // is too small, the entries last in key order are left out.
  room = std::min(room, static_cast<size_t>(std::max(0, Limit() - Count())));
  if (slots.size() > room) {
    noRoom = true;
    slots.resize(room);
  }
  std::vector<TSwapHandle> handles;
  handles.reserve(slots.size());
  for (const auto& [slot, p] : slots) {
    const TSwapHandle h = SwapNewStr(p->text);
    if (h == kNullSwapHandle) {
      // Strings made so far are kept: the merge runs over handles, which may now be shorter than
      // slots.
      noRoom = true;
      break;
    }
    handles.push_back(h);
  }
  std::vector<TItem>& items = Items();
  std::vector<TItem> merged;
  merged.reserve(items.size() + handles.size());
  size_t old = 0;
  for (size_t j = 0; j < handles.size(); ++j) {
    // Old items before the slot go first, then the new one. Old A, B, C with slots 1, 1, 3 become
    // A, x, y, B, C, z.
    const auto upTo = static_cast<size_t>(slots[j].first);
    while (old < upTo) merged.push_back(items[old++]);
    merged.push_back(handles[j]);
  }
  while (old < items.size()) merged.push_back(items[old++]);
  items.swap(merged);
  // Reported after the merge, so the entries that did fit are in the list although Status tells of
  // the lack of room.
  if (noRoom) Error(coOverflow, kCollectionNoRoom);
  return static_cast<int>(handles.size());
}

std::string TSearchResultList::TextAt(int index) {
  return SwapGetStr(static_cast<TSwapHandle>(RawAt(index)));
}

TResultEntry TSearchResultList::EntryAt(int index) {
  TResultEntry e;
  ParseResultEntry(TextAt(index), e);
  return e;
}

// Moves handles only and frees none: the caller has disposed of those it dropped and passes the
// others back in items.
void TSearchResultList::Splice(int from, int to, const std::vector<TItem>& items) {
  std::vector<TItem>& all = Items();
  all.erase(all.begin() + from, all.begin() + to);
  all.insert(all.begin() + from, items.begin(), items.end());
}

bool TSearchResultList::FollowTextChange(std::string_view fileName, int line, int column,
                                         int lineDelta, int columnDelta) {
  const std::string file(fileName);
  // Entries above the changed line cannot move. Without a line delta only that line's entries are
  // looked at, otherwise all to the end of the file's part; INT_MAX lies above every line number
  // that Digits can give.
  const int from = Slot(file, line, false);
  const int to = lineDelta == 0 ? Slot(file, line, true) : Slot(file, INT_MAX, true);
  if (from >= to) return false;
  bool changed = false;
  std::vector<TItem> kept;
  kept.reserve(static_cast<size_t>(to - from));
  int lastLine = 0;
  for (int i = from; i < to; ++i) {
    auto h = static_cast<TSwapHandle>(Items()[static_cast<size_t>(i)]);
    TResultEntry e;
    ParseResultEntry(StoredString(h), e);
    int newLine = e.line, newCol = e.column;
    // An entry without a line names no place in the text: it stays as it is.
    const bool stays =
        e.line < 1 || FollowPosition(newLine, newCol, line, column, lineDelta, columnDelta);
    if (!stays || (!Duplicates && !kept.empty() && newLine == lastLine)) {
      SwapDisposeStr(h);
      changed = true;
      continue;
    }
    if (newLine != e.line || newCol != e.column) {
      e.line = newLine;
      e.column = newCol;
      // The old string is released only when the new one exists, so a lack of swap memory loses no
      // entry.
      const TSwapHandle moved = SwapNewStr(FormatResultEntry(e));
      if (moved != kNullSwapHandle) {
        SwapDisposeStr(h);
        h = moved;
      }
      changed = true;
    }
    lastLine = newLine;
    kept.push_back(h);
  }
  if (changed) Splice(from, to, kept);
  return changed;
}

void TSearchResultList::FreeItem(TItem item) {
  auto h = static_cast<TSwapHandle>(item);
  if (h != kNullSwapHandle) SwapDisposeStr(h);
}

void TSearchResultList::Error(int code, int info) {
  if (code == coIndexError) {
    TCollection::Error(code, info);
    return;
  }
  // Add passes coOverflow or 0 as the code, but both end alike: only info is recorded, and the
  // caller learns of the failure from Status.
  Status = static_cast<uint16_t>(info);
  DialogPending = false;
}

TItem TSearchResultList::GetItem(TStream& s) {
  const std::string text = s.ReadString();
  if (!s.Ok()) return kNullSwapHandle;
  const TSwapHandle h = SwapNewStr(text);
  // The failure is put on the stream, where Load's check of s.Ok() can see it.
  if (h == kNullSwapHandle) s.Error(TStreamStatus::stError, 0);
  return h;
}

void TSearchResultList::PutItem(TStream& s, TItem item) {
  s.WriteString(StoredString(static_cast<TSwapHandle>(item)));
}

bool TSearchResultList::Load(TStream& s) {
  if (!TSortedCollection::Load(s)) return false;
  const uint16_t status = s.ReadU16();
  const uint8_t pending = s.ReadU8();
  if (!s.Ok()) {
    FreeAll();
    return false;
  }
  Status = status;
  DialogPending = pending != 0;
  // A list written out of order or with a line twice (damaged, or by hand) is put right, so
  // that the binary searches hold.
  std::vector<TItem>& items = Items();
  // The strings are copied out of swap memory first, as the sort compares two at a time and a view
  // might not outlast the next read.
  std::vector<std::pair<std::string, TItem>> keyed;
  keyed.reserve(items.size());
  for (TItem item : items) keyed.emplace_back(SwapGetStr(static_cast<TSwapHandle>(item)), item);
  auto less = [](const auto& a, const auto& b) {
    std::string_view fa, fb;
    int la = 0, lb = 0;
    SplitResultKey(a.first, fa, la);
    SplitResultKey(b.first, fb, lb);
    return CompareKeys(fa, la, fb, lb) < 0;
  };
  if (!std::is_sorted(keyed.begin(), keyed.end(), less))
    std::stable_sort(keyed.begin(), keyed.end(), less);
  // From here keyed alone holds the handles; each is either put back or freed in the loop below.
  items.clear();
  for (size_t i = 0; i < keyed.size(); ++i) {
    // Without Duplicates a line is listed once.
    if (!Duplicates && i > 0 && !less(keyed[i - 1], keyed[i])) {
      FreeItem(keyed[i].second);
      continue;
    }
    items.push_back(keyed[i].second);
  }
  return true;
}

void TSearchResultList::Store(TStream& s) {
  TSortedCollection::Store(s);
  // Load reads these two fields in this order and these widths, behind the base class's part.
  s.WriteU16(Status);
  s.WriteU8(DialogPending ? 1 : 0);
}

namespace {

TSearchResultList* LoadResultList(TStream& s) {
  auto* list = new TSearchResultList;
  // An error already on the stream is kept, as it tells more than a format error. The list is
  // returned even after a failure, so the stream's state has to be checked.
  if (!list->Load(s) && s.Ok()) s.Error(TStreamStatus::stFormatError);
  return list;
}

void StoreResultList(TStream& s, const TSearchResultList& list) {
  // The collection's writer is not const: it walks the items through the table.
  const_cast<TSearchResultList&>(list).Store(s);
}

}  // namespace

void RegisterResultListStreamType() {
  RegisterType<TSearchResultList, TCollection>(kSearchResultListStreamType, "TSearchResultList",
                                               LoadResultList, StoreResultList);
}

}  // namespace quill

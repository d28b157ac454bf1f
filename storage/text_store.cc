/*
 * Keeps a text as a list of handles to its line strings and carries out the edits on it.
 * InsertLine and ReplaceLine join up to three parts and pass them to ComposeLine, which checks the
 * memory, asks the host about an over-long result and stores the pieces through StoreLine or
 * PutLine. Inserted and deleted lines are reported to the host through Notify, while a line
 * replaced in place is not. StoreLine alone reports nothing, which is how the loader fills a
 * store.
 */
#include "storage/text_store.h"

#include <algorithm>

#include "platform/dos_files.h"
#include "platform/memory.h"
#include "storage/line_text.h"
#include "storage/store_host.h"
#include "textui/run_error.h"

namespace quill {
namespace {

TBlockMode g_blockMode = TBlockMode::Lines;
int g_loadedTexts = 0;

constexpr size_t kMaxLen = static_cast<size_t>(MaxLineLength);

}  // namespace

TBlockMode BlockMode() {
  return g_blockMode;
}
void SetBlockMode(TBlockMode mode) {
  g_blockMode = mode;
}
int LoadedTextCount() {
  return g_loadedTexts;
}
bool MemoryShort() {
  return MaxAvail() < kMemoryReserve;
}

TTextStore::TTextStore(int limit, int delta) : TSwapStringList(limit, delta) {
  StoreLine(0, {});
}

TTextStore::~TTextStore() {
  // Only a store that was counted takes itself off again, so one that never loaded a file cannot
  // upset the total; loading twice counts once.
  if (counted_) --g_loadedTexts;
}

void TTextStore::CountAsLoaded() {
  if (!counted_) ++g_loadedTexts;
  counted_ = true;
}

bool TTextStore::IsUntitled() const {
  // Any name part that starts with NONAME counts, such as NONAME00.TXT in whatever directory.
  return FileName.empty() || SplitPath(FileName).name.rfind("NONAME", 0) == 0;
}

void TTextStore::FreeLines() {
  FreeAll();
}

void TTextStore::Notify(int line, int column, int lineDelta, int columnDelta) {
  StoreHost().TextChanged(*this, line, column, lineDelta, columnDelta);
}

bool TTextStore::StoreLine(int index, std::string_view s) {
  TSwapHandle h = SwapNewStr(CutTo(s, kMaxLen));
  if (h == kNullSwapHandle) {
    Error(0, tsNoMemory);
    return false;
  }
  if (!AtInsert(index, h)) {
    // The list did not take the handle, so it has to be freed here or the string would be lost.
    SwapDisposeStr(h);
    return false;
  }
  return true;
}

bool TTextStore::PutLine(int index, std::string_view s) {
  TSwapHandle old = HandleAt(index);
  // The new string is made before the old one is freed, so a failure leaves the old line in place.
  TSwapHandle h = SwapNewStr(CutTo(s, kMaxLen));
  if (h == kNullSwapHandle) {
    Error(0, tsNoMemory);
    return false;
  }
  SwapDisposeStr(old);
  Items()[static_cast<size_t>(index)] = h;
  return true;
}

bool TTextStore::ComposeFits(size_t length) {
  if (length <= SwapAvail()) return true;
  size_t avail = MaxAvail();
  // The sizes are unsigned: without the first test, less memory than the reserve would wrap round
  // to a huge difference.
  return avail >= kMemoryReserve && length <= avail - kMemoryReserve;
}

void TTextStore::ReportShort(bool onlyWhileValid) {
  if (!onlyWhileValid || Valid) StoreHost().OutOfMemory();
  Error(0, tsNoMemory);
}

void TTextStore::ComposeLine(int index, std::string_view text, bool replace) {
  if (!ComposeFits(text.size())) {
    StoreHost().OutOfMemory();
    Error(0, tsNoMemory);
    return;
  }
  if (text.size() <= kMaxLen) {
    if (replace) {
      if (!PutLine(index, text)) return;
    } else {
      if (!StoreLine(index, text)) return;
      Notify(index, 1, +1, static_cast<int>(text.size()));
    }
    if (MemoryShort()) ReportShort(false);
    return;
  }
  uint16_t answer = StoreHost().SplitProblem();
  if (answer == 0) Error(0, tsNoMemory);
  std::vector<std::string> pieces = SplitLongText(text, kMaxLen);
  // No keeps only the first piece and drops the rest. Any other answer, 0 included, keeps them
  // all.
  if (answer == cmNo) pieces.resize(1);
  if (replace) {
    if (!PutLine(index, pieces[0])) return;
  } else {
    if (!StoreLine(index, pieces[0])) return;
    Notify(index, 1, +1, static_cast<int>(pieces[0].size()));
  }
  if (MemoryShort()) {
    ReportShort(replace);
    return;
  }
  // NOTE: a composition of up to three full lines may need more than one continuation line;
  // every piece is kept so that no character of the text is dropped.
  for (size_t k = 1; k < pieces.size(); ++k) {
    int at = index + static_cast<int>(k);
    if (!StoreLine(at, pieces[k])) return;
    Notify(at, 1, +1, static_cast<int>(pieces[k].size()));
    Status = tsWrapped;
    if (MemoryShort()) {
      ReportShort(replace);
      return;
    }
  }
}

void TTextStore::InsertLine(int index, std::string_view p1, std::string_view p2,
                            std::string_view p3) {
  if (index < 0 || index > Count()) RunError(kRunErrorCollectionIndex);
  Modified = true;
  std::string text;
  // Each part is cut on its own before joining, so the text holds at most three full lines.
  text.append(CutTo(p1, kMaxLen)).append(CutTo(p2, kMaxLen)).append(CutTo(p3, kMaxLen));
  ComposeLine(index, text, false);
}

void TTextStore::ReplaceLine(int index, std::string_view p1, std::string_view p2,
                             std::string_view p3) {
  Status = tsOk;
  p1 = CutTo(p1, kMaxLen);
  p2 = CutTo(p2, kMaxLen);
  p3 = CutTo(p3, kMaxLen);
  // Putting back an unchanged line stops here, so it does not mark the text as modified.
  if (p2.empty() && p3.empty() && StrAt(index) == p1) return;
  Modified = true;
  std::string text;
  text.append(p1).append(p2).append(p3);
  ComposeLine(index, text, true);
}

void TTextStore::GetLine(int index, std::string& s) {
  if (index < 0 || index >= Count()) {
    s.clear();
    return;
  }
  s.assign(StrAt(index));
}

std::string TTextStore::GetLine(int index) {
  std::string s;
  GetLine(index, s);
  return s;
}

void TTextStore::DeleteLine(int index) {
  // Taken before AtFree, since the line and its length are gone afterwards.
  int length = static_cast<int>(StrAt(index).size());
  Modified = true;
  AtFree(index);
  Notify(index, 1, -1, -length);
}

void TTextStore::SetLimit(int limit) {
  // The lower bound is Count, so a smaller limit cannot cut off lines in use.
  limit = std::clamp(limit, Count(), MaxLines);
  if (limit == Limit()) return;
  size_t avail = MaxAvail();
  size_t need = static_cast<size_t>(limit) * kCollectionSlotBytes;
  if (avail >= kMemoryReserve && avail - kMemoryReserve >= need) {
    TSwapStringList::SetLimit(limit);
    if (Limit() == limit) return;
  }
  Error(coOverflow, tsNoMemory);
}

// Not a mere question: on success the list has already been enlarged. A refusal is answered with
// false and sets no error here.
bool TTextStore::CanGrowBy(int lines) {
  int needed = Count() + lines;
  if (needed <= Limit()) return true;
  if (needed > MaxLines) return false;
  int grow = needed - Limit();
  // Rounds up to whole steps of Delta: 5 slots missing with a Delta of 4 give (5 + 3) / 4 * 4 = 8.
  if (Delta() > 0) grow = (grow + Delta() - 1) / Delta() * Delta();
  int newLimit = std::min(Limit() + grow, MaxLines);
  size_t avail = MaxAvail();
  size_t need = static_cast<size_t>(newLimit) * kCollectionSlotBytes;
  if (avail < kMemoryReserve || avail - kMemoryReserve < need) return false;
  TSwapStringList::SetLimit(newLimit);
  return Limit() >= needed;
}

}  // namespace quill

/*
 * Keeps strings as swap handles in the item slots of the base collection: adding or loading a
 * string stores its handle, and reading turns the handle into an address.
 */
#include "storage/swap_string_list.h"

#include "textui/run_error.h"
#include "textui/stream.h"

namespace quill {

TSwapStringList::~TSwapStringList() {
  // Done here because virtual calls no longer reach this class's FreeItem once the base destructor
  // runs.
  FreeAll();
}

TSwapHandle TSwapStringList::HandleAt(int index) {
  if (index < 0 || index >= Count()) RunError(kRunErrorCollectionIndex);
  return static_cast<TSwapHandle>(Items()[static_cast<size_t>(index)]);
}

TItem TSwapStringList::At(int index) {
  return ItemOf(SwapPtr(HandleAt(index)));
}

std::string_view TSwapStringList::StrAt(int index) {
  const uint8_t* p = SwapReadPtr(HandleAt(index));
  if (!p) return {};
  return std::string_view(reinterpret_cast<const char*>(p + 1), p[0]);
}

std::string TSwapStringList::StringAt(int index) {
  return std::string(StrAt(index));
}

bool TSwapStringList::AddString(std::string_view s) {
  TSwapHandle h = SwapNewStr(s);
  if (h == kNullSwapHandle) {
    Error(0, kCollectionNoRoom);
    return false;
  }
  // Until the insert succeeds only h names the string, so a refused insert must dispose of it
  // here.
  if (!AtInsert(Count(), h)) {
    SwapDisposeStr(h);
    return false;
  }
  return true;
}

void TSwapStringList::FreeItem(TItem item) {
  auto h = static_cast<TSwapHandle>(item);
  if (h != kNullSwapHandle) SwapDisposeStr(h);
}

TItem TSwapStringList::GetItem(TStream& s) {
  std::string text = s.ReadString();
  // The null handle marks the failed read; FreeItem skips it.
  if (!s.Ok()) return kNullSwapHandle;
  TSwapHandle h = SwapNewStr(text);
  // No memory for the string: the stream form cannot be taken over.
  if (h == kNullSwapHandle) s.Error(TStreamStatus::stError, 0);
  return h;
}

void TSwapStringList::PutItem(TStream& s, TItem item) {
  s.WriteString(SwapGetStr(static_cast<TSwapHandle>(item)));
}

}  // namespace quill

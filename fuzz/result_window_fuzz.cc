// The result window's stream forms and entries from arbitrary bytes: a window, viewer or list
// read back must hold its entries in order (and each line once where the list says so), also
// after it followed a text change; the entry parser takes any string.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "editor/result_window.h"
#include "textui/stream_memory.h"
#include "textui/stream_registry.h"
#include "textui/stream_views.h"

namespace {

using namespace quill;

void CheckOrder(TSearchResultList& list) {
  for (int i = 1; i < list.Count(); ++i) {
    const TResultEntry a = list.EntryAt(i - 1), b = list.EntryAt(i);
    if (a.file > b.file || (a.file == b.file && a.line > b.line)) __builtin_trap();
    if (!list.Duplicates && a.file == b.file && a.line == b.line) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool registered = (RegisterTextUiStreamTypes(), RegisterResultWindowStreamTypes(), true);
  (void)registered;
  if (size < 5) return 0;
  // Bytes 1-4: a text change to follow (line, column, line delta, column delta).
  const int line = data[1] % 40, column = 1 + data[2] % 20;
  const int lineDelta = static_cast<int8_t>(data[3]) % 8,
            columnDelta = static_cast<int8_t>(data[4]);
  const uint8_t mode = data[0] % 3;
  data += 5;
  size -= 5;
  TResultEntry entry;
  ParseResultEntry(std::string_view(reinterpret_cast<const char*>(data), size), entry);
  TMemoryStream in(data, size);
  TSearchResultList* list = nullptr;
  TView* view = nullptr;
  TCollection* collection = nullptr;
  if (mode == 0) {
    collection = Get<TCollection>(in);
    list = dynamic_cast<TSearchResultList*>(collection);
  } else {
    view = Get<TView>(in);
    if (auto* w = dynamic_cast<TSearchResultWindow*>(view))
      list = w->Viewer ? w->Viewer->List() : nullptr;
    else if (auto* v = dynamic_cast<TSearchResultViewer*>(view))
      list = v->List();
  }
  if (list) {
    CheckOrder(*list);
    if (list->Count() > 0) {
      const std::string file = list->EntryAt(0).file;
      list->FollowTextChange(file, line, column, lineDelta, columnDelta);
      CheckOrder(*list);
    }
    TMemoryStream out;
    if (view)
      Put<TView>(out, view);
    else
      Put<TCollection>(out, collection);
  }
  delete view;
  delete collection;
  return 0;
}

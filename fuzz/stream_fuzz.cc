// Reads objects from arbitrary bytes: Get must fail cleanly (status set, nothing leaked) or
// build an object that can be written again. The first byte chooses the reader; the help-file
// reader is exercised as well.
#include <cstddef>
#include <cstdint>

#include "textui/help_file.h"
#include "textui/history_store.h"
#include "textui/stream_memory.h"
#include "textui/stream_registry.h"
#include "textui/stream_views.h"
#include "textui/validator.h"
#include "textui/view.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quill;
  static bool registered = (RegisterTextUiStreamTypes(), true);
  (void)registered;
  if (size == 0) return 0;
  uint8_t mode = data[0] % 4;
  ++data;
  --size;
  switch (mode) {
    case 0:
    case 1: {
      TMemoryStream in(data, size);
      TView* v = Get<TView>(in);
      if (v) {
        TMemoryStream out;
        Put<TView>(out, v);
        delete v;
      }
      break;
    }
    case 2: {
      TMemoryStream in(data, size);
      TValidator* v = Get<TValidator>(in);
      delete v;
      THelpFile help(data, size);
      if (help.Ok())
        for (uint16_t c : help.Contexts()) (void)help.GetTopic(c);
      break;
    }
    case 3: {
      std::vector<uint8_t> block(data, data + size);
      uint16_t used = size >= 2 ? static_cast<uint16_t>(data[0] | (data[1] << 8)) : 0;
      HistoryRestore(block, used);
      HistoryAdd(7, "x");
      (void)HistoryStr(7, 0);
      break;
    }
  }
  return 0;
}

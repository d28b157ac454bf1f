// Feeds arbitrary bytes to the macro-file reader. Whatever it takes must be a list the
// player can use (key order, limits, a start-up macro inside the list) and must write out
// and read back to the same bytes; whatever it refuses must leave nothing behind.
#include <cstdint>
#include <cstdlib>

#include "macros/macro_file.h"
#include "platform/memory.h"
#include "textui/stream_memory.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quill;
  const size_t avail = MemAvail();
  {
    TMemoryStream in(data, size);
    TMacroFileContent c;
    const TMacroReadResult r = ReadMacroStream(in, c);
    if (r != TMacroReadResult::Ok) {
      Check(!c.list);
    } else {
      TMacroList& list = *c.list;
      Check(list.Ordered());
      Check(list.Count() <= list.Limit() && list.Limit() <= kMaxMacros);
      for (int i = 0; i < list.Count(); ++i) {
        const TMacro* m = list.MacroAt(i);
        Check(m->StepCount() <= kMaxMacroSteps);
        Check(m->Description().size() <= static_cast<size_t>(kMaxDescriptionLength));
        Check(list.Find(m->FirstKey, m->SecondKey) >= 0);
      }
      Check(c.startupMacro >= -1 && c.startupMacro < list.Count());
      TMemoryStream out;
      WriteMacroStream(out, list, c.startupMacro);
      Check(out.Ok());
      TMemoryStream again(out.Data().data(), out.Data().size());
      TMacroFileContent c2;
      Check(ReadMacroStream(again, c2) == TMacroReadResult::Ok);
      TMemoryStream out2;
      WriteMacroStream(out2, *c2.list, c2.startupMacro);
      Check(out2.Data() == out.Data());
    }
  }
  Check(MemAvail() == avail);  // every record read was given back
  return 0;
}

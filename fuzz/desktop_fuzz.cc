// The whole desktop file reader from arbitrary bytes, inside a running program (headless) with
// every stream type of the program registered: the desktop object, the validity pass, the tail
// (histories, pick list, error-message table), the desktop put in place and drawn. A desktop
// that was taken must be written again, and what the program writes it must read back.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/editor_app.h"
#include "common/desktop_tail.h"
#include "common/program_context.h"
#include "editor/text_window.h"
#include "lists/desktop_file.h"
#include "lists/pick_list.h"
#include "platform/headless_display.h"
#include "textui/desktop.h"
#include "textui/history_store.h"
#include "textui/stream_memory.h"

namespace {

using namespace quill;

struct TProgramUnderTest {
  TProgramUnderTest() {
    // A scratch directory with the texts a seed desktop names, as the current directory.
    char tmpl[] = "/tmp/quill_desktop_fuzz_XXXXXX";
    if (::mkdtemp(tmpl) == nullptr || ::chdir(tmpl) != 0) std::abort();
    ::setenv("XDG_CONFIG_HOME", tmpl, 1);
    TEditorApp::helpFilePath = "/nonexistent/QUILL.HLP";
    app = std::make_unique<TEditorApp>(display, TArgs{});
  }
  THeadlessDisplay display{80, 25};
  TContextScope context;
  std::unique_ptr<TEditorApp> app;
};

void ResetLists() {
  PickList().Reset(4);
  HistoryClear();
  if (auto& table = Context().Service<TDesktopErrorTable>(); table.clear) table.clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TProgramUnderTest* program = new TProgramUnderTest();
  (void)program;
  TMemoryStream in(data, size);
  std::unique_ptr<TDeskTop> desk = ReadDesktopObject(in);
  if (!desk) {
    ResetLists();
    return 0;
  }
  if (!desk->Valid(cmValid) || !ClipboardOf(*desk)) {
    ResetLists();
    return 0;
  }
  TakeDesktopTail(in);
  if (PickList().Count() > kPickListMax) __builtin_trap();
  InstallDesktop(std::move(desk));
  TProgram::application->Redraw();
  // What the program writes of it, it reads back.
  std::vector<uint8_t> image;
  if (!DesktopFileImage(*TProgram::deskTop, image)) __builtin_trap();
  TMemoryStream again(image.data(), image.size());
  std::unique_ptr<TDeskTop> back = ReadDesktopObject(again);
  if (!back || !ClipboardOf(*back)) __builtin_trap();
  if (!TakeDesktopTail(again)) __builtin_trap();
  back.reset();
  ResetLists();
  return 0;
}

#pragma once
// Desktop files made by the program itself, and the start of a program on one of them with
// the message box it shows while it starts.
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/editor_app.h"
#include "editor/clipboard.h"
#include "lists/desktop_commands.h"
#include "lists/pick_list.h"
#include "storage/text_store.h"
#include "tests/lists/lists_test_support.h"
#include "textui/history_store.h"

namespace quill::testing {

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class TDesktopFileTest : public TListsTest {
 protected:
  // The state a new program starts with.
  void Forget() {
    ConfigFiles() = TConfigFiles();
    Options() = BuiltInOptions();
    PickList().Reset(4);
    HistoryClear();
    SetBlockMode(TBlockMode::Lines);
  }
  // A desktop file written by a program that has the files open; prepare runs before the
  // file is written (closing a window, adding a history entry, ...).
  std::string MakeDesktop(const std::string& name, const TArgs& args,
                          const std::function<void()>& prepare = {}) {
    const std::string path = dir.path() + "/" + name;
    {
      TEditorApp app(display, args);
      if (prepare) prepare();
      EXPECT_TRUE(WriteDesktopFile(path));
    }
    Forget();
    return path;
  }
  // Starts a program; `shown` receives the screen of the first message box it showed while
  // starting ("" when there was none).
  std::unique_ptr<TEditorApp> Start(const TArgs& args, std::string& shown) {
    shown.clear();
    bool ran = false;
    display.PushCheckpoint([&] {
      ran = true;
      shown = display.Text();
    });
    auto app = std::make_unique<TEditorApp>(display, args);
    if (!ran) {
      app->Run();  // takes the checkpoint out of the script
      shown.clear();
    }
    return app;
  }
  static bool Shows(const std::string& screen, const std::string& text) {
    return screen.find(text) != std::string::npos;
  }
  // The views of the desktop that are no window icons and no background.
  static int Windows() {
    int n = 0;
    for (TView* v : TProgram::deskTop->SubViews())
      if (dynamic_cast<TWindow*>(v) && !dynamic_cast<TWindowIcon*>(v)) ++n;
    return n;
  }
};

}  // namespace quill::testing

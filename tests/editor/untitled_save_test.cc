// Saving an untitled text from the running program asks for its name: F2 and "Alles
// speichern" on a NONAME text show the save dialog and write the chosen file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/editor_app.h"
#include "app/status_line.h"
#include "common/commands.h"
#include "common/options.h"
#include "editor/editor_store_host.h"
#include "editor/text_view.h"
#include "platform/clock.h"
#include "platform/headless_display.h"
#include "storage/text_store.h"
#include "tests/editor/program_test_fixture.h"
#include "textui/desktop.h"

namespace quill::testing {
namespace {

class UntitledSave : public TProgramTest {
 protected:
  std::string Read(const std::string& name) {
    std::ifstream in(dir + "/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void TypeText(const std::string& text) {
    for (char c : text) display.PushKey(static_cast<TKeyCode>(static_cast<unsigned char>(c)));
  }
};

struct SaveWay {
  const char* name;
  bool saveAll;  // "Alles speichern" rather than F2
};

TEST_F(UntitledSave, UntitledTextAsksForItsNameAndIsWritten) {
  const SaveWay ways[] = {{"f2.txt", false}, {"all.txt", true}};
  for (const SaveWay& w : ways) {
    TEditorApp app(display, {});
    std::string dialogTitle, title;
    bool modified = true;
    display.PushCheckpoint([&] { Message(TProgram::application, evCommand, cmNew, nullptr); });
    TypeText("xy");
    if (w.saveAll) {
      display.PushCheckpoint(
          [&] { Message(TProgram::application, evCommand, cmSaveAll, nullptr); });
    } else {
      display.PushKey(kbF2);
    }
    display.PushCheckpoint([&] {
      for (int y = 2; y < 24; ++y)
        // The whole title, the path shortened at the front when it is long.
        if (display.Row(y).find("/NONAME00 speichern unter ") != std::string::npos)
          dialogTitle = display.Row(y);
    });
    display.PushKey(kbCtrlY);
    TypeText(w.name);
    display.PushKey(kbEnter);
    display.PushCheckpoint([&] {
      ASSERT_NE(TTextView::LastActive, nullptr);
      modified = TTextView::LastActive->Store->Modified;
      title = display.Row(1);
    });
    app.Run();
    EXPECT_FALSE(dialogTitle.empty()) << w.name << ": the save dialog titled with the text's name";
    EXPECT_EQ(Read(w.name).substr(0, 2), "xy") << w.name;
    EXPECT_FALSE(modified) << w.name;
    EXPECT_NE(title.find(w.name), std::string::npos) << title;
    if (TTextView::LastActive) TTextView::LastActive->Store->Modified = false;
  }
}

}  // namespace
}  // namespace quill::testing

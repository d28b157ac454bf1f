// Context help in the running program: F1 on a menu entry shows the topic of that entry's
// help context, and help windows read from a stream find the program's help file.
#include <gtest/gtest.h>

#include "app/config_search.h"
#include "app/editor_app.h"
#include "app_test_util.h"
#include "platform/headless_display.h"
#include "textui/help_viewer.h"
#include "textui/status_line.h"

namespace quill {
namespace {

class HelpIntegration : public ::testing::Test {
 protected:
  void TearDown() override { ConfigFiles() = TConfigFiles(); }
  TScratchDir dir;
  THeadlessDisplay display{80, 25};
};

struct TMenuHelpCase {
  const char* name;
  TKeyCode menu;
  int downs;         // entries below the first
  const char* text;  // a line of the entry's topic
};

TEST_F(HelpIntegration, F1OnAMenuEntryShowsItsTopic) {
  const TMenuHelpCase cases[] = {
      {"Optionen / Farben", kbAltO, 4, "Links w\x84hlen Sie eine Gruppe"},
      {"Optionen / Umgebung", kbAltO, 0, "Doppelklick, Tastenwiederholung"},
      {"Datei / first entry", kbAltD, 0, "unbenanntes Editorfenster"},
  };
  for (const TMenuHelpCase& c : cases) {
    TEditorApp app(display, {});
    ASSERT_NE(app.HelpFile(), nullptr);
    std::string before, shown, after;
    display.PushKey(c.menu);
    for (int i = 0; i < c.downs; ++i) display.PushKey(kbDown);
    display.PushCheckpoint([&] { before = display.Text(); });
    display.PushKey(kbF1);
    display.PushCheckpoint([&] { shown = display.Text(); });
    display.PushKey(kbEsc);
    display.PushCheckpoint([&] { after = display.Text(); });
    display.PushKey(kbEsc);
    display.PushKey(kbEsc);
    app.Run();
    EXPECT_EQ(before.find(c.text), std::string::npos) << c.name;
    EXPECT_NE(shown.find("Hilfe"), std::string::npos) << c.name;
    EXPECT_NE(shown.find(c.text), std::string::npos) << c.name;
    EXPECT_EQ(after.find(c.text), std::string::npos) << c.name << ": Esc closes the help";
    ConfigFiles() = TConfigFiles();
  }
}

TEST_F(HelpIntegration, StreamedHelpWindowsUseTheOpenHelpFile) {
  {
    TEditorApp app(display, {});
    ASSERT_NE(app.HelpFile(), nullptr);
    EXPECT_EQ(THelpWindow::streamFile, app.HelpFile());
  }
  EXPECT_EQ(THelpWindow::streamFile, nullptr) << "no dangling file after the end";
}

}  // namespace
}  // namespace quill

namespace quill {
namespace {

TEST_F(HelpIntegration, HelpButtonOfADialogShowsHelpInFrontOfIt) {
  TEditorApp app(display, {});
  std::string shown, after;
  display.PushKey(kbAltO);
  display.PushKey('m');     // ~M~aus und Tastatur...
  display.PushKey(kbAltH);  // ~H~ilfe
  display.PushCheckpoint([&] { shown = display.Text(); });
  display.PushKey(kbEsc);
  display.PushCheckpoint([&] { after = display.Text(); });
  display.PushKey(kbEsc);
  app.Run();
  EXPECT_NE(shown.find("Mit den Bildlaufleisten"), std::string::npos);
  EXPECT_EQ(after.find("Mit den Bildlaufleisten"), std::string::npos);
  EXPECT_NE(after.find("Doppelklick"), std::string::npos) << "the dialog is still open";
}

}  // namespace
}  // namespace quill

namespace quill {
namespace {

// F5, as the help window's status line offers it, zooms the help window to the desktop's
// area (menu bar and status line stay) and back.
TEST_F(HelpIntegration, F5ZoomsTheHelpWindowWithinTheDesktop) {
  TEditorApp app(display, {});
  ASSERT_NE(app.HelpFile(), nullptr);
  std::string zoomed, back;
  display.PushKey(kbF1);
  display.PushCheckpoint([] { TProgram::statusLine->Update(); });
  display.PushKey(kbF5);
  display.PushCheckpoint([&] { zoomed = display.Text(); });
  display.PushKey(kbF5);
  display.PushCheckpoint([&] { back = display.Text(); });
  display.PushKey(kbEsc);
  display.PushKey(kbAltX);
  app.Run();
  const auto row = [](const std::string& text, int y) {
    size_t at = 0;
    for (int i = 0; i < y && at != std::string::npos; ++i) at = text.find('\n', at) + 1;
    return text.substr(at, text.find('\n', at) - at);
  };
  EXPECT_NE(row(zoomed, 0).find("Datei"), std::string::npos) << zoomed;
  EXPECT_EQ(row(zoomed, 1).rfind("\xC9\xCD[\xFE]", 0), 0u) << zoomed;  // frame at the left
  EXPECT_NE(row(zoomed, 1).find("Hilfe"), std::string::npos) << zoomed;
  EXPECT_NE(row(zoomed, 24).find("F5 Zoom"), std::string::npos) << zoomed;
  EXPECT_NE(row(back, 1).rfind("\xC9\xCD[\xFE]", 0), 0u) << back;
}

}  // namespace
}  // namespace quill

// The running program draws through the application palette: a colour chosen in the colour
// dialog reaches the screen after OK, and every part of the screen follows a changed palette.
#include <gtest/gtest.h>

#include "app/config_search.h"
#include "app/editor_app.h"
#include "app/options_host.h"
#include "app_test_util.h"
#include "platform/headless_display.h"
#include "textui/app_palette.h"
#include "textui/desktop.h"
#include "textui/program.h"

namespace quill {
namespace {

class PaletteIntegration : public ::testing::Test {
 protected:
  void SetUp() override { ResetApplicationPalette(); }
  void TearDown() override {
    ConfigFiles() = TConfigFiles();
    ResetApplicationPalette();
  }
  TScratchDir dir;
  THeadlessDisplay display{80, 25};
};

TEST_F(PaletteIntegration, ColourDialogByKeysChangesTheDesktopAfterOk) {
  TEditorApp app(display, {});
  const uint8_t before = static_cast<uint8_t>(AppPalette(TProgram::appPalette)[0]);
  const uint8_t changed = static_cast<uint8_t>((before & 0xF0) | ((before + 1) & 0x0F));
  uint8_t whileOpen = 0;
  bool dialogShown = false;
  display.PushKey(kbAltO);
  display.PushKey('f');  // ~F~arben...
  display.PushCheckpoint(
      [&] { dialogShown = display.Text().find("Vordergrund") != std::string::npos; });
  display.PushKey(kbAltV);   // foreground of the first item: the desktop
  display.PushKey(kbRight);  // one colour further
  display.PushCheckpoint([&] { whileOpen = display.Screen().At(0, 3).attr; });
  display.PushKey(kbEnter);
  app.Run();
  EXPECT_TRUE(dialogShown);
  EXPECT_EQ(whileOpen, before) << "the screen keeps its colours until OK";
  EXPECT_EQ(static_cast<uint8_t>(ApplicationPalette()[0]), changed);
  EXPECT_EQ(display.Screen().At(0, 3).attr, changed);
  EXPECT_EQ(display.Screen().At(79, 22).attr, changed);
  EXPECT_EQ(display.Text().find("Vordergrund"), std::string::npos) << "the dialog is closed";
}

TEST_F(PaletteIntegration, CancelLeavesTheScreen) {
  TEditorApp app(display, {});
  const uint8_t before = static_cast<uint8_t>(AppPalette(TProgram::appPalette)[0]);
  display.PushKey(kbAltO);
  display.PushKey('f');
  display.PushKey(kbAltV);
  display.PushKey(kbRight);
  display.PushKey(kbEsc);
  app.Run();
  EXPECT_EQ(display.Screen().At(0, 3).attr, before);
  EXPECT_EQ(ApplicationPalette(), AppPalette(TProgram::appPalette));
}

// With every entry of the palette set to one attribute, the menu bar, the desktop, a text
// window, the status line and an open menu all take it: nothing draws around the palette.
TEST_F(PaletteIntegration, EveryPartDrawsThroughTheApplicationPalette) {
  dir.Write("a.txt", "alpha\r\nbeta\r\n");
  TEditorApp app(display, {"a.txt"});
  constexpr uint8_t kMark = 0x5A;
  ApplicationPalette() = TPalette(std::string(static_cast<size_t>(kAppPaletteSize), char(kMark)));
  app.RedrawAll();
  struct TSpot {
    const char* what;
    int x, y;
  };
  std::vector<TSpot> spots = {{"menu bar", 3, 0},
                              {"desktop", 79, 23},
                              {"window frame", 0, 1},
                              {"window text", 1, 2},
                              {"status line", 2, 24}};
  std::vector<uint8_t> seen;
  display.PushCheckpoint([&] {
    for (const TSpot& s : spots) seen.push_back(display.Screen().At(s.x, s.y).attr);
  });
  display.PushKey(kbAltD);  // the file menu opens
  display.PushCheckpoint([&] {
    // The pull-down's first entry lies below the menu bar's "Datei".
    seen.push_back(display.Screen().At(4, 2).attr);
  });
  display.PushKey(kbEsc);
  app.Run();
  ASSERT_EQ(seen.size(), spots.size() + 1);
  for (size_t i = 0; i < spots.size(); ++i) EXPECT_EQ(seen[i], kMark) << spots[i].what;
  EXPECT_EQ(seen.back(), kMark) << "pull-down menu";
}

}  // namespace
}  // namespace quill

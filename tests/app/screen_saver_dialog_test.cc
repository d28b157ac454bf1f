// The dialog "Bildschirmschoner" reached through the menu: its layout, and that only OK takes
// the values over.
#include "app/screen_saver_dialog.h"

#include <gtest/gtest.h>

#include <set>

#include "app/config_search.h"
#include "app/editor_app.h"
#include "app_test_util.h"
#include "common/options.h"
#include "common/program_context.h"
#include "platform/headless_display.h"
#include "textui/cluster.h"
#include "textui/help_file.h"

namespace quill {
namespace {

class ScreenSaverDialog : public ::testing::Test {
 protected:
  // The configuration paths and the options outlive a case, so both are set back to their initial
  // state for the next one.
  void TearDown() override {
    ConfigFiles() = TConfigFiles();
    Options() = BuiltInOptions();
  }
  // Only queues the keys: Alt-O opens the menu and "c" picks the entry. The dialog appears when
  // Run() reads them, so later keys must be queued after this call.
  void OpenDialog() {
    display.PushKey(kbAltO);  // ~O~ptionen
    display.PushKey('c');     // Bilds~c~hirmschoner...
  }
  TContextScope context;
  TScratchDir dir;
  THeadlessDisplay display{80, 25};
};

TEST_F(ScreenSaverDialog, ShowsTheSettingsAndTakesThemOnlyOnOk) {
  TEditorApp app(display, {});
  // Set after the application is constructed, so that nothing its constructor does to the options
  // can change the starting values.
  Options().Saver = {.Minutes = 2, .Type = 0, .On = false};
  std::vector<std::string> rows;
  OpenDialog();
  display.PushCheckpoint([&] {
    // Cuts the dialog out of the screen: rows 6 to 18 give 13 strings, each 42 columns wide from
    // column 19. rows[n] is thus screen row n + 6.
    for (int y = 6; y < 19; ++y) rows.push_back(display.Row(y).substr(19, 42));
  });
  // Cancel after changing everything: nothing changes.
  display.PushKey(kbUp);  // "Aktivierung nach"
  display.PushKey(kbEsc);
  app.Run();
  ASSERT_EQ(rows.size(), 13u);
  EXPECT_NE(rows[0].find("\xCD Bildschirmschoner \xCD"), std::string::npos) << rows[0];
  EXPECT_EQ(rows[0].substr(0, 1), "\xC9");
  // Column 41 is the last of the cut, so the two corners prove the exact width and position of the
  // frame.
  EXPECT_EQ(rows[0].substr(41, 1), "\xBB");
  EXPECT_NE(rows[2].find("( ) Aktivierung nach  2   Minuten"), std::string::npos) << rows[2];
  // The character 0x07 is the dot of the chosen button; On is false, so it stands at "Aus".
  EXPECT_NE(rows[3].find("(\x07) Aus"), std::string::npos) << rows[3];
  EXPECT_NE(rows[5].find("Typ"), std::string::npos) << rows[5];
  EXPECT_NE(rows[6].find("(\x07) Bewegte Meldung"), std::string::npos) << rows[6];
  EXPECT_NE(rows[7].find("( ) Dimmer"), std::string::npos) << rows[7];
  EXPECT_NE(rows[8].find("( ) Schwarzer Bildschirm"), std::string::npos) << rows[8];
  EXPECT_NE(rows[10].find("Ok"), std::string::npos) << rows[10];
  EXPECT_NE(rows[10].find("Hilfe"), std::string::npos) << rows[10];
  EXPECT_NE(rows[10].find("Abbruch"), std::string::npos) << rows[10];
  EXPECT_EQ(Options().Saver, (TScreenSaverSettings{.Minutes = 2, .Type = 0, .On = false}));
}

TEST_F(ScreenSaverDialog, OkTakesOnMinutesAndType) {
  TEditorApp app(display, {});
  Options().Saver = {.Minutes = 2, .Type = 0, .On = false};
  OpenDialog();
  display.PushKey(kbUp);   // "Aktivierung nach"
  display.PushKey(kbTab);  // the minutes
  // End puts the cursor behind the "2", Backspace removes it, and "7" becomes the whole value.
  display.PushKey(kbEnd);
  display.PushKey(kbBack);
  display.PushKey('7');
  display.PushKey(kbTab);  // the type
  // Two steps down from type 0 lead to type 2. On becomes true through the kbUp above, which moved
  // the choice from "Aus" to "Aktivierung nach".
  display.PushKey(kbDown);
  display.PushKey(kbDown);
  display.PushKey(kbEnter);
  app.Run();
  EXPECT_EQ(Options().Saver, (TScreenSaverSettings{.Minutes = 7, .Type = 2, .On = true}));
}

}  // namespace
}  // namespace quill

namespace quill {
namespace {

TEST(ScreenSaverDialogHelp, DialogAndControlsHaveTopics) {
  TContextScope context;
  TScratchDir dir;
  THeadlessDisplay display{80, 25};
  TEditorApp app(display, {});
  ASSERT_NE(app.HelpFile(), nullptr);
  TScreenSaverDialog d;
  // A set, because controls may share a topic and the count below is meant for different ones.
  std::set<uint16_t> contexts{d.helpCtx};
  for (const TView* v : d.SubViews()) {
    if (v->helpCtx != hcNoContext) contexts.insert(v->helpCtx);
    // The buttons of a cluster are not views of their own, so their contexts are taken from its
    // list.
    if (const auto* c = dynamic_cast<const TCluster*>(v))
      for (uint16_t ctx : c->itemHelpCtx) contexts.insert(ctx);
  }
  EXPECT_GE(contexts.size(), 8u);
  for (uint16_t ctx : contexts)
    EXPECT_NE(app.HelpFile()->GetTopic(ctx), nullptr) << "context " << ctx;
  // This case has no fixture to do it, so it resets the paths itself.
  ConfigFiles() = TConfigFiles();
}

}  // namespace
}  // namespace quill

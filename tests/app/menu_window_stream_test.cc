// Menu windows in the stream form the desktop file uses.
#include <gtest/gtest.h>

#include "app/app_state.h"
#include "app/editor_app.h"
#include "app/menu_bar.h"
#include "app/menu_window.h"
#include "app/update_commands.h"
#include "app_test_util.h"
#include "common/commands.h"
#include "platform/headless_display.h"
#include "textui/desktop.h"
#include "textui/stream_memory.h"
#include "textui/stream_registry.h"

namespace quill {
namespace {

class MenuWindowStream : public ::testing::Test {
 protected:
  TScratchDir dir;
  THeadlessDisplay display{80, 25};
};

// The stream holds the way to the menu, not a copy: the window read back must point to the very
// same TMenu in the bar.
TEST_F(MenuWindowStream, MenuWindowKeepsPlaceAndMenu) {
  TEditorApp app(display, {});
  TMenu* extras = EditorMenuBar()->menu->At(1)->subMenu->At(0)->subMenu.get();
  TMenuWindow* w = TearOffMenu(extras, TPoint{20, 5});
  ASSERT_NE(w, nullptr);
  TMemoryStream s;
  // Written through the base pointer so that it matches Get<TView> on the way back; the real class
  // is recovered from the stream.
  Put(s, static_cast<TView*>(w));
  ASSERT_TRUE(s.Ok());
  // Closed before reading, so that the counter is back at 0 and the 1 seen later comes from the
  // loaded window alone.
  w->CloseWindow();
  EXPECT_EQ(AppState().openMenuWindows, 0);
  s.Seek(0);
  TView* v = Get<TView>(s);
  ASSERT_TRUE(s.Ok());
  auto* back = dynamic_cast<TMenuWindow*>(v);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->menu, extras);
  // Torn off at screen row 5, which is desktop row 4 because the bar occupies the first line.
  EXPECT_EQ(back->GetBounds().a, (TPoint{20, 4}));
  EXPECT_EQ(AppState().openMenuWindows, 1);  // a loaded menu window counts
  // The loaded window was never inserted into the desktop, so the test owns it.
  delete back;
  EXPECT_EQ(AppState().openMenuWindows, 0);
}

// This item belongs to no menu, so its name, command and key text must travel in the stream
// themselves.
TEST_F(MenuWindowStream, OneEntryWindowKeepsItsEntry) {
  TEditorApp app(display, {});
  TMenuItem item;
  item.name = "~R~echner";
  item.command = cmCalculator;
  item.keyCode = kbAltF8;
  item.helpCtx = 45;
  item.param = "Alt-F8";
  TMenuWindow* w = TearOffEntry(item, TPoint{40, 10});
  TMemoryStream s;
  Put(s, static_cast<TView*>(w));
  s.Seek(0);
  auto* back = dynamic_cast<TMenuEntryWindow*>(Get<TView>(s));
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->menu->Count(), 1);
  EXPECT_EQ(back->menu->At(0)->name, "~R~echner");
  EXPECT_EQ(back->menu->At(0)->command, cmCalculator);
  EXPECT_EQ(back->menu->At(0)->param, "Alt-F8");
  // The original is still open here for comparison and is closed only afterwards.
  EXPECT_EQ(back->GetBounds(), w->GetBounds());
  delete back;
  w->CloseWindow();
}

TEST_F(MenuWindowStream, DamagedPathIsAFormatError) {
  TEditorApp app(display, {});
  TMenuWindow* w = TearOffMenu(EditorMenuBar()->fileMenu, TPoint{0, 1});
  TMemoryStream s;
  Put(s, static_cast<TView*>(w));
  w->CloseWindow();
  // The path is the stream's last bytes but one: length 1, index 0. Point it past the bar.
  std::vector<uint8_t> bytes = s.Data();
  ASSERT_GE(bytes.size(), 3u);
  // The bar has 9 entries, so index 200 cannot lead to a menu.
  bytes[bytes.size() - 2] = 200;
  TMemoryStream bad(bytes.data(), bytes.size());
  EXPECT_EQ(Get<TView>(bad), nullptr);
  EXPECT_FALSE(bad.Ok());
  // A failed load must not leave the counter raised.
  EXPECT_EQ(AppState().openMenuWindows, 0);
}

}  // namespace
}  // namespace quill

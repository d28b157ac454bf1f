// The colour dialog changes the application palette, and the screen follows after OK.
#include <gtest/gtest.h>

#include "app/colour_groups.h"
#include "app/options_host.h"
#include "tests/support/headless_app.h"
#include "textui/app_palette.h"
#include "textui/desktop.h"

namespace quill {
namespace {

using testing::THeadlessApp;

// The program draws through the application palette.
class TPaletteApp : public TApplication {
 public:
  using TApplication::TApplication;
  const TPalette* GetPalette() const override { return &ApplicationPalette(); }
};

class ColourDialog : public ::testing::Test {
 protected:
  // The application palette outlives a single test, so it is reset on both sides; otherwise a
  // colour changed by one test would be the starting value of the next.
  void SetUp() override { ResetApplicationPalette(); }
  void TearDown() override { ResetApplicationPalette(); }
};

TEST_F(ColourDialog, OkChangesTheScreenAtOnce) {
  THeadlessApp<TPaletteApp> h;
  TAppOptionsHost host;
  uint8_t before = 0;
  std::string groupShown;
  h.Checkpoint([&] {
    for (int y = 0; y < 25; ++y)
      if (h.Row(y).find("Oberfl\x84"
                        "che") != std::string::npos)
        groupShown = h.Row(y);
  });
  h.Key(kbAltV);   // foreground of "Oberfläche / Farbe" (palette entry 1, the desktop)
  h.Key(kbRight);  // one colour further
  h.Key(kbEnter);
  // The keys above are still queued here, so this draws the desktop with the unchanged palette and
  // gives the attribute to compare against.
  h.app.FlushScreen();
  before = h.Attr(0, 3);
  ASSERT_EQ(before, static_cast<uint8_t>(AppPalette(apColor)[0]));
  EXPECT_TRUE(RunColourDialog(host));
  h.app.FlushScreen();
  EXPECT_FALSE(groupShown.empty()) << "the groups are listed";
  // The high nibble, the background, stays, and the foreground moves on by one, wrapping within
  // its nibble: 0x17 becomes 0x18, and 0x1F becomes 0x10.
  uint8_t expected = static_cast<uint8_t>((before & 0xF0) | ((before + 1) & 0x0F));
  EXPECT_EQ(static_cast<uint8_t>(ApplicationPalette()[0]), expected);
  EXPECT_EQ(h.Attr(0, 3), expected) << "the desktop is drawn in the new colour";
  // Palette entry 1 sits at string index 0, so everything from index 1 on must still equal the
  // default.
  EXPECT_EQ(ApplicationPalette().substr(1), AppPalette(apColor).substr(1));
}

TEST_F(ColourDialog, CancelKeepsThePalette) {
  THeadlessApp<TPaletteApp> h;
  TAppOptionsHost host;
  h.Key(kbAltV);
  h.Key(kbRight);
  h.Key(kbEsc);
  EXPECT_FALSE(RunColourDialog(host));
  EXPECT_EQ(ApplicationPalette(), AppPalette(apColor));
}

TEST_F(ColourDialog, ThePaletteFollowsTheScreenMode) {
  THeadlessApp<TPaletteApp> h;
  // A changed entry makes the reset visible: after the trip through monochrome, the colour palette
  // must come back with its default first byte, not with \x12.
  ApplicationPalette()[0] = '\x12';
  h.app.SetScreenMode(apMonochrome);
  EXPECT_EQ(ApplicationPalette(), AppPalette(apMonochrome));
  h.app.SetScreenMode(apColor);
  EXPECT_EQ(ApplicationPalette(), AppPalette(apColor));
}

TEST(ColourDialogGroups, MatchTheTable) {
  std::vector<TColorGroup> groups = ColourDialogGroups();
  ASSERT_EQ(groups.size(), ColourGroups().size());
  EXPECT_EQ(groups[1].name, "Menus");
  EXPECT_EQ(groups[1].items[3].name, "Angew\x84hlt");
  EXPECT_EQ(groups[1].items[3].index, 5);
}

}  // namespace
}  // namespace quill

// The screen pictures of the tests: UTF-8 rows through the code page 437 table, colour
// letters, and failure messages that show where the screen differs.
#include "tests/support/screen_picture.h"

#include <gtest/gtest.h>

namespace quill::testing {
namespace {

// A 20 by 4 screen: 15 cells of title row from column 2 of row 1, and below it three cells, of
// which the middle one, at column 3, is recoloured to 0x1E.
TScreenBuffer Sample() {
  TScreenBuffer screen(20, 4);
  screen.PutText(2, 1, Utf8StringToCp437("╔═[■]═ Öffnen ╗"), 0x1F);
  screen.PutText(2, 2, Utf8StringToCp437("║ab"), 0x71);
  screen.At(3, 2).attr = 0x1E;
  return screen;
}

TEST(ScreenPicture, RowsAreComparedThroughTheCodePage) {
  const TScreenBuffer screen = Sample();
  EXPECT_TRUE(ScreenShows(screen, 2, 1, {"╔═[■]═ Öffnen ╗", "║ab"}));
  EXPECT_TRUE(ScreenShows(screen, 0, 0, {"    ", "  ╔"}));  // rows of their own length
  EXPECT_FALSE(ScreenShows(screen, 2, 1, {"╔═[■]═ Offnen ╗"}));
}

TEST(ScreenPicture, FailureShowsTheRowTheCellAndTheScreen) {
  const TScreenBuffer screen = Sample();
  const ::testing::AssertionResult result = ScreenShows(screen, 2, 1, {"╔═[■]═ Öffnen ╗", "║aX"});
  ASSERT_FALSE(result);
  const std::string message = result.message();
  EXPECT_NE(message.find("differs from the picture in 1 of 2 rows"), std::string::npos) << message;
  // The X is the third cell of a picture that begins at column 2, hence screen column 4.
  EXPECT_NE(message.find("row  2 expected \"║aX\"\n         actual   \"║ab\"\n"
                         "                     ^ column 4: 'b' (0x62) where the picture has "
                         "'X' (0x58)"),
            std::string::npos)
      << message;
  // The message also gives the actual area as picture rows, the shorter one padded to the 15 cells
  // of the first.
  EXPECT_NE(message.find("  {\"╔═[■]═ Öffnen ╗\",\n   \"║ab            \"}"), std::string::npos)
      << message;
}

TEST(ScreenPicture, PictureErrorsAreNamed) {
  const TScreenBuffer screen = Sample();
  const auto lacking = ScreenShows(screen, 0, 0, {"€"});
  EXPECT_NE(std::string(lacking.message()).find("U+20AC"), std::string::npos);
  // Columns 18 to 20 are asked for, and column 19 is the last.
  const auto outside = ScreenShows(screen, 18, 0, {"abc"});
  EXPECT_NE(std::string(outside.message()).find("outside the 20x4 screen"), std::string::npos);
  EXPECT_FALSE(ScreenShows(screen, 0, 3, {"", ""}));  // a row below the screen
}

TEST(ScreenPicture, TextOfARectangleIsUtf8) {
  const TScreenBuffer screen = Sample();
  EXPECT_EQ(ScreenText(screen, 2, 1, 5, 2), "╔═[■]\n║ab  \n");
  // Of 5 columns from 18 only 2 exist, and of 2 rows from 3 only one, so the result is two blanks
  // and a newline.
  EXPECT_EQ(ScreenText(screen, 18, 3, 5, 2), "  \n");  // clipped to the screen
  EXPECT_EQ(ScreenText(screen), std::string(20, ' ') + "\n  ╔═[■]═ Öffnen ╗   \n  ║ab" +
                                    std::string(15, ' ') + "\n" + std::string(20, ' ') + "\n");
}

TEST(ScreenPicture, ColoursByLetters) {
  const TScreenBuffer screen = Sample();
  const TColourKey frame{'f', 0x1F}, text{'t', 0x71}, hot{'h', 0x1E};
  // Only the given cells are checked: five of the title row's 15, then the frame bar, a and b,
  // where a carries 0x1E.
  EXPECT_TRUE(ScreenColours(screen, 2, 1, {"fffff", "tht"}, {frame, text, hot}));
  EXPECT_TRUE(ScreenColours(screen, 2, 2, {"t t"}, {text}));  // blank: any colour
  const auto result = ScreenColours(screen, 2, 2, {"ttt"}, {text});
  ASSERT_FALSE(result);
  const std::string message = result.message();
  // The actual row uses the legend's letters; 0x1E is not in this legend and shows as the digit 1.
  EXPECT_NE(message.find("actual   \"t1t\"\n                    ^ column 3: 0x1E where the "
                         "picture has 0x71 ('t')"),
            std::string::npos)
      << message;
  EXPECT_FALSE(ScreenColours(screen, 2, 2, {"x"}, {text}));  // not in the legend
}

}  // namespace
}  // namespace quill::testing

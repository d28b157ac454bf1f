// Window titles, icon titles and the indicator text as pure functions.
#include <gtest/gtest.h>

#include "editor/window_title.h"

namespace quill {
namespace {

// Checks the text functions behind window and icon titles on fixed inputs, without opening a
// window. A path loses the current directory, then leading directories when space is short, and a
// twin number is appended. The directory must match up to a separator, so projektX does not count
// as inside projekt. A trailing dot is dropped.
TEST(WindowTitle, RelativeToTheCurrentDirectory) {
  struct {
    const char* full;
    const char* cwd;
    const char* shown;
  } const cases[] = {
      {"/home/anna/projekt/main.c", "/home/anna/projekt", "main.c"},
      {"/home/anna/projekt/main.c", "/home/anna/projekt/", "main.c"},
      {"/home/anna/projekt/src/a.c", "/home/anna/projekt", "src/a.c"},
      {"/home/anna/anderes/a.c", "/home/anna/projekt", "/home/anna/anderes/a.c"},
      {"/home/anna/projektX/a.c", "/home/anna/projekt", "/home/anna/projektX/a.c"},
      {"/etc/fstab", "/", "etc/fstab"},
      {"/home/anna/liesmich.", "/home/anna", "liesmich"},
      {"/home/anna/v1.2/x", "/home/anna", "v1.2/x"},
  };
  for (const auto& c : cases) EXPECT_EQ(DisplayName(c.full, c.cwd), c.shown) << c.full;
}

// The full path has 32 characters and the shortened forms 25, 21 and 13. A limit of 20 therefore
// skips the 21-character form. At limit 5 the file name still stays whole.
TEST(WindowTitle, LeadingDirectoriesGiveWay) {
  EXPECT_EQ(ShortenName("a/b/c/datei.txt", 40), "a/b/c/datei.txt");
  EXPECT_EQ(ShortenName("/usr/local/src/projekt/datei.txt", 25), ".../src/projekt/datei.txt");
  EXPECT_EQ(ShortenName("/usr/local/src/projekt/datei.txt", 21), ".../projekt/datei.txt");
  EXPECT_EQ(ShortenName("/usr/local/src/projekt/datei.txt", 20), ".../datei.txt");
  EXPECT_EQ(ShortenName("/usr/local/src/projekt/datei.txt", 5), ".../datei.txt");
  EXPECT_EQ(ShortenName("sehr_langer_name.txt", 5), "sehr_langer_name.txt");
}

// Twin number 0 means no suffix.
TEST(WindowTitle, TwinSuffixAndIconTitle) {
  EXPECT_EQ(TextWindowTitle("/p/a.txt", "/p", 80, 0), "a.txt");
  EXPECT_EQ(TextWindowTitle("/p/a.txt", "/p", 80, 2), "a.txt:2");
  EXPECT_EQ(TextIconTitle("/p/q/a.txt", 0), "a.txt");
  EXPECT_EQ(TextIconTitle("/p/q/a.txt", 3), "a.txt:3");
  EXPECT_EQ(TextIconTitle("/p/q/liesmich.", 0), "liesmich");
}

TEST(WindowTitle, IndicatorIsThirteenCharacters) {
  EXPECT_EQ(IndicatorText(1, 1, false, false, false, true),
            "\xCD\xCD\xCD\xCD\xCD 1:1 \xCD\xCD\xCD");
  EXPECT_EQ(IndicatorText(12, 40, true, true, true, false), "\x0FSZ\xC4 12:40 \xC4\xC4");
  EXPECT_EQ(IndicatorText(1234, 254, false, false, false, true).size(), 13u);
  // Three leading characters and the eleven of this position make 14, so a long position is kept
  // whole and exceeds the usual width.
  EXPECT_EQ(IndicatorText(16380, 254, false, false, false, true).substr(3), " 16380:254 ");
}

}  // namespace
}  // namespace quill

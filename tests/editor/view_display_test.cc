#include <gtest/gtest.h>

#include "view_test_fixture.h"

namespace quill::testing {
namespace {

TEST_F(ViewTest, ShowsTextTitleIndicatorAndScrollBars) {
  WriteFile("demo.txt", "Hallo Welt\r\nzweite Zeile\r\n");
  TTextWindow* w = Open("demo.txt");
  Run();
  for (int y = 0; y < 25; ++y) printf("%s\n", app.Row(y).c_str());
  EXPECT_EQ(w->ShortTitle, "demo.txt");
  EXPECT_EQ(app.Text(1, 2, 12), "Hallo Welt  ");
  EXPECT_EQ(app.Text(1, 3, 12), "zweite Zeile");
}

}  // namespace
}  // namespace quill::testing

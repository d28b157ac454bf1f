// Tiling and cascading take in the text windows.
#include <gtest/gtest.h>

#include "view_test_fixture.h"

namespace quill::testing {
namespace {

// Both windows start out filling the desktop, so a change of bounds can only come from the
// arranging commands.
TEST_F(ViewTest, TileAndCascadeArrangeTextWindows) {
  WriteFile("a.txt", "a");
  WriteFile("b.txt", "b");
  TTextWindow* a = Open("a.txt");
  TTextWindow* b = Open("b.txt");
  const TRect desk = TProgram::deskTop->GetExtent();
  ASSERT_EQ(a->GetBounds(), desk);
  ASSERT_EQ(b->GetBounds(), desk);

  // The command is merely queued here and takes effect during Run, so bounds read before that call
  // would still be the old ones.
  TProgram::application->PutEvent(TEvent::Command(cmTile));
  Run();
  const TRect ra = a->GetBounds(), rb = b->GetBounds();
  EXPECT_NE(ra, desk);
  EXPECT_NE(rb, desk);
  // Intersect changes the rectangle it is called on, hence the copy.
  TRect common = ra;
  common.Intersect(rb);
  EXPECT_TRUE(common.IsEmpty()) << "tiled windows overlap";

  TProgram::application->PutEvent(TEvent::Command(cmCascade));
  Run();
  EXPECT_NE(a->GetBounds(), b->GetBounds());
  EXPECT_NE(a->GetBounds().a, b->GetBounds().a);
}

// Tile and Cascade pick windows by the ofTileable bit, so a second window on the same file needs
// it too.
TEST_F(ViewTest, TwinWindowIsTileable) {
  WriteFile("a.txt", "a");
  TTextWindow* a = Open("a.txt");
  TTextWindow* twin = Open("a.txt");
  EXPECT_TRUE(a->options & ofTileable);
  EXPECT_TRUE(twin->options & ofTileable);
}

}  // namespace
}  // namespace quill::testing

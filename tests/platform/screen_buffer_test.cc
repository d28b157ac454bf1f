/*
 * Checks that text running over either edge of a screen buffer is cut off, not wrapped.
 */
#include "platform/screen_buffer.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

TEST(ScreenBuffer, PutTextClipsAtBothEdges) {
  TScreenBuffer b(5, 2);
  b.PutText(-2, 0, "abcdefg", 0x1E);
  b.PutText(3, 1, "xyz", 0x70);
  EXPECT_EQ(b.ToString(), "cdefg\n   xy\n");
  // Two hex digits per cell: three untouched at 07, two written at 70.
  EXPECT_EQ(b.RowAttrs(1), "0707077070");
}

}  // namespace
}  // namespace quill

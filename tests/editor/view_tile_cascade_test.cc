// Tiling and cascading take in the text windows.
#include <gtest/gtest.h>

#include <memory>

#include "editor/view_stream.h"
#include "textui/stream_memory.h"
#include "textui/stream_registry.h"
#include "textui/stream_views.h"
#include "view_test_fixture.h"

namespace quill::testing {
namespace {

TEST_F(ViewTest, TileAndCascadeArrangeTextWindows) {
  WriteFile("a.txt", "a");
  WriteFile("b.txt", "b");
  TTextWindow* a = Open("a.txt");
  TTextWindow* b = Open("b.txt");
  const TRect desk = TProgram::deskTop->GetExtent();
  ASSERT_EQ(a->GetBounds(), desk);
  ASSERT_EQ(b->GetBounds(), desk);

  TProgram::application->PutEvent(TEvent::Command(cmTile));
  Run();
  const TRect ra = a->GetBounds(), rb = b->GetBounds();
  EXPECT_NE(ra, desk);
  EXPECT_NE(rb, desk);
  TRect common = ra;
  common.Intersect(rb);
  EXPECT_TRUE(common.IsEmpty()) << "tiled windows overlap";

  TProgram::application->PutEvent(TEvent::Command(cmCascade));
  Run();
  EXPECT_NE(a->GetBounds(), b->GetBounds());
  EXPECT_NE(a->GetBounds().a, b->GetBounds().a);
}

TEST_F(ViewTest, TwinWindowIsTileable) {
  WriteFile("a.txt", "a");
  TTextWindow* a = Open("a.txt");
  TTextWindow* twin = Open("a.txt");
  EXPECT_TRUE(a->options & ofTileable);
  EXPECT_TRUE(twin->options & ofTileable);
}

// While a window is moved or sized its frame is drawn in single lines; the position indicator
// in the bottom line follows it, and returns to double lines afterwards.
TEST_F(ViewTest, IndicatorFollowsTheFrameWhileDragging) {
  WriteFile("a.txt", "a");
  Open("a.txt");
  Run();
  const int bottom = TProgram::deskTop->GetExtent().b.y;  // desktop starts in row 1
  ASSERT_EQ(app.Char(0, bottom), 0xC8);                   // double-line corner
  EXPECT_EQ(app.Char(4, bottom), 0xCD);
  TProgram::application->PutEvent(TEvent::Command(cmResize));
  bool checked = false;
  app.Checkpoint([&] {
    checked = true;
    EXPECT_EQ(app.Char(0, bottom), 0xC0);  // single-line corner
    for (int x = 1; x <= 13; ++x)
      EXPECT_NE(app.Char(x, bottom), 0xCD) << "double line in the indicator at column " << x;
    EXPECT_EQ(app.Text(6, bottom, 5), " 1:1 ");
  });
  app.Key(kbEnter);
  Run();
  EXPECT_TRUE(checked);
  EXPECT_EQ(app.Char(0, bottom), 0xC8);
  EXPECT_EQ(app.Char(4, bottom), 0xCD);
}

// A window read back from a desktop written before text windows were tileable still tiles.
TEST_F(ViewTest, LoadedTextWindowIsTileable) {
  WriteFile("a.txt", "a");
  TTextWindow* w = Open("a.txt");
  w->options &= ~ofTileable;
  RegisterTextUiStreamTypes();
  RegisterEditorStreamTypes();
  TMemoryStream out;
  {
    TPeerStoreScope scope(TProgram::deskTop);
    Put<TView>(out, w);
  }
  std::string bytes(static_cast<size_t>(out.GetSize()), '\0');
  out.Seek(0);
  out.Read(bytes.data(), bytes.size());
  TMemoryStream in(bytes.data(), bytes.size());
  TPeerLoadScope scope;
  std::unique_ptr<TView> loaded(Get<TView>(in));
  auto* lw = dynamic_cast<TTextWindow*>(loaded.get());
  ASSERT_NE(lw, nullptr);
  EXPECT_TRUE(lw->options & ofTileable);
  lw->icon = nullptr;
}

}  // namespace
}  // namespace quill::testing

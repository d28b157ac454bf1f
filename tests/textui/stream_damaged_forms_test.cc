// Forms a damaged stream can make dangerous: a one-sided window/icon link (a window naming an
// icon that names another window) is dropped when the group is read, so that destroying either
// never leaves a dangling link; scroll-bar values that its geometry would overflow are refused.
#include <gtest/gtest.h>

#include "textui/group.h"
#include "textui/scroll_bar.h"
#include "textui/stream_memory.h"
#include "textui/stream_registry.h"
#include "textui/stream_views.h"
#include "textui/window.h"

namespace quill {
namespace {

TEST(StreamDamagedForms, OneSidedLinksAreDroppedConsistentOnesKept) {
  RegisterTextUiStreamTypes();
  TGroup desk(TRect(0, 1, 80, 24));
  auto* a = new TWindow(TRect(0, 0, 40, 10), "A", 1);
  auto* b = new TWindow(TRect(10, 0, 50, 10), "B", 2);
  auto* c = new TWindow(TRect(20, 0, 60, 10), "C", 3);
  desk.Insert(a);
  desk.Insert(b);
  desk.Insert(c);
  a->icon = b;  // B does not name A: one-sided
  b->icon = c;
  c->icon = b;  // B and C name each other
  TMemoryStream m;
  Put<TView>(m, &desk);
  a->icon = b->icon = c->icon = nullptr;
  ASSERT_TRUE(m.Ok());
  m.Seek(0);
  std::unique_ptr<TView> back(Get<TView>(m));
  auto* group = dynamic_cast<TGroup*>(back.get());
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->Count(), 3);
  auto* c2 = dynamic_cast<TWindow*>(group->At(0));
  auto* b2 = dynamic_cast<TWindow*>(group->At(1));
  auto* a2 = dynamic_cast<TWindow*>(group->At(2));
  ASSERT_TRUE(a2 && b2 && c2);
  EXPECT_EQ(a2->icon, nullptr);
  EXPECT_EQ(b2->icon, c2);
  EXPECT_EQ(c2->icon, b2);
  // Destroying them one by one touches no freed window.
  delete b2;
  EXPECT_EQ(c2->icon, nullptr);
}

TEST(StreamDamagedForms, ScrollBarValuesOutsideTheirRangeAreRefused) {
  RegisterTextUiStreamTypes();
  const struct {
    int value, min, max, page, arrow;
    bool ok;
  } cases[] = {
      {5, 0, 100, 10, 1, true},
      {-3, -5, 5, 1, 1, true},
      {101, 0, 100, 10, 1, false},
      {-1, 0, 100, 10, 1, false},
      {0, 0, 1 << 25, 10, 1, false},
      {0, -(1 << 25), 0, 10, 1, false},
      {0, 0, 100, 1 << 25, 1, false},
      {0, 0, 100, 10, -(1 << 25), false},
      {1885405184, -1744502784, 1885405184, 1, 1, false},
  };
  for (const auto& c : cases) {
    TScrollBar bar(TRect(0, 0, 1, 10));
    TMemoryStream m;
    Put<TView>(m, &bar);
    // The five numbers follow the view form (type 2 + 22 bytes).
    std::vector<uint8_t> b = m.Data();
    const int values[] = {c.value, c.min, c.max, c.page, c.arrow};
    for (int i = 0; i < 5; ++i)
      for (int k = 0; k < 4; ++k)
        b[24 + 4 * i + k] = static_cast<uint8_t>(static_cast<uint32_t>(values[i]) >> (8 * k));
    TMemoryStream in(b.data(), b.size());
    std::unique_ptr<TView> back(Get<TView>(in));
    EXPECT_EQ(back != nullptr, c.ok) << c.value << " " << c.min << " " << c.max;
  }
}

}  // namespace
}  // namespace quill

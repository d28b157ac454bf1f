// Window and icon name each other through peer references. A damaged stream can make a link
// one-sided (a window naming an icon that names another window): such a link is dropped when
// the group is read, so that destroying either never leaves a dangling link.
#include <gtest/gtest.h>

#include "textui/group.h"
#include "textui/stream_memory.h"
#include "textui/stream_registry.h"
#include "textui/stream_views.h"
#include "textui/window.h"

namespace quill {
namespace {

TEST(StreamIconLinks, OneSidedLinksAreDroppedConsistentOnesKept) {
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

}  // namespace
}  // namespace quill

// Object streams: registry, Put/Get, view forms with sub-view and peer references, and
// damaged streams.
#include <gtest/gtest.h>

#include <typeinfo>

#include "textui/button.h"
#include "textui/cluster.h"
#include "textui/dialog.h"
#include "textui/frame.h"
#include "textui/input_line.h"
#include "textui/label.h"
#include "textui/list_box.h"
#include "textui/scroll_bar.h"
#include "textui/static_text.h"
#include "textui/stream_memory.h"
#include "textui/stream_registry.h"
#include "textui/stream_views.h"
#include "textui/validator.h"
#include "textui/window.h"

namespace quill {
namespace {

// Registration is process-wide and must precede any Put or Get of a type; repeating it before each
// test is harmless, since the registry accepts the same pair again.
class StreamObjects : public ::testing::Test {
 protected:
  void SetUp() override { RegisterTextUiStreamTypes(); }
};

// A group like the desktop: a window with frame, scroll bars and a text, and a second window
// that is the first one's icon (and links back).
TGroup* MakeDesk(bool iconFirst) {
  auto* desk = new TGroup(TRect(0, 1, 80, 24));
  auto* w = new TWindow(TRect(5, 2, 45, 15), "TEXT.PAS", 3);
  w->StandardScrollBar(sbVertical | sbHandleKeyboard);
  w->StandardScrollBar(sbHorizontal);
  w->Insert(new TStaticText(TRect(1, 1, 30, 3), "Hallo"));
  w->zoomRect = TRect(0, 0, 80, 23);
  auto* icon = new TWindow(TRect(60, 20, 76, 22), "TEXT", 3);
  // The link has to be set on both sides, because a one-sided one is dropped when the group is
  // read.
  w->icon = icon;
  icon->icon = w;
  // Insert puts a view in front, so this decides which window comes first in the stream and
  // whether a link points to one already read or one still to come.
  if (iconFirst) {
    desk->Insert(w);
    desk->Insert(icon);
  } else {
    desk->Insert(icon);
    desk->Insert(w);
  }
  return desk;
}

// Walks both trees in step and compares class, bounds, options, help context, sub-views by
// position and the current sub-view. A failed ASSERT ends only the call it stands in, so the
// remaining siblings are still compared.
void ExpectSameTree(const TView* a, const TView* b) {
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(typeid(*a), typeid(*b));
  EXPECT_EQ(a->GetBounds(), b->GetBounds());
  EXPECT_EQ(a->options, b->options);
  EXPECT_EQ(a->helpCtx, b->helpCtx);
  auto* ga = dynamic_cast<const TGroup*>(a);
  auto* gb = dynamic_cast<const TGroup*>(b);
  ASSERT_EQ(ga == nullptr, gb == nullptr);
  if (!ga) return;
  ASSERT_EQ(ga->Count(), gb->Count());
  for (int i = 0; i < ga->Count(); ++i) ExpectSameTree(ga->At(i), gb->At(i));
  // The two trees hold different objects, so the current view is compared by its index, with -1
  // for none.
  EXPECT_EQ(ga->current ? ga->IndexOf(ga->current) : -1,
            gb->current ? gb->IndexOf(gb->current) : -1);
}

// Searches the direct sub-views only, by exact title, so "TEXT" does not find "TEXT.PAS". Returns
// null when no window matches.
TWindow* FindWindow(TGroup* g, const std::string& title) {
  for (TView* v : g->SubViews())
    if (auto* w = dynamic_cast<TWindow*>(v); w && w->title == title) return w;
  return nullptr;
}

// A null pointer is written as the number 0 alone, low and high byte. Reading it gives null with
// the stream still Ok, so callers tell it from a failure only by the status.
TEST_F(StreamObjects, NullObjectIsTypeZero) {
  TMemoryStream m;
  Put<TView>(m, nullptr);
  EXPECT_EQ(m.Data(), (std::vector<uint8_t>{0, 0}));
  m.Seek(0);
  EXPECT_EQ(Get<TView>(m), nullptr);
  EXPECT_TRUE(m.Ok());
}

TEST_F(StreamObjects, UnregisteredClassIsAPutError) {
  struct TLocalView : TView {
    using TView::TView;
  };
  // Put looks up the exact class of the object; deriving from TView does not lend it a number.
  TLocalView v(TRect(0, 0, 1, 1));
  TMemoryStream m;
  Put<TView>(m, &v);
  EXPECT_EQ(m.Status(), TStreamStatus::stPutError);
}

TEST_F(StreamObjects, RegistryRefusesTakenNumbers) {
  // The same pair again is harmless; another class under a taken number is not.
  EXPECT_TRUE((RegisterType<TButton, TView>(streamtype::kButton, "TButton", nullptr, nullptr)));
  struct TOtherView : TView {
    using TView::TView;
  };
  EXPECT_FALSE(
      (RegisterType<TOtherView, TView>(streamtype::kButton, "TOtherView", nullptr, nullptr)));
  EXPECT_FALSE((RegisterType<TOtherView, TView>(kNullStreamType, "TOtherView", nullptr, nullptr)));
}

TEST_F(StreamObjects, GroupWithWindowsRoundTripsInEitherOrder) {
  for (bool iconFirst : {false, true}) {
    TGroup* desk = MakeDesk(iconFirst);
    TMemoryStream m;
    Put<TView>(m, desk);
    ASSERT_TRUE(m.Ok());
    m.Seek(0);
    TView* back = Get<TView>(m);
    ASSERT_TRUE(m.Ok()) << static_cast<int>(m.Status());
    // Reading has used up exactly the bytes written; a field stored but not loaded, or the
    // reverse, would show here.
    EXPECT_EQ(m.GetPos(), m.GetSize());
    ExpectSameTree(desk, back);

    auto* g = dynamic_cast<TGroup*>(back);
    ASSERT_NE(g, nullptr);
    TWindow* w = FindWindow(g, "TEXT.PAS");
    TWindow* icon = FindWindow(g, "TEXT");
    ASSERT_NE(w, nullptr);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(w->icon, icon);
    EXPECT_EQ(icon->icon, w);
    EXPECT_EQ(w->number, 3);
    EXPECT_EQ(w->zoomRect, TRect(0, 0, 80, 23));
    // The frame reference points at the window's own frame sub-view.
    ASSERT_NE(w->frame, nullptr);
    EXPECT_EQ(w->frame->owner, w);
    EXPECT_EQ(typeid(*w->frame), typeid(TFrame));
    int bars = 0;
    for (TView* v : w->SubViews())
      if (auto* bar = dynamic_cast<TScrollBar*>(v)) {
        ++bars;
        EXPECT_EQ(bar->owner, w);
      }
    EXPECT_EQ(bars, 2);
    delete back;
    delete desk;
  }
}

TEST_F(StreamObjects, DialogControlsKeepTheirLinksAndValues) {
  auto* d = new TDialog(TRect(0, 0, 50, 18), "Optionen");
  auto* line = new TInputLine(TRect(3, 2, 20, 3), 20, new TRangeValidator(2, 99));
  d->Insert(line);
  auto* label = new TLabel(TRect(2, 1, 20, 2), "~N~ame", line);
  d->Insert(label);
  auto* boxes = new TCheckBoxes(TRect(2, 4, 30, 6), {"~E~ins", "~Z~wei"});
  boxes->value = 2;
  // SetButtonState takes a bit mask and ButtonState an index: mask 1 is box 0, which is disabled
  // here. In the same way value 2 is bit 1, the second box.
  boxes->SetButtonState(1, false);
  d->Insert(boxes);
  auto* bar = new TScrollBar(TRect(30, 7, 31, 12));
  d->Insert(bar);
  auto* list = new TSortedListBox(TRect(2, 7, 30, 12), 1, bar);
  d->Insert(list);
  list->NewList({"beta", "Alpha", "gamma"});
  d->Insert(new TButton(TRect(35, 14, 45, 16), "O~K~", cmOK, bfDefault));
  line->SetText("42");

  TMemoryStream m;
  Put<TView>(m, d);
  ASSERT_TRUE(m.Ok());
  m.Seek(0);
  auto* back = dynamic_cast<TDialog*>(Get<TView>(m));
  ASSERT_NE(back, nullptr) << static_cast<int>(m.Status());
  ExpectSameTree(d, back);
  std::vector<TView*> c = back->Controls();
  // Controls() is insertion order: frame, line, label, boxes, bar, list, button.
  auto* line2 = dynamic_cast<TInputLine*>(c[1]);
  auto* label2 = dynamic_cast<TLabel*>(c[2]);
  auto* boxes2 = dynamic_cast<TCheckBoxes*>(c[3]);
  auto* list2 = dynamic_cast<TSortedListBox*>(c[5]);
  ASSERT_TRUE(line2 && label2 && boxes2 && list2);
  EXPECT_EQ(line2->Text(), "42");
  ASSERT_NE(line2->validator, nullptr);
  // 100 lies just above the range 2 to 99, so this shows that the limits came through with the
  // validator.
  EXPECT_FALSE(line2->validator->IsValid("100"));
  EXPECT_EQ(label2->link, line2);
  EXPECT_EQ(boxes2->value, 2u);
  EXPECT_FALSE(boxes2->ButtonState(0));
  EXPECT_EQ(list2->vScrollBar, c[4]);
  EXPECT_EQ(list2->List(), (std::vector<std::string>{"Alpha", "beta", "gamma"}));
  delete back;
  delete d;
}

TEST_F(StreamObjects, UnknownTypeIsAGetError) {
  TMemoryStream m;
  m.WriteU16(4711);
  m.Seek(0);
  EXPECT_EQ(Get<TView>(m), nullptr);
  EXPECT_EQ(m.Status(), TStreamStatus::stGetError);
}

TEST_F(StreamObjects, TypeOfAnotherFamilyIsRefused) {
  TMemoryStream m;
  TRangeValidator v(1, 2);
  Put<TValidator>(m, &v);
  m.Seek(0);
  // TRangeValidator is a registered type, but one of the TValidator family. The family has to be
  // checked before the pointer is handed out, as using a validator as a view would be undefined
  // behaviour.
  EXPECT_EQ(Get<TView>(m), nullptr);
  EXPECT_EQ(m.Status(), TStreamStatus::stFormatError);
}

TEST_F(StreamObjects, EveryTruncationFailsCleanly) {
  TGroup* desk = MakeDesk(true);
  TMemoryStream full;
  Put<TView>(full, desk);
  delete desk;
  const std::vector<uint8_t>& bytes = full.Data();
  // Begins with an empty stream and stops one byte short of the full one, so each length must
  // fail. A partly read tree must not be handed out; null is expected, and deleting null does
  // nothing.
  for (size_t len = 0; len < bytes.size(); ++len) {
    TMemoryStream m(bytes.data(), len);
    TView* v = Get<TView>(m);
    EXPECT_EQ(v, nullptr) << len;
    EXPECT_FALSE(m.Ok()) << len;
    delete v;
  }
}

TEST_F(StreamObjects, AbsurdCountsAndIndicesAreFormatErrors) {
  TGroup g(TRect(0, 0, 10, 10));
  TMemoryStream base;
  StoreViewForm(base, g);
  struct Case {
    std::vector<uint8_t> tail;
    const char* what;
  };
  // The tail holds the sub-view count, then the sub-views, then the index of the current one, each
  // number low byte first. In the third case the count is 1 and the sub-view is type 0, a null
  // that is valid on its own but not inside a group.
  const Case cases[] = {
      {{0xFF, 0xFF}, "sub-view count 65535"},
      {{0x00, 0x00, 0x05, 0x00}, "current index 5 of 0 sub-views"},
      {{0x01, 0x00, 0x00, 0x00}, "nil sub-view"},
  };
  for (const Case& c : cases) {
    TMemoryStream m;
    m.WriteU16(streamtype::kGroup);
    m.Write(base.Data().data(), base.Data().size());
    m.Write(c.tail.data(), c.tail.size());
    m.Seek(0);
    TView* v = Get<TView>(m);
    EXPECT_EQ(v, nullptr) << c.what;
    EXPECT_EQ(m.Status(), TStreamStatus::stFormatError) << c.what;
    delete v;
  }
}

TEST_F(StreamObjects, DeepNestingIsRefused) {
  TMemoryStream m;
  TView plain(TRect(0, 0, 1, 1));
  TMemoryStream form;
  StoreViewForm(form, plain);
  // Each round writes a group that announces one sub-view, and the next round's group is that
  // sub-view. The nesting goes 10 levels past kMaxStreamDepth.
  for (int i = 0; i < kMaxStreamDepth + 10; ++i) {
    m.WriteU16(streamtype::kGroup);
    m.Write(form.Data().data(), form.Data().size());
    m.WriteU16(1);
  }
  m.Seek(0);
  EXPECT_EQ(Get<TView>(m), nullptr);
  EXPECT_FALSE(m.Ok());
}

TEST_F(StreamObjects, ByteFlipsNeverCrash) {
  TGroup* desk = MakeDesk(false);
  TMemoryStream full;
  Put<TView>(full, desk);
  delete desk;
  std::vector<uint8_t> bytes = full.Data();
  for (size_t pos = 0; pos < bytes.size(); ++pos) {
    for (uint8_t x : {0x01, 0x80, 0xFF}) {
      std::vector<uint8_t> copy = bytes;
      copy[pos] ^= x;
      TMemoryStream m(copy.data(), copy.size());
      TView* v = Get<TView>(m);
      // A flipped byte may still leave a readable stream, so success is not ruled out. What must
      // hold is that a tree comes back exactly when the status is Ok.
      EXPECT_EQ(v != nullptr, m.Ok());
      delete v;
    }
  }
}

}  // namespace
}  // namespace quill

#include "textui/menu_bar.h"
#include "textui/status_line.h"

namespace quill {
namespace {

TEST_F(StreamObjects, MenuBarWithSubMenusAndStatusLineRoundTrip) {
  auto menu = NewMenu(NewSubMenu("~D~atei", 6,
                                 NewMenu(NewItem("\x99~f~fnen...", 1203, kbF3, 7, "F3"), NewLine(),
                                         NewItem("~B~eenden", 1208, kbAltX, 16, "Alt-X"))),
                      NewItem("~?~", 1261, 0, 2));
  // deflt points at an item of the same menu, so loading has to aim it at the matching item in the
  // new menu.
  menu->deflt = menu->At(1);
  TMenuBar bar(TRect(0, 0, 80, 1), std::move(menu));
  TStatusLine line(
      TRect(0, 24, 80, 25),
      {{0, 149, {{"~F1~ Hilfe", kbF1, cmHelp}, {"", kbAltF1, 1250}}}, {150, 0xFFFF, {}}});

  TMemoryStream m;
  Put<TView>(m, &bar);
  Put<TView>(m, &line);
  ASSERT_TRUE(m.Ok());
  m.Seek(0);
  std::unique_ptr<TView> barBack(Get<TView>(m));
  std::unique_ptr<TView> lineBack(Get<TView>(m));
  ASSERT_TRUE(m.Ok());
  auto* b = dynamic_cast<TMenuBar*>(barBack.get());
  auto* l = dynamic_cast<TStatusLine*>(lineBack.get());
  ASSERT_TRUE(b && l);
  ASSERT_NE(b->menu, nullptr);
  ASSERT_EQ(b->menu->Count(), 2);
  EXPECT_EQ(b->menu->deflt, b->menu->At(1));
  const TMenuItem* file = b->menu->At(0);
  ASSERT_TRUE(file->IsSubMenu());
  ASSERT_EQ(file->subMenu->Count(), 3);
  EXPECT_EQ(file->subMenu->At(0)->name, "\x99~f~fnen...");
  EXPECT_EQ(file->subMenu->At(0)->keyCode, kbF3);
  EXPECT_EQ(file->subMenu->At(0)->param, "F3");
  EXPECT_TRUE(file->subMenu->At(1)->IsSeparator());
  EXPECT_EQ(file->subMenu->At(2)->helpCtx, 16);
  ASSERT_EQ(l->defs.size(), 2u);
  EXPECT_EQ(l->defs[0].max, 149);
  ASSERT_EQ(l->defs[0].items.size(), 2u);
  EXPECT_EQ(l->defs[0].items[1].command, 1250);
}

TEST_F(StreamObjects, MenuNestedTooDeepIsRefused) {
  TMemoryStream m;
  m.WriteU16(streamtype::kMenuBar);
  TView v(TRect(0, 0, 80, 1));
  StoreViewForm(m, v);
  m.WriteU8(1);
  // Each round writes a menu of one item whose last byte says that a submenu follows, which the
  // next round supplies, 20 levels deep in all.
  for (int depth = 0; depth < 20; ++depth) {
    m.WriteU16(1);
    m.WriteString("x");
    m.WriteU16(0);
    m.WriteU8(0);
    m.WriteU16(0);
    m.WriteU16(0);
    m.WriteString("");
    m.WriteU8(1);
  }
  m.Seek(0);
  EXPECT_EQ(Get<TView>(m), nullptr);
  EXPECT_EQ(m.Status(), TStreamStatus::stFormatError);
}

}  // namespace
}  // namespace quill

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "textui/desktop.h"
#include "textui/stream_file.h"

namespace quill {
namespace {

// The literal is split after the escape because the next letter, c, is a hex digit and would
// become part of it.
const char kHeader[] =
    "Quillora Editor 2.4 Oberfl\x84"
    "chendatei";

TEST_F(StreamObjects, DeskTopWithHeaderThroughABufferedFile) {
  // The header is global: it goes into the stream with the desktop and is compared on reading, so
  // both sides need the same text set beforehand. The test resets it at the end for the tests that
  // follow.
  SetDeskTopStreamHeader(kHeader);
  std::string name = (std::filesystem::temp_directory_path() /
                      ("quill_desk_" + std::to_string(::getpid()) + ".dsk"))
                         .string();
  {
    TDeskTop desk(TRect(0, 1, 80, 24));
    auto* w = new TWindow(TRect(2, 2, 30, 10), "A.TXT", 1);
    desk.Insert(w);
    TBufStream out(name, TFileMode::Create, 1024);
    Put<TView>(out, &desk);
    out.WriteU16(0x1234);  // what the program writes after the desktop
    out.Close();
    ASSERT_TRUE(out.Ok());
  }
  {
    TBufStream in(name, TFileMode::OpenWrite, 1024);
    std::unique_ptr<TView> back(Get<TView>(in));
    ASSERT_TRUE(in.Ok()) << static_cast<int>(in.Status());
    auto* desk = dynamic_cast<TDeskTop*>(back.get());
    ASSERT_NE(desk, nullptr);
    ASSERT_NE(desk->background, nullptr);
    EXPECT_EQ(desk->background->owner, desk);
    EXPECT_NE(FindWindow(desk, "A.TXT"), nullptr);
    // Right only if reading the desktop stopped at its own last byte.
    EXPECT_EQ(in.ReadU16(), 0x1234);
  }
  // A header that differs in one character is refused.
  SetDeskTopStreamHeader(
      "Quillora Editor 2.3 Oberfl\x84"
      "chendatei");
  {
    TBufStream in(name, TFileMode::OpenRead, 1024);
    EXPECT_EQ(Get<TView>(in), nullptr);
    EXPECT_EQ(in.Status(), TStreamStatus::stFormatError);
  }
  SetDeskTopStreamHeader("");
  std::remove(name.c_str());
}

// The closed-window store: a window and its icon written one by one with the desktop as
// owner, read back and linked through a load scope.
// The program's own desktop class takes the platform desktop's number over.
class TOwnDeskTop : public TDeskTop {
 public:
  using TDeskTop::TDeskTop;
  // Load and Store pass only the marker byte; bounds and sub-views do not travel, and a default
  // rectangle stands in for the bounds. The caller of Get owns the result.
  static TOwnDeskTop* Load(TStream& s) {
    auto* d = new TOwnDeskTop(TRect());
    d->marker = s.ReadU8();
    return d;
  }
  static void Store(TStream& s, const TOwnDeskTop& d) { s.WriteU8(d.marker); }
  uint8_t marker = 0;
};

TEST_F(StreamObjects, ProgramClassTakesOverANumber) {
  // A copy, because the override below replaces the entry under this number; the record is needed
  // to restore it at the end.
  TStreamRec platform = *FindStreamType(streamtype::kDeskTop);
  ASSERT_TRUE((OverrideType<TOwnDeskTop, TView>(streamtype::kDeskTop, "TOwnDeskTop",
                                                TOwnDeskTop::Load, TOwnDeskTop::Store)));
  TOwnDeskTop own(TRect(0, 1, 80, 24));
  own.marker = 42;
  TMemoryStream m;
  Put<TView>(m, &own);
  m.Seek(0);
  EXPECT_EQ(m.ReadU16(), streamtype::kDeskTop);
  m.Seek(0);
  std::unique_ptr<TView> back(Get<TView>(m));
  auto* d = dynamic_cast<TOwnDeskTop*>(back.get());
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->marker, 42);
  // The plain desktop class no longer has a number; registering the platform types again
  // leaves the program's class in place.
  RegisterTextUiStreamTypes();
  EXPECT_EQ(FindStreamType(streamtype::kDeskTop)->name, "TOwnDeskTop");
  TDeskTop plain(TRect(0, 1, 80, 24));
  TMemoryStream m2;
  Put<TView>(m2, &plain);
  EXPECT_EQ(m2.Status(), TStreamStatus::stPutError);
  // Back to the platform class for the other tests.
  ASSERT_TRUE(RegisterStreamRec(platform, true));
  EXPECT_EQ(FindStreamType(streamtype::kDeskTop)->name, "TDeskTop");
}

TEST_F(StreamObjects, WindowAndIconOutsideAGroup) {
  TGroup* desk = MakeDesk(true);
  TWindow* w = FindWindow(desk, "TEXT.PAS");
  TMemoryStream m;
  {
    // The two windows are written without their group, so the scope tells Put in whose order the
    // peer indices count. It ends before reading starts.
    TPeerStoreScope scope(desk);
    Put<TView>(m, w);
    Put<TView>(m, w->icon);
  }
  ASSERT_TRUE(m.Ok());
  m.Seek(0);
  TView* w2 = nullptr;
  TView* icon2 = nullptr;
  {
    // Links found while reading are kept in the scope as indices until Resolve gets the list of
    // views they refer to. Resolve therefore has to run inside the block and after both reads.
    TPeerLoadScope scope;
    w2 = Get<TView>(m);
    icon2 = Get<TView>(m);
    ASSERT_TRUE(w2 && icon2);
    // Indices refer to the desktop's order: the icon is in front (1), the window behind (2).
    EXPECT_TRUE(scope.Resolve(m, {icon2, w2}));
  }
  EXPECT_EQ(dynamic_cast<TWindow*>(w2)->icon, icon2);
  EXPECT_EQ(dynamic_cast<TWindow*>(icon2)->icon, w2);
  delete w2;
  delete icon2;
  delete desk;
}

}  // namespace
}  // namespace quill

namespace quill {
namespace {

// An own non-view type through TStreamable.
class TPickRecord : public TStreamable {
 public:
  // Reads the fields in the order Store writes them, name first, and returns a new object that the
  // caller must delete.
  static TPickRecord* Load(TStream& s) {
    auto* p = new TPickRecord;
    p->name = s.ReadString();
    p->line = s.ReadU16();
    return p;
  }
  void Store(TStream& s) const override {
    s.WriteString(name);
    s.WriteU16(line);
  }
  std::string name;
  uint16_t line = 0;
};

TEST_F(StreamObjects, StreamableTypesHaveTheirOwnFamily) {
  ASSERT_TRUE(RegisterStreamable<TPickRecord>(1017, "TPickRecord"));
  TPickRecord rec;
  rec.name = "MAIN.PAS";
  rec.line = 77;
  TMemoryStream m;
  Put<TStreamable>(m, &rec);
  // Written twice so that the second copy can be asked for as a view after the first was read
  // correctly.
  Put<TStreamable>(m, &rec);
  m.Seek(0);
  std::unique_ptr<TStreamable> back(Get<TStreamable>(m));
  auto* p = dynamic_cast<TPickRecord*>(back.get());
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->name, "MAIN.PAS");
  EXPECT_EQ(p->line, 77);
  // The same object asked for as a view is refused.
  EXPECT_EQ(Get<TView>(m), nullptr);
  EXPECT_EQ(m.Status(), TStreamStatus::stFormatError);
}

TEST_F(StreamObjects, MultiCheckBoxesRoundTrip) {
  TMultiCheckBoxes boxes(TRect(0, 0, 30, 2), {"~A~", "~B~"}, 3, cfTwoBits, " +-");
  // Two presses take the second box from state 0 over 1 to 2. State 2 needs the upper of the box's
  // two bits, so a field only one bit wide would fail here.
  boxes.Press(1);
  boxes.Press(1);
  TMemoryStream m;
  Put<TView>(m, &boxes);
  m.Seek(0);
  std::unique_ptr<TView> back(Get<TView>(m));
  auto* b = dynamic_cast<TMultiCheckBoxes*>(back.get());
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->MultiMark(1), 2);
  EXPECT_EQ(b->states, " +-");
  EXPECT_EQ(b->selRange, 3);
}

}  // namespace
}  // namespace quill

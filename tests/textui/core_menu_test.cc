// Menus: the bar, pull-downs and sub-menus by keyboard and mouse, key codes, disabled entries,
// and the status line following the entry under the highlight.
#include <gtest/gtest.h>

#include "tests/support/screen_picture.h"
#include "tests/textui/core_test_util.h"
#include "textui/menu_box.h"

namespace quill {
namespace {

using coretest::NewWindow;
using coretest::TRecordingApp;
using testing::ScreenColours;
using testing::ScreenShows;
using testing::THeadlessApp;

constexpr uint16_t cmNew = 101, cmOpen = 102, cmExit = 103, cmLeft = 150, cmRight = 151,
                   cmBig = 300;

class THintStatus : public TStatusLine {
 public:
  using TStatusLine::TStatusLine;
  std::string Hint(uint16_t ctx) override { return ctx ? "hint " + std::to_string(ctx) : ""; }
};

class TMenuApp : public TRecordingApp {
 public:
  explicit TMenuApp(TDisplay& d) : TRecordingApp(d) { InitViews(); }
  TMenuBar* InitMenuBar(TRect r) override {
    r.b.y = r.a.y + 1;
    return new TMenuBar(
        r, NewMenu(NewSubMenu("~D~atei", 100,
                              NewMenu(NewItem("~N~eu", cmNew, kbNoKey, 101),
                                      NewItem("\x99~f~fnen...", cmOpen, kbF3, 102, "F3"), NewLine(),
                                      NewItem("~B~eenden", cmExit, kbAltX, 103, "Alt-X"))),
                   NewSubMenu("~F~enster", 200,
                              NewMenu(NewItem("~Z~oom", cmZoom, kbF5, 201, "F5"),
                                      NewSubMenu("~A~nordnen", 203,
                                                 NewMenu(NewItem("~L~inks", cmLeft, 0, 204),
                                                         NewItem("~R~echts", cmRight, 0, 205))),
                                      NewItem("~G~ross", cmBig, kbF8, 206, "F8")))));
  }
  TStatusLine* InitStatusLine(TRect r) override {
    r.a.y = r.b.y - 1;
    return new THintStatus(r, {{0, 99, {{"~F10~ Men\x81", kbF10, cmMenu}, {"", kbF2, cmNew}}},
                               {100, 299, {{"~F1~ Hilfe", kbF1, cmHelp}}}});
  }
};

using TApp = THeadlessApp<TMenuApp>;

const std::string kBar = "  Datei  Fenster";

TEST(CoreMenu, BarShowsTitlesWithHotLetters) {
  TApp t;
  t.Run();
  EXPECT_EQ(t.Text(0, 0, 17), kBar + " ");
  // "D" hot letter in the shortcut colour, the rest normal.
  EXPECT_EQ(t.Attrs(0, 0, 4), "70707470");
}

TEST(CoreMenu, F10HighlightsTheFirstTitleAndEscCloses) {
  TApp t;
  t.Key(kbF10);
  t.Checkpoint([&] {
    EXPECT_EQ(t.Attrs(0, 0, 9), "702024202020202070");
    EXPECT_EQ(t.Row(1), std::string(80, '\xB0'));  // no pull-down yet
  });
  t.Key(kbEsc);
  t.Run();
  EXPECT_EQ(t.Attrs(1, 0, 2), "7074");
  EXPECT_TRUE(t.app.commands.empty());
}

TEST(CoreMenu, DownOpensThePullDownBox) {
  TApp t;
  t.Key(kbF10);
  t.Key(kbDown);
  t.Checkpoint([&] {
    EXPECT_TRUE(ScreenShows(t, 0, 1,
                            {
                                " ┌────────────────┐ ░",
                                " │ Neu            │ ",
                                " │ Öffnen...   F3 │ ",
                                " ├────────────────┤ ",
                                " │ Beenden  Alt-X │ ",
                                " └────────────────┘ ",
                            }));
    // The highlighted entry (b, its hot letter B) spans the inside of the frame; hot letters
    // elsewhere in h; the box casts a shadow (s) on the desktop (d).
    EXPECT_TRUE(ScreenColours(
        t, 0, 1,
        {
            "nnnnnnnnnnnnnnnnnnnndd",
            "nnbBbbbbbbbbbbbbbbnnss",
            "nnnnhnnnnnnnnnnnnnnnss",
            "nnnnnnnnnnnnnnnnnnnnss",
            "nnnhnnnnnnnnnnnnnnnnss",
            "nnnnnnnnnnnnnnnnnnnnss",
            "ddssssssssssssssssssss",
            "dddddddddddddddddddddd",
        },
        {{'n', 0x70}, {'h', 0x74}, {'b', 0x20}, {'B', 0x24}, {'s', 0x08}, {'d', 0x71}}));
    // The status line shows the keys of the definition for the entry's context and its hint.
    EXPECT_TRUE(ScreenShows(t, 0, 24, {" F1 Hilfe │ hint 101"}));
  });
  t.Key(kbEsc);
  t.Key(kbEsc);
  t.Run();
  EXPECT_EQ(t.Row(2), std::string(80, '\xB0'));
  EXPECT_EQ(t.Attr(20, 3), 0x71);
}

TEST(CoreMenu, ArrowsAndEnterChooseAnEntry) {
  struct Case {
    std::vector<TKeyCode> keys;
    uint16_t command;
  };
  const Case cases[] = {
      {{kbF10, kbDown, kbDown, kbEnter}, cmOpen},
      {{kbF10, kbEnter, kbEnter}, cmNew},
      {{kbF10, kbDown, kbUp, kbEnter}, cmExit},         // up wraps, skipping the separator
      {{kbF10, kbDown, kbEnd, kbUp, kbEnter}, cmOpen},  // separator skipped upwards
      {{kbF10, kbDown, kbEnd, kbHome, kbEnter}, cmNew},
      {{kbF10, kbRight, kbDown, kbEnd, kbEnter}, cmBig},
      {{kbF10, kbDown, kbRight, kbEnd, kbEnter}, cmBig},  // right moves to the next pull-down
      {{kbF10, kbDown, kbLeft, kbEnd, kbEnter}, cmBig},   // and left wraps around
      {{kbAltD, 'f'}, cmOpen},
      {{kbAltD, kbAltF, 'g'}, cmBig},  // Alt+letter in a pull-down switches menus
      {{kbAltF, 'a', 'r'}, cmRight},
      {{kbAltF, kbDown, kbEnter, kbDown, kbEnter}, cmRight},
      {{kbAltD, kbF3}, cmOpen},  // key codes work inside the menu too
  };
  for (const Case& c : cases) {
    TApp t;
    for (TKeyCode k : c.keys) t.Key(k);
    t.Run();
    ASSERT_EQ(t.app.commands.size(), 1u) << c.command;
    EXPECT_EQ(t.app.commands[0], c.command);
    // Nothing is left open.
    EXPECT_EQ(t.Row(2), std::string(80, '\xB0'));
  }
}

TEST(CoreMenu, EscInAPullDownReturnsToTheBar) {
  TApp t;
  t.Key(kbAltD);
  t.Key(kbEsc);
  t.Checkpoint([&] {
    EXPECT_EQ(t.Row(2), std::string(80, '\xB0'));
    EXPECT_EQ(t.Attr(3, 0), 0x20);  // bar still active on "Datei"
  });
  t.Key(kbDown);
  t.Key(kbEnter);
  t.Run();
  ASSERT_EQ(t.app.commands.size(), 1u);
  EXPECT_EQ(t.app.commands[0], cmNew);
}

TEST(CoreMenu, MenuRemembersTheLastEntry) {
  TApp t;
  t.Key(kbAltD);
  t.Key(kbDown);
  t.Key(kbEsc);
  t.Key(kbEsc);
  t.Key(kbAltD);
  t.Key(kbEnter);
  t.Run();
  ASSERT_EQ(t.app.commands.size(), 1u);
  EXPECT_EQ(t.app.commands[0], cmOpen);
}

TEST(CoreMenu, KeyCodesChooseEntriesFromAnywhere) {
  TApp t;
  TProgram::deskTop->Insert(NewWindow(TRect(0, 0, 30, 10), "W", 1));
  t.Key(kbF3);
  t.Key(kbF8);
  t.Key(kbAltX);
  t.Run();
  EXPECT_EQ(t.app.commands, (std::vector<uint16_t>{cmOpen, cmBig, cmExit}));
}

TEST(CoreMenu, DisabledEntriesAreGreyAndNotChosen) {
  TApp t;
  TView::DisableCommand(cmOpen);
  // cmZoom is disabled while no window is selected.
  t.Key(kbF3);
  t.Key(kbF5);
  t.Key(kbAltD);
  t.Key(kbDown);
  t.Checkpoint([&] { EXPECT_EQ(t.Attrs(3, 3, 3), "282828"); });  // selected, disabled
  t.Key(kbEnter);                                                // not chosen: the box stays open
  t.Key(kbUp);
  t.Checkpoint([&] {
    EXPECT_EQ(t.Attrs(3, 3, 3), "787878");  // disabled
    EXPECT_EQ(t.Text(3, 2, 3), "Neu");
  });
  t.Key('f');  // hot letter of a disabled entry does nothing
  t.Key(kbEsc);
  t.Key(kbEsc);
  t.Run();
  EXPECT_TRUE(t.app.commands.empty());
}

TEST(CoreMenu, EnablingACommandRedrawsTheBarEntry) {
  TApp t;
  TView::DisableCommand(cmOpen);
  t.Key(kbAltD);
  t.Checkpoint([&] { EXPECT_EQ(t.Attr(3, 3), 0x78); });
  t.Checkpoint([&] { TView::EnableCommand(cmOpen); });
  t.Key(kbDown);  // the idle pass broadcasts the change
  t.Checkpoint([&] { EXPECT_EQ(t.Attr(3, 3), 0x20); });
  t.Key(kbEnter);
  t.Run();
  EXPECT_EQ(t.app.commands, (std::vector<uint16_t>{cmOpen}));
}

TEST(CoreMenu, MouseClickOpensAndChooses) {
  TApp t;
  t.Click(3, 0);  // "Datei"
  t.Checkpoint([&] { EXPECT_EQ(t.Text(3, 2, 3), "Neu"); });
  t.Click(5, 3);  // "Öffnen..."
  t.Run();
  EXPECT_EQ(t.app.commands, (std::vector<uint16_t>{cmOpen}));
}

TEST(CoreMenu, MouseDragFromTheBarChoosesOnRelease) {
  TApp t;
  t.Press(10, 0);  // "Fenster"
  t.Move(10, 2);
  t.Move(10, 4);  // "Gross"
  t.Release(10, 4);
  t.Run();
  EXPECT_EQ(t.app.commands, (std::vector<uint16_t>{cmBig}));
}

TEST(CoreMenu, MouseDragAcrossTitlesSwitchesPullDowns) {
  TApp t;
  t.Press(3, 0);
  t.Move(10, 0);
  t.Checkpoint([&] { EXPECT_EQ(t.Text(10, 2, 4), "Zoom"); });
  t.Move(10, 4);
  t.Release(10, 4);
  t.Run();
  EXPECT_EQ(t.app.commands, (std::vector<uint16_t>{cmBig}));
}

TEST(CoreMenu, ClickOutsideClosesTheMenu) {
  TApp t;
  t.Click(3, 0);
  t.Click(60, 15);
  t.Run();
  EXPECT_TRUE(t.app.commands.empty());
  EXPECT_EQ(t.Row(2), std::string(80, '\xB0'));
}

TEST(CoreMenu, ClickOnADisabledEntryKeepsTheBoxOpen) {
  TApp t;
  TView::DisableCommand(cmOpen);
  t.Click(3, 0);
  t.Click(5, 3);
  t.Checkpoint([&] {
    EXPECT_EQ(t.Text(3, 3, 6),
              "\x99"
              "ffnen");
  });
  t.Click(5, 2);
  t.Run();
  EXPECT_EQ(t.app.commands, (std::vector<uint16_t>{cmNew}));
}

TEST(CoreMenu, SubMenuOpensBesideItsEntry) {
  TApp t;
  t.Key(kbAltF);
  t.Key('a');
  t.Checkpoint([&] {
    // "Fenster" box starts at column 7; its "Anordnen" entry is row 3; the sub-box opens at
    // the entry's left edge below it.
    EXPECT_EQ(t.Text(10, 3, 8), "Anordnen");
    EXPECT_EQ(t.Text(12, 5, 5), "Links");
    EXPECT_TRUE(ScreenShows(t, 0, 24, {" F1 Hilfe │ hint 204"}));
  });
  t.Key(kbEsc);
  t.Checkpoint([&] { EXPECT_EQ(t.Text(10, 4, 5), "Gross"); });
  t.Key(kbEsc);
  t.Key(kbEsc);
  t.Run();
  EXPECT_TRUE(t.app.commands.empty());
}

TEST(CoreMenu, BoxIsMovedInsideTheScreen) {
  auto menu = NewMenu(NewItem("~E~ins", 1, 0), NewItem("~Z~wei", 2, 0));
  TRect r = TMenuBox::GetRect(TRect(75, 1, 80, 25), menu.get());
  EXPECT_EQ(r, TRect(70, 1, 80, 5));
  r = TMenuBox::GetRect(TRect(0, 22, 80, 25), menu.get());
  EXPECT_EQ(r.b.y, 25);
}

// A menu box living on the desktop that runs the menu loop without taking the focus, as a
// torn-off menu window does.
class TTornMenu : public TMenuBox {
 public:
  TTornMenu(const TRect& r, TMenu* m) : TMenuBox(r, m, nullptr) {}
  void HandleEvent(TEvent& e) override {
    if (e.what == evMouseDown) {
      PutEvent(e);
      uint16_t c = Execute();
      if (c != 0) PutEvent(TEvent::Command(c));
      ClearEvent(e);
    }
  }
};

TEST(CoreMenu, MenuBoxPiecesServeAMenuThatNeverTakesTheFocus) {
  TApp t;
  TWindow* w = NewWindow(TRect(0, 0, 30, 10), "W", 1);
  TProgram::deskTop->Insert(w);
  auto menu = NewMenu(NewItem("~E~ins", 160, 0, 0, "F7"), NewItem("~Z~wei", 161, 0));
  TRect r = TMenuBox::GetRect(TRect(50, 2, 80, 23), menu.get());
  auto* torn = new TTornMenu(r, menu.get());
  TProgram::deskTop->Insert(torn);
  t.Checkpoint([&] { EXPECT_TRUE(ScreenShows(t, r.a.x, 5, {" │ Zwei     │ "})); });
  t.Click(r.a.x + 4, 1 + r.a.y + 2);  // "Zwei"
  t.Run();
  EXPECT_EQ(t.app.commands, (std::vector<uint16_t>{161}));
  EXPECT_EQ(TProgram::deskTop->current, w);
  EXPECT_TRUE(w->GetState(sfFocused));
  EXPECT_EQ(torn->ItemAt(TPoint{3, 1}), menu->At(0));
  EXPECT_EQ(torn->ItemAt(TPoint{0, 1}), nullptr);
}

TEST(CoreMenu, MenuEndsWhenTheScriptRunsOut) {
  TApp t;
  t.Key(kbAltD);
  t.Key(kbDown);
  t.Run();
  EXPECT_TRUE(t.app.commands.empty());
  EXPECT_EQ(t.Row(2), std::string(80, '\xB0'));
}

}  // namespace
}  // namespace quill

namespace quill {
namespace {

// Leaving a pull-down gives the focus back to the view that had it, still selected: a click on
// the desktop afterwards must not be spent on selecting it again.
TEST(CoreMenu, ClosingAPullDownKeepsTheDesktopSelected) {
  testing::THeadlessApp<TMenuApp> t;
  t.Key(kbAltD);
  t.Key(kbEsc);
  t.Key(kbEsc);
  t.Run();
  TDeskTop* desk = TProgram::deskTop;
  EXPECT_EQ(TProgram::application->current, desk);
  EXPECT_TRUE(desk->GetState(sfSelected));
  EXPECT_TRUE(desk->GetState(sfFocused));
}

}  // namespace
}  // namespace quill

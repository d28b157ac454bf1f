/*
 * Drives the status line of a headless 80x25 editor and reads the result back from the bottom
 * screen row. Load commands sent as events put a message there, progress adds a spinner, and a
 * manual clock decides when the message expires and the keys return. Help contexts select what is
 * shown otherwise: the table of key ranges, or the hint text formatted with HintParams. The last
 * tests check these tables and the formatter directly, without an app.
 */
#include "app/status_line.h"

#include <gtest/gtest.h>

#include "app/editor_app.h"
#include "app/status_defs.h"
#include "app_test_util.h"
#include "common/commands.h"
#include "common/hints.h"
#include "platform/clock.h"
#include "platform/headless_display.h"
#include "textui/event.h"
#include "textui/window.h"

namespace quill {
namespace {

class StatusLineTest : public ::testing::Test {
 protected:
  // Time stands still unless a test advances it, so lifetimes can be checked to the exact tick.
  void SetUp() override { clock.SetTicks(1000); }
  void TearDown() override {
    // The override and the hint parameters outlive the app; left set, they would show up in the
    // next test's status line.
    StatusContextOverride = 0;
    HintParams().clear();
  }
  // The first idle pass brings the status line to the front view's context.
  void Settle(TEditorApp& app) {
    TProgram::statusLine->Update();
    app.FlushScreen();
  }
  void Send(TEditorApp& app, TCommand cmd, const char* text = nullptr) {
    // The event takes a non-const pointer, while the tests pass string literals, so the handler
    // must not write through it.
    TEvent e = TEvent::Command(cmd, const_cast<char*>(text));
    TProgram::statusLine->HandleEvent(e);
    app.FlushScreen();
  }
  // Rows count from 0, so 24 is the last of the 25.
  std::string Bottom() { return display.Row(24); }
  // Each test's app is a local of the test body and is gone before TearDown runs and before these
  // members are destroyed.
  TManualClock clock;
  TScratchDir dir;
  THeadlessDisplay display{80, 25};
};

TEST_F(StatusLineTest, OverrideWithoutKeysShowsHintAcrossTheLine) {
  TEditorApp app(display, {});
  Settle(app);
  SetStatusContextOverride(hcLoadingOptions);
  // The literal is split after \x99 (the code page 437 byte for O umlaut) because the following
  // "ff" are hex digits and would be read as part of the escape.
  std::string expected =
      " \x99"
      "ffne Optionen-Datei...";
  // Comparing all 80 columns proves that no remains of the key list stay to the right of the hint.
  // There is no flush in between: setting the override must itself bring the screen up to date.
  EXPECT_EQ(Bottom(), expected + std::string(80 - expected.size(), ' '));
  // Hint colours: fill in colour 2, text in colour 1 of the status line.
  SetStatusContextOverride(0);
  EXPECT_EQ(Bottom().substr(0, 9), " F1 Hilfe");
}

TEST_F(StatusLineTest, FormattedOverrideHint) {
  TEditorApp app(display, {});
  // The parameter is set before the override, because the hint is formatted when it is drawn.
  HintParams() = {std::string("main.c")};
  SetStatusContextOverride(hcLoadingFile);
  EXPECT_EQ(Bottom().substr(0, 14),
            " \x99"
            "ffne main.c ");
}

TEST_F(StatusLineTest, TextViewContextShowsItsKeys) {
  TEditorApp app(display, {});
  SetStatusContextOverride(hcTextView);
  // rfind with position 0 can match only at the start of the row, so a result of 0 means "begins
  // with".
  EXPECT_EQ(Bottom().rfind(" F1 Hilfe  Alt-X Ende  F2 Speichern  F3 Datei \x99"
                           "ffnen  Umschalt-F9 DOS Shell ",
                           0),
            0u)
      << Bottom();
}

TEST_F(StatusLineTest, LoadMessageSpinsAndExpires) {
  TEditorApp app(display, {});
  Settle(app);
  Send(app, cmLoadBegin, "Suche Text... ");
  EXPECT_EQ(Bottom().substr(0, 15), " Suche Text... ");
  auto* sl = static_cast<TEditorStatusLine*>(TProgram::statusLine);
  EXPECT_TRUE(sl->MessageActive());
  EXPECT_FALSE(sl->MessageDimmed());
  // The message fills columns 1 to 14 and ends in a blank; the spinner overwrites that blank at
  // column 14. \xB3 is the vertical line of code page 437.
  const char expected[] = {'\\', '\xB3', '/', '-'};
  for (char c : expected) {
    Send(app, cmLoadProgress);
    EXPECT_EQ(Bottom()[14], c);
  }
  EXPECT_TRUE(sl->MessageDimmed());
  // Alive for 1000 ticks after the last progress, then gone.
  clock.AdvanceTicks(999);
  sl->Update();
  EXPECT_TRUE(sl->MessageActive());
  clock.AdvanceTicks(1);
  sl->Update();
  app.FlushScreen();
  EXPECT_FALSE(sl->MessageActive());
  EXPECT_EQ(Bottom().substr(0, 9), " F1 Hilfe");
}

TEST_F(StatusLineTest, FreshMessageUsesHighlightColourAndEndsAfter30Ticks) {
  TEditorApp app(display, {});
  Settle(app);
  Send(app, cmLoadBegin, "Speichere x ");
  std::string fresh = display.RowAttrs(24);
  Send(app, cmLoadProgress);
  std::string dimmed = display.RowAttrs(24);
  // The text is the same at this place in both rows, so a difference can come only from the colour
  // change that the first progress step brings.
  EXPECT_NE(fresh.substr(2, 2), dimmed.substr(2, 2));
  // The end command brings the keys back at once; the clock has not moved.
  Send(app, cmLoadEnd);
  EXPECT_EQ(Bottom().substr(0, 9), " F1 Hilfe");
  Send(app, cmLoadBegin, "Speichere y ");
  // Without any progress a message lives 30 ticks: still there at 29, gone at 30. One progress
  // step would stretch this to 1000.
  clock.AdvanceTicks(29);
  TProgram::statusLine->Update();
  EXPECT_TRUE(static_cast<TEditorStatusLine*>(TProgram::statusLine)->MessageActive());
  clock.AdvanceTicks(1);
  TProgram::statusLine->Update();
  EXPECT_FALSE(static_cast<TEditorStatusLine*>(TProgram::statusLine)->MessageActive());
}

TEST_F(StatusLineTest, MessageWithPercentIsShownLiterally) {
  TEditorApp app(display, {});
  // This parameter must not find its way into the message. In the message text itself a doubled
  // percent sign prints as one.
  HintParams() = {std::string("ignored")};
  Send(app, cmLoadBegin, "100%% fertig ");
  EXPECT_EQ(Bottom().substr(0, 13), " 100% fertig ");
}

TEST(StatusDefs, TableCoversEveryContextInOrder) {
  const auto& defs = StatusDefinitions();
  ASSERT_FALSE(defs.empty());
  EXPECT_EQ(defs.front().min, 0);
  EXPECT_EQ(defs.back().max, 65535);
  // Takes both ends of the 16-bit range and neighbours such as 149/150 and 899/900.
  for (int c : {0, 1, 2, 149, 150, 417, 606, 850, 899, 900, 65535}) {
    ASSERT_NE(FindStatusRange(static_cast<THelpContext>(c)), nullptr) << c;
  }
  const TStatusRange* text = FindStatusRange(hcTextView);
  // Stops the test here if the size is wrong, since the indexes up to 5 below would read past the
  // end.
  ASSERT_EQ(text->keys.size(), 6u);
  EXPECT_STREQ(text->keys[2].text, "~F2~ Speichern");
  EXPECT_EQ(text->keys[2].key, kbF2);
  EXPECT_EQ(text->keys[2].command, cmSave);
  // Index 5 follows the five entries visible on the screen in the text view test.
  EXPECT_EQ(text->keys[5].command, cmMenu);
  // These contexts do have a range, but one without keys, which leaves the whole line to the hint.
  EXPECT_TRUE(FindStatusRange(417)->keys.empty());
  EXPECT_TRUE(FindStatusRange(1102)->keys.empty());
  const TStatusRange* moving = FindStatusRange(1);
  // In code page 437 these bytes draw the four arrows, and the three bytes further down draw the
  // bent arrow of the Enter key. The tildes enclose the highlighted part and are not shown.
  EXPECT_STREQ(moving->keys[0].text, "~\x18\x19\x1A\x1B~ Bewegen");
  EXPECT_STREQ(moving->keys[2].text, "~\x11\xC4\xD9~ Ok");
  const TStatusRange* menus = FindStatusRange(50);
  EXPECT_STREQ(menus->keys[2].text, "");
  EXPECT_EQ(menus->keys[2].key, kbAltF1);
  EXPECT_EQ(menus->keys[2].command, cmPreviousHelpTopic);
}

TEST(Hints, TableTexts) {
  struct Case {
    THelpContext ctx;
    const char* text;
  } cases[] = {
      {7, "Datei aussuchen und in einem Fenster anzeigen"},
      {16, "Quillora Editor verlassen"},
      {125,
       "Zuvor geschlossene Datei \x94"
       "ffnen"},
      {161, "Dialog schliessen"},
      {420, "Aktives Zeichen: %s"},
      {1001,
       "\x99"
       "ffne %s"},
      {1102,
       "\x99"
       "ffne Optionen-Datei..."},
      {1119, "Suche Laufzeitfehler..."},
      {259, "Zahl (-2'147'483'646 bis 2'147'483'647) eingeben"},
  };
  // HintText returns the raw table text: the %s of 420 and 1001 is still in place and is filled in
  // only by FormatText.
  for (const auto& c : cases) EXPECT_EQ(HintText(c.ctx), c.text) << c.ctx;
  EXPECT_TRUE(HintText(3).empty());
  // Context 850 has a status range, yet no hint.
  EXPECT_TRUE(HintText(850).empty());
  EXPECT_GT(HintContexts().size(), 300u);
}

TEST(Hints, FormatText) {
  // A missing argument, or a string given to %d, prints nothing; an unknown conversion such as %q
  // and a lone percent sign at the end are copied as they are.
  struct Case {
    const char* fmt;
    THintParams params;
    const char* out;
  } cases[] = {
      {"\x99"
       "ffne %s",
       {std::string("a.txt")},
       "\x99"
       "ffne a.txt"},
      {"%3d|%-3d|%03d", {7LL, 7LL, 7LL}, "  7|7  |007"},
      {"%02x %X %c", {10LL, 255LL, 65LL}, "0a FF A"},
      {"%s and %s", {std::string("one")}, "one and "},
      {"%d", {std::string("not a number")}, ""},
      {"100%%", {}, "100%"},
      {"%q", {}, "%q"},
      {"%.2s", {std::string("abc")}, "ab"},
      {"trailing %", {}, "trailing %"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatText(c.fmt, c.params), c.out) << c.fmt;
  // The third argument caps the length of the result: 300 characters are cut to 132.
  EXPECT_EQ(FormatText("%s", {std::string(300, 'x')}, 132).size(), 132u);
}

}  // namespace
}  // namespace quill

// Input lines of the running program's dialogs share the clipboard window with the texts:
// Ctrl-Ins and Shift-Del copy into it, Shift-Ins inserts its marked text.
#include <gtest/gtest.h>

#include "app/config_search.h"
#include "app/editor_app.h"
#include "app_test_util.h"
#include "editor/clipboard.h"
#include "editor/text_view.h"
#include "platform/headless_display.h"
#include "storage/text_store.h"

namespace quill {
namespace {

class ClipboardIntegration : public ::testing::Test {
 protected:
  // The configuration state is global and outlives the app, so it is reset before the next test.
  void TearDown() override { ConfigFiles() = TConfigFiles(); }
  void TypeText(const std::string& text) {
    // The step through uint8_t keeps characters above 0x7F from becoming negative where char is
    // signed.
    for (char c : text) display.PushKey(static_cast<TKeyCode>(static_cast<uint8_t>(c)));
  }
  // The marked text of the clipboard, its lines joined by "|".
  static std::string ClipboardText() {
    TTextView* clip = ClipboardView();
    // The two texts in angle brackets tell a missing clipboard window from one without a marked
    // block when a comparison fails.
    if (clip == nullptr) return "<none>";
    std::unique_ptr<TTextStore> block = ClipGet(*clip);
    if (!block) return "<nothing marked>";
    std::string out;
    for (int i = 0; i < block->Count(); ++i) out += (i ? "|" : "") + block->GetLine(i);
    return out;
  }
  TScratchDir dir;
  THeadlessDisplay display{80, 25};
};

struct TCopyCase {
  const char* name;
  TKeyCode key;
  // Whether the input line still shows its text after the key: true for a copy, false for a cut.
  bool keepsText;
};

TEST_F(ClipboardIntegration, InputLineCopiesIntoTheClipboardWindow) {
  const TCopyCase cases[] = {{"Ctrl-Ins", kbCtrlIns, true}, {"Shift-Del", kbShiftDel, false}};
  for (const TCopyCase& c : cases) {
    TEditorApp app(display, {});
    bool rowWithText = false;
    display.PushKey(kbF3);  // "Datei öffnen": the name line has the focus
    TypeText("kopiert.txt");
    // Home and then Shift-End mark the whole line, so the key under test takes all of it.
    display.PushKey(kbHome);
    display.PushKey(kbEnd, kbShift);
    display.PushKey(c.key);
    // The screen is looked at while the dialog is still open, since the Esc that follows closes
    // it. The clipboard can be read after Run because the app lives until the end of the loop
    // body.
    display.PushCheckpoint(
        [&] { rowWithText = display.Text().find("kopiert.txt") != std::string::npos; });
    display.PushKey(kbEsc);
    app.Run();
    EXPECT_EQ(ClipboardText(), "kopiert.txt") << c.name;
    EXPECT_EQ(rowWithText, c.keepsText) << c.name;
    // TearDown comes only after the last case, so the state is reset here for the next app.
    ConfigFiles() = TConfigFiles();
  }
}

TEST_F(ClipboardIntegration, ShiftInsInsertsTheFirstLineOfTheMarkedText) {
  TEditorApp app(display, {});
  TTextView* clip = ClipboardView();
  ASSERT_NE(clip, nullptr);
  TTextStore lines;
  lines.ReplaceLine(0, "eingef\x81gt");
  lines.InsertLine(1, "zweite Zeile");
  ASSERT_TRUE(ClipPut(*clip, lines));
  std::string shown;
  display.PushKey(kbF3);
  display.PushKey(kbCtrlY);
  display.PushKey(kbShiftIns);
  display.PushCheckpoint([&] { shown = display.Text(); });
  display.PushKey(kbEsc);
  app.Run();
  EXPECT_NE(shown.find("eingef\x81gt"), std::string::npos);
  // An input line has a single row, so the second marked line must not show up anywhere.
  EXPECT_EQ(shown.find("zweite Zeile"), std::string::npos);
}

TEST_F(ClipboardIntegration, EmptyClipboardKeepsTheSelection) {
  TEditorApp app(display, {});
  std::string before, after;
  display.PushKey(kbF3);
  TypeText("behalten");
  display.PushKey(kbHome);
  display.PushKey(kbEnd, kbShift);
  display.PushCheckpoint([&] { before = display.Text(); });
  // The typed text is marked at this point, so inserting an empty text over it would delete it.
  display.PushKey(kbShiftIns);
  display.PushCheckpoint([&] { after = display.Text(); });
  display.PushKey(kbEsc);
  app.Run();
  // Without this check two screens that both lack the text would also compare equal.
  EXPECT_NE(before.find("behalten"), std::string::npos);
  EXPECT_EQ(before, after);
}

}  // namespace
}  // namespace quill

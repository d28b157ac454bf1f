// The help window driven by keys and the mouse over a help file compiled in the test.
#include "textui/help_viewer.h"

#include <gtest/gtest.h>

#include "tests/textui/dialog_test_support.h"
#include "textui/help_compiler.h"
#include "textui/stream_memory.h"
#include "textui/stream_registry.h"
#include "textui/stream_views.h"

namespace quill {
namespace {

using testing::THeadlessApp;

// Each topic has a phrase of its own, such as "Inhalt" or "Der Editor.", by which the tests tell
// on screen which one is shown.
const char* kSource =
    ".topic 1153 Index\n"
    " Inhalt\n"
    " {Fenster:1150}   {Editor:606}\n"
    ".topic 1150 Fenster\n"
    " Fenster bedienen: F6 wechselt.\n"
    " Zur\xC3\xBC"
    "ck zum {Index:1153}\n"
    ".topic 606 Editor\n"
    " Der Editor.\n";

// Compiles kSource anew for each test and opens it from memory. image is declared before file and
// so destroyed after it, which keeps the bytes valid for as long as the reader exists.
class HelpViewer : public ::testing::Test {
 protected:
  void SetUp() override {
    THelpViewer::backList.clear();
    THelpCompileResult r = CompileHelpSource(kSource);
    ASSERT_TRUE(r.ok) << r.error;
    image = r.image;
    file = std::make_unique<THelpFile>(image.data(), image.size());
    ASSERT_TRUE(file->Ok());
  }
  // Looks for text within single rows, so a phrase broken across two rows is not found; text is
  // compared as CP437 bytes.
  bool ScreenHas(THeadlessApp<>& h, const std::string& text) {
    for (int y = 0; y < 25; ++y)
      if (h.Row(y).find(text) != std::string::npos) return true;
    return false;
  }
  std::vector<uint8_t> image;
  std::unique_ptr<THelpFile> file;
};

TEST_F(HelpViewer, FollowsReferenceAndGoesBack) {
  THeadlessApp<> h;
  auto* w = new THelpWindow(file.get(), 1153);
  bool indexShown = false, windowsShown = false, editorShown = false, backAtIndex = false;
  h.Checkpoint([&] { indexShown = ScreenHas(h, " Inhalt"); });
  // The first reference is selected when a topic opens, so one Tab reaches the second.
  h.Key(kbTab);  // second reference: Editor
  h.Key(kbEnter);
  h.Checkpoint([&] { editorShown = ScreenHas(h, "Der Editor.") && w->viewer->Context() == 606; });
  h.Key(kbAltF1);
  h.Checkpoint([&] { backAtIndex = w->viewer->Context() == 1153 && ScreenHas(h, " Inhalt"); });
  // After going back the first reference is selected again, not the Editor reference followed
  // before, so Enter leads to 1150.
  h.Key(kbEnter);  // first reference: Fenster
  h.Checkpoint([&] { windowsShown = ScreenHas(h, "Fenster bedienen: F6 wechselt."); });
  h.Key(kbEsc);
  uint16_t result = TProgram::deskTop->ExecView(w);
  EXPECT_EQ(result, cmClose);
  EXPECT_TRUE(indexShown);
  EXPECT_TRUE(editorShown);
  EXPECT_TRUE(backAtIndex);
  EXPECT_TRUE(windowsShown);
  // Closing leaves the last topic for the program's "previous topic" key.
  ASSERT_FALSE(THelpViewer::backList.empty());
  EXPECT_EQ(THelpViewer::backList.back(), 1150);
  delete w;
}

TEST_F(HelpViewer, ReferencesAreHighlightedAndTheSelectedOneDiffers) {
  THeadlessApp<> h;
  auto* w = new THelpWindow(TRect(0, 0, 50, 12), file.get(), 1153);
  std::string row;
  int x = -1, rowY = -1;
  h.Checkpoint([&] {
    for (int y = 0; y < 25; ++y) {
      // The three blanks between the references are part of the search, so only a row with that
      // gap after the word matches.
      size_t at = h.Row(y).find("Fenster   ");
      if (at != std::string::npos) {
        row = h.Row(y);
        x = static_cast<int>(at);
        rowY = y;
      }
    }
  });
  h.Key(kbEsc);
  TProgram::deskTop->ExecView(w);
  ASSERT_GE(x, 0) << "reference row not found";
  // Fenster takes 7 cells and the gap 3, so the next reference begins at x + 10; x - 1 is the
  // plain blank before the first.
  uint8_t normal = h.Attr(x - 1, rowY);
  uint8_t selected = h.Attr(x, rowY);
  uint8_t other = h.Attr(x + 10, rowY);  // "Editor": a reference, not selected
  EXPECT_NE(selected, normal);
  EXPECT_NE(other, normal);
  EXPECT_NE(other, selected);
  delete w;
}

TEST_F(HelpViewer, MouseDoubleClickFollows) {
  THeadlessApp<> h;
  auto* w = new THelpWindow(TRect(0, 0, 50, 12), file.get(), 1153);
  int refX = -1, refY = -1;
  h.Checkpoint([&] {
    for (int y = 0; y < 25; ++y) {
      size_t at = h.Row(y).find("Editor");
      if (at != std::string::npos) {
        refX = static_cast<int>(at);
        refY = y;
      }
    }
  });
  bool followed = false;
  // The window sits at desktop (0,0) = screen (0,1); the viewer at (2,1) inside it, and
  // "Editor" stands in column 11 of the topic's second line.
  h.display.PushMouse(TMouseAction::Press, 2 + 11, 1 + 1 + 1, mbLeftButton, 0, true);
  h.display.PushMouse(TMouseAction::Release, 2 + 11, 1 + 1 + 1);
  h.Checkpoint([&] { followed = w->viewer->Context() == 606; });
  h.Key(kbEsc);
  TProgram::deskTop->ExecView(w);
  // Confirms that the fixed click position above is where the word was drawn: 1 blank, 7 letters
  // and 3 blanks put it in column 11.
  EXPECT_EQ(refX, 2 + 11);
  EXPECT_EQ(refY, 3);
  EXPECT_TRUE(followed);
  delete w;
}

TEST_F(HelpViewer, MissingContextShowsNoHelpTopicLeadingToIndex) {
  THeadlessApp<> h;
  // No topic in kSource has the number 4711, so the viewer falls back to a made-up topic with one
  // reference.
  auto* w = new THelpWindow(file.get(), 4711);
  bool shown = false;
  h.Checkpoint([&] { shown = ScreenHas(h, "Keine Hilfe verf\x81gbar"); });
  h.Key(kbEnter);  // its only reference: the index
  h.Key(kbEsc);
  TProgram::deskTop->ExecView(w);
  EXPECT_TRUE(shown);
  EXPECT_EQ(w->viewer->Context(), 1153);
  delete w;
}

TEST_F(HelpViewer, MissingTopicReferenceCoversItsText) {
  THelpTopic t = MissingHelpTopic(file.get());
  ASSERT_EQ(t.refs.size(), 1u);
  const THelpCrossRef& r = t.refs[0];
  EXPECT_EQ(t.lines[r.line].substr(r.column, r.length), "Hilfe-Index");
  EXPECT_TRUE(MissingHelpTopic(nullptr).refs.empty());
}

TEST_F(HelpViewer, StreamRoundTripKeepsTopicAndSelection) {
  RegisterTextUiStreamTypes();
  // Windows read from a stream take their help file from this static pointer. It is reset at the
  // end because the file belongs to the fixture and goes away with it.
  THelpWindow::streamFile = file.get();
  THelpWindow w(TRect(0, 0, 50, 12), file.get(), 1153);
  // The second reference is chosen because the first is selected by default and would not show a
  // lost value.
  w.viewer->SelectRef(1);
  TMemoryStream m;
  Put<TView>(m, &w);
  ASSERT_TRUE(m.Ok());
  m.Seek(0);
  auto* back = dynamic_cast<THelpWindow*>(Get<TView>(m));
  ASSERT_NE(back, nullptr) << static_cast<int>(m.Status());
  ASSERT_NE(back->viewer, nullptr);
  EXPECT_EQ(back->viewer->Context(), 1153);
  EXPECT_EQ(back->viewer->Selected(), 1);
  EXPECT_EQ(back->viewer->owner, back);
  delete back;
  THelpWindow::streamFile = nullptr;
}

}  // namespace
}  // namespace quill

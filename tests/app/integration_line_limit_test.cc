// A text holds at most 16380 lines. A file with more is refused with a message that says so
// (while files are opened, with the offer to stop), and so are a block read, a paste and a
// revert that would pass the limit; memory is never blamed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/editor_app.h"
#include "app/file_opening.h"
#include "app_test_util.h"
#include "common/loading_state.h"
#include "editor/text_view.h"
#include "editor/text_windows.h"
#include "platform/headless_display.h"
#include "storage/text_store.h"

namespace quill {
namespace {

// The text of the message box on the screen: the rows inside its frame, joined by blanks.
std::string BoxText(const THeadlessDisplay& display) {
  for (int y = 0; y < 25; ++y) {
    const std::string row = display.Row(y);
    size_t title = std::string::npos;
    for (const char* kind : {"\xCD Fehler \xCD", "\xCD Best\x84tigung \xCD", "\xCD Warnung \xCD"})
      if (row.find(kind) != std::string::npos) title = row.rfind('\xC9', row.find(kind));
    if (title == std::string::npos) continue;
    const size_t right = row.find('\xBB', title);
    std::string text;
    for (int k = y + 1; k < 25; ++k) {
      const std::string inner = display.Row(k).substr(title + 1, right - title - 1);
      // The buttons (their shadows) or the bottom of the frame end the text.
      if (inner.find_first_of("\xDC\xDF\xCD") != std::string::npos) break;
      const size_t a = inner.find_first_not_of(' '), b = inner.find_last_not_of(' ');
      if (a == std::string::npos) {
        if (!text.empty()) break;  // the blank row above the buttons
        continue;
      }
      text += (text.empty() ? "" : " ") + inner.substr(a, b - a + 1);
    }
    return text;
  }
  return {};
}

std::string Lines(int count) {
  std::string s;
  for (int i = 0; i < count; ++i) s += "Zeile " + std::to_string(i) + "\n";
  return s;
}

const std::string kTooLong =
    "Die Datei big.txt hat mehr als 16380 Zeilen und kann nicht geladen werden.";

class LineLimitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.Write("big.txt", Lines(MaxLines));  // a final line end: 16381 lines
    dir.Write("small.txt", "klein\n");
  }
  void Record() {
    display.PushCheckpoint([this] { boxes.push_back(BoxText(display)); });
  }
  TScratchDir dir;
  THeadlessDisplay display{80, 25};
  std::vector<std::string> boxes;
};

TEST_F(LineLimitTest, OpeningAFileWithTooManyLinesSaysSo) {
  Record();
  display.PushKey(kbEnter);
  TEditorApp app(display, {});
  EXPECT_EQ(OpenFileWindow("big.txt"), nullptr);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], kTooLong);
  EXPECT_EQ(TextWindowCount(), 0);
}

// While the names of the command line are opened, the message offers to stop: "Ja" leaves the
// rest unopened, "Nein" goes on.
TEST_F(LineLimitTest, WhileLoadingFilesTheMessageOffersToStop) {
  for (bool stop : {true, false}) {
    SCOPED_TRACE(stop ? "Ja" : "Nein");
    boxes.clear();
    Record();
    if (!stop) display.PushKey(kbTab);  // to "Nein"
    display.PushKey(kbEnter);
    TEditorApp app(display, {});
    OpenCommandLineFiles({"big.txt", "small.txt"}, "");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], kTooLong + " Laden der Dateien abbrechen?");
    EXPECT_EQ(AbortLoading, stop);
    EXPECT_FALSE(LoadingFiles);
    EXPECT_EQ(TextWindowCount(), stop ? 0 : 1);
  }
}

TEST_F(LineLimitTest, ReadingATooLongFileAsABlockSaysSo) {
  TEditorApp app(display, {"small.txt"});
  TTextView* v = TTextView::LastActive;
  ASSERT_NE(v, nullptr);
  display.PushKey(kbCtrlK);
  display.PushKey('R');
  for (char c : std::string("big.txt")) display.PushKey(static_cast<TKeyCode>(c));
  display.PushKey(kbEnter);
  Record();
  display.PushKey(kbEnter);
  int lines = 0;
  display.PushCheckpoint([&] { lines = v->LineCount(); });
  display.PushKey(kbAltX);
  app.Run();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], kTooLong);
  EXPECT_EQ(lines, 2);
}

// A block or a paste that would carry the text past the limit is refused whole.
TEST_F(LineLimitTest, InsertionsPastTheLimitAreRefused) {
  dir.Write("full.txt", Lines(MaxLines - 2));  // 16379 lines
  dir.Write("three.txt", "a\nb\nc\n");
  TEditorApp app(display, {"full.txt"});
  TTextView* v = TTextView::LastActive;
  ASSERT_NE(v, nullptr);
  display.PushPaste("x\ny\r\nz");  // two more lines: one too many
  Record();
  display.PushKey(kbEnter);
  display.PushKey(kbCtrlK);
  display.PushKey('R');
  for (char c : std::string("three.txt")) display.PushKey(static_cast<TKeyCode>(c));
  display.PushKey(kbEnter);
  Record();
  display.PushKey(kbEnter);
  display.PushPaste("x\r\ny");  // one more line: fits
  int final = 0;
  display.PushCheckpoint([&] { final = v->LineCount(); });
  display.PushKey(kbAltX);
  display.PushKey(kbTab);  // "Nein": do not save
  display.PushKey(kbEnter);
  app.Run();
  ASSERT_EQ(boxes.size(), 2u);
  const std::string refused =
      "Der Text full.txt h\x84tte dann mehr als 16380 Zeilen. Es wird nichts eingef\x81gt.";
  EXPECT_EQ(boxes[0], refused);
  EXPECT_EQ(boxes[1], refused);
  EXPECT_EQ(final, MaxLines);
}

// Revert when the file grew past the limit meanwhile: the text stays as it was.
TEST_F(LineLimitTest, RevertToAFileThatGrewTooLongKeepsTheText) {
  TEditorApp app(display, {"small.txt"});
  TTextView* v = TTextView::LastActive;
  ASSERT_NE(v, nullptr);
  display.PushCheckpoint([&] { dir.Write("small.txt", Lines(MaxLines + 3)); });
  display.PushKey(static_cast<TKeyCode>('x'));
  display.PushCheckpoint([v] { v->Revert(); });
  display.PushKey(kbEnter);  // "Ja": revert
  Record();
  display.PushKey(kbEnter);
  std::string first;
  display.PushCheckpoint([&] { first = v->Line(1); });
  display.PushKey(kbAltX);
  display.PushKey(kbTab);  // "Nein": do not save
  display.PushKey(kbEnter);
  app.Run();
  EXPECT_EQ(first, "xklein");
  ASSERT_GE(boxes.size(), 1u);
  EXPECT_EQ(boxes.back(),
            "Die Datei small.txt hat mehr als 16380 Zeilen und kann nicht geladen werden.");
}

}  // namespace
}  // namespace quill

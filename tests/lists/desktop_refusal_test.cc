// Desktop files the program refuses at start (another version, unknown or foreign stream
// types, a file that ends early, a desktop without its clipboard window) and files whose end
// is damaged (the desktop comes back, the lists stay empty).
#include <gtest/gtest.h>

#include "common/desktop_tail.h"
#include "devtools/error_messages.h"
#include "editor/window_icon.h"
#include "lists/desktop_file.h"
#include "platform/dos_files.h"
#include "tests/lists/desktop_files_support.h"
#include "textui/stream_memory.h"
#include "textui/stream_registry.h"
#include "textui/stream_views.h"

namespace quill {
namespace {

using testing::ReadBytes;
using testing::TDesktopFileTest;
using testing::WriteBytes;

// Fixture for files derived from one valid desktop file. SetUp writes the two texts that stay
// open, and Full saves a desktop that fills the pick list, the histories and the error messages as
// well, so a test can tell a restored list from an emptied one.
class DesktopRefusal : public TDesktopFileTest {
 protected:
  void SetUp() override {
    dir.Write("a.txt", "alpha\nbeta\ngamma\n");
    dir.Write("b.txt", "eins\nzwei\n");
  }
  // A desktop with two texts, a closed third one in the pick list, a history entry and an
  // error message.
  std::string Full() {
    dir.Write("c.txt", "c\n");
    // MakeDesktop opens the files in this order, so c.txt is the window in front and the close
    // event sent to current moves that one into the pick list.
    return MakeDesktop("full.dsk", {"a.txt", "b.txt", "c.txt"}, [] {
      TEvent close = TEvent::Command(cmClose);
      TProgram::deskTop->current->HandleEvent(close);
      HistoryAdd(5, "gesucht");
      ErrorMessages().Set(7, "Fehler sieben");
    });
  }
};

// Offset of the first sub-view's type number: type 31 (2), the header (1 + 36), the view form
// (22), the number of sub-views (2).
constexpr size_t kFirstSubViewType = 2 + 37 + 22 + 2;

// Stores value at offset at, low byte first: 1017 is 0x03F9 and becomes F9 03. The string is taken
// by value, so the caller's good bytes stay usable for the next case. Both at and at + 1 must lie
// inside it.
std::string WithU16(std::string bytes, size_t at, uint16_t value) {
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>(value >> 8);
  return bytes;
}

// Each case is a whole file image made from good bytes or from a stream built here. The loop
// writes it to disk, starts the program with it, and checks the message, the bare desktop and
// finally the file itself.
TEST_F(DesktopRefusal, RefusedFilesLeaveTheStartUpDesktopAndAreNotOverwritten) {
  const std::string good = ReadBytes(Full());
  // kFirstSubViewType is 63, so the size must exceed 65 for WithU16 to patch bytes 63 and 64
  // below.
  ASSERT_GT(good.size(), kFirstSubViewType + 2);
  // The header is a length byte, 0x24 = 36, and 36 characters. The literal is split after \x84
  // because the following "c" would otherwise be read as another hex digit.
  ASSERT_EQ(good.substr(2, 37), std::string("\x24Quillora Editor 2.4 Oberfl\x84"
                                            "chendatei"));
  // A desktop without its clipboard window.
  const std::string noClipboard = [&] {
    TEditorApp app(display, {"a.txt"});
    TTextWindow* clip = ClipboardWindow();
    TWindow* icon = clip->icon;
    // The clipboard window and its icon are both taken out for the image only; they go back in
    // reverse order before app is destroyed.
    TProgram::deskTop->Remove(clip);
    TProgram::deskTop->Remove(icon);
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(DesktopFileImage(*TProgram::deskTop, bytes));
    TProgram::deskTop->Insert(icon);
    TProgram::deskTop->Insert(clip);
    Forget();
    return std::string(bytes.begin(), bytes.end());
  }();
  // Another object than a desktop first.
  const std::string window = [] {
    // A plain window put into the stream by itself gives a well-formed object whose type is simply
    // not the desktop's.
    TMemoryStream s;
    TWindow w(TRect(0, 0, 40, 10), "fremd", 1);
    Put<TView>(s, &w);
    return std::string(s.Data().begin(), s.Data().end());
  }();
  std::string laterVersion = good;
  // Skips the type number (2) and the length byte (1); character 18 of the header text is the "4"
  // of "2.4".
  laterVersion[2 + 1 + 18] = '5';  // "2.5"
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty file", ""},
      {"later version", laterVersion},
      {"unknown stream type", WithU16(good, kFirstSubViewType, 999)},
      {"type of another family", WithU16(good, kFirstSubViewType, 1017)},
      {"the menu bar on the desktop", WithU16(good, kFirstSubViewType, 1300)},
      {"ends inside the desktop", good.substr(0, good.size() / 2)},
      {"no clipboard window", noClipboard},
      {"no desktop", window},
      {"a file name with a NUL in it",
       [&] {
         std::string bytes = good;
         const std::string name = ExpandPath("a.txt");
         // Names are stored as a length byte followed by the characters, so the search includes
         // that byte and lands on the stored name, not on the same text elsewhere.
         const size_t at = bytes.find(std::string(1, static_cast<char>(name.size())) + name);
         EXPECT_NE(at, std::string::npos);
         // The last five characters are "a.txt", so this hits the "a" and leaves the length byte
         // as it was.
         bytes[at + 1 + name.size() - 5] = '\0';  // ".../\0.txt" would open ".../"
         return bytes;
       }()},
  };
  for (const auto& c : cases) {
    const std::string path = dir.path() + "/bad.dsk";
    WriteBytes(path, c.bytes);
    std::string shown;
    {
      auto app = Start({"-D" + path}, shown);
      EXPECT_TRUE(Shows(shown, "Fehler beim Wiederherstellen der")) << c.name << "\n" << shown;
      EXPECT_EQ(Windows(), 1) << c.name << ": only the new clipboard window";
      EXPECT_NE(ClipboardWindow(), nullptr) << c.name;
      EXPECT_EQ(PickList().Count(), 0) << c.name;
      // With saving switched on, the end of the program would normally write the desktop. The byte
      // comparison after this block therefore shows that a refused file is exempt from it.
      Options().Env.SaveDesktop = true;
    }
    EXPECT_EQ(ReadBytes(path), c.bytes) << c.name << ": the refused file stays as it was";
    Forget();
  }
}

// The counterpart to the damaged files: the unchanged image from Full loads without any message
// and each list gets its entry back, so failures in the other tests come from their changes.
TEST_F(DesktopRefusal, AGoodFileBringsEverythingBack) {
  const std::string path = Full();
  std::string shown;
  auto app = Start({"-D" + path}, shown);
  EXPECT_EQ(shown, "");
  EXPECT_EQ(Texts().size(), 2u);
  ASSERT_EQ(PickList().Count(), 1);
  EXPECT_EQ(PickList().EntryAt(0).FileName, ExpandPath("c.txt"));
  EXPECT_EQ(HistoryStr(5, 0), "gesucht");
  EXPECT_EQ(ErrorMessages().At(7), "Fehler sieben");
}

TEST_F(DesktopRefusal, TheClipboardWindowAlwaysShowsTheClipboard) {
  std::string bytes = ReadBytes(Full());
  // The clipboard view's name (the first one in the file) changed into a file's name.
  const std::string name = "\x0EZwischenablage";
  // The name begins with its length byte, 0x0E = 14. Changing only the last letter keeps that
  // length valid, so the file still parses and just names another text.
  const size_t at = bytes.find(name);
  ASSERT_NE(at, std::string::npos);
  bytes[at + name.size() - 1] = 'x';
  // The renamed text really exists, so the loader could open it; the checks below expect the empty
  // clipboard instead.
  dir.Write("Zwischenablagx", "eine Datei\n");
  const std::string path = dir.path() + "/clip.dsk";
  testing::WriteBytes(path, bytes);
  std::string shown;
  auto app = Start({"-D" + path}, shown);
  ASSERT_NE(ClipboardView(), nullptr);
  EXPECT_EQ(ClipboardView()->FileName(), "Zwischenablage");
  EXPECT_EQ(ClipboardView()->LineCount(), 1);
  EXPECT_EQ(Texts().size(), 2u);
}

TEST_F(DesktopRefusal, ADamagedEndKeepsTheDesktopAndEmptiesTheLists) {
  const std::string path = Full();
  const std::string good = ReadBytes(path);
  // Where the desktop object ends: read it once.
  size_t desktopEnd = 0;
  {
    // Reading the object in a program of its own leaves the stream position at the first byte
    // after the desktop, from which the offsets of the lists are worked out.
    TEditorApp app(display, {});
    TMemoryStream s(good.data(), good.size());
    ASSERT_NE(ReadDesktopObject(s), nullptr);
    desktopEnd = static_cast<size_t>(s.GetPos());
  }
  Forget();
  // The block size is stored low byte first. The casts to uint8_t stop a byte of 0x80 or more from
  // being sign-extended: 00 04 gives 1024.
  const size_t historySize =
      static_cast<uint8_t>(good[desktopEnd]) | static_cast<uint8_t>(good[desktopEnd + 1]) << 8;
  // After the size word and the block itself comes the word that holds the end of the used
  // history; the pick list's type number follows two bytes later.
  const size_t usedAt = desktopEnd + 2 + historySize;
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"ends after the desktop", good.substr(0, desktopEnd)},
      {"ends inside the history", good.substr(0, desktopEnd + 40)},
      {"history end beyond its records", WithU16(good, usedAt, 3)},
      {"ends inside the pick list", good.substr(0, usedAt + 2 + 30)},
      {"pick list of another type", WithU16(good, usedAt + 2, 1026)},
      {"ends inside the error messages", good.substr(0, good.size() - 5)},
  };
  for (const auto& c : cases) {
    WriteBytes(path, c.bytes);
    std::string shown;
    // Number 7 does not occur in the file, so a count of 0 afterwards proves the lists were
    // emptied and not merely left unfilled.
    HistoryAdd(7, "vorher");
    auto app = Start({"-D" + path}, shown);
    EXPECT_TRUE(Shows(shown,
                      "am Ende besch\x84"
                      "digt"))
        << c.name << "\n"
        << shown;
    EXPECT_EQ(Texts().size(), 2u) << c.name << ": the desktop came back";
    EXPECT_EQ(PickList().Count(), 0) << c.name;
    EXPECT_EQ(HistoryCount(5), 0) << c.name;
    EXPECT_EQ(HistoryCount(7), 0) << c.name;
    EXPECT_TRUE(ErrorMessages().Empty()) << c.name;
    // The program has to end before the shared state is reset for the next case, so app is
    // released here and not at the end of the loop body.
    app.reset();
    Forget();
    ErrorMessages().Clear();
  }
}

TEST_F(DesktopRefusal, DesktopOfALargerScreenFitsBetweenMenuBarAndStatusLine) {
  THeadlessDisplay large(100, 50);
  const std::string path = dir.path() + "/gross.dsk";
  {
    TEditorApp app(large, {"a.txt", "b.txt"});
    // The menu bar and the status line take one row each: 50 - 2 = 48.
    ASSERT_EQ(TProgram::deskTop->size.y, 48);
    ASSERT_TRUE(WriteDesktopFile(path));
  }
  Forget();
  std::string shown;
  auto app = Start({"-D" + path}, shown);
  // On 25 rows the desktop covers screen rows 1 to 23, with 24 as the exclusive edge. Window
  // bounds count from the desktop's own top, hence the limit of 23 below.
  EXPECT_EQ(TProgram::deskTop->GetBounds(), TRect(0, 1, 80, 24));
  for (TTextWindow* w : Texts()) {
    const TRect r = w->GetBounds();
    EXPECT_LE(r.b.x, 80);
    EXPECT_LE(r.b.y, 23);
  }
}

}  // namespace
}  // namespace quill

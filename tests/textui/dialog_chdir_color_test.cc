// The change-directory dialog and the colour dialog.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/dos_files.h"
#include "tests/textui/dialog_test_support.h"
#include "textui/chdir_dialog.h"
#include "textui/color_dialog.h"

namespace quill {
namespace {

using testing::THeadlessApp;
namespace fs = std::filesystem;

// The tests queue input, run a change-directory or colour dialog modally, and check its result
// afterwards. Values that exist only while the dialog is open are copied out in checkpoints, which
// run at their place among the queued keys. The directory tests share a fixture that builds a
// small tree under the temporary directory, makes it the current directory and goes back before
// deleting it. The colour tests need no fixture and work on a palette string of their own.
class DialogChDir : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = CurrentDirectory();
    // The process id keeps test processes that run at the same time out of each other's tree.
    root = fs::temp_directory_path() / ("quill_chdir_" + std::to_string(::getpid()));
    // Anything left by an earlier process with the same id would add entries to the list.
    fs::remove_all(root);
    fs::create_directories(root / "alpha" / "tief");
    fs::create_directories(root / "beta");
    ASSERT_EQ(::chdir(root.c_str()), 0);
  }
  void TearDown() override {
    // Leaving comes first, so the process does not stay in a deleted directory. ADD_FAILURE does
    // not return, so the tree is removed even if going back fails.
    if (::chdir(saved.c_str()) != 0) ADD_FAILURE() << "cannot go back to " << saved;
    fs::remove_all(root);
  }
  std::string saved;
  fs::path root;
};

TEST_F(DialogChDir, TreeShowsPathAndSubDirectories) {
  THeadlessApp<> h;
  TChDirDialog d(cdNormal, 102);
  const std::vector<std::string>& items = d.dirList->List();
  ASSERT_GE(items.size(), 3u);
  EXPECT_EQ(items[0], "/");
  // Only the end of an entry is compared. That alpha and beta are the last two also shows that
  // "tief", one level deeper, is not listed.
  EXPECT_EQ(items[items.size() - 2].substr(items[items.size() - 2].size() - 5), "alpha");
  EXPECT_EQ(items.back().substr(items.back().size() - 4), "beta");
  EXPECT_EQ(d.dirList->PathOf(static_cast<int>(items.size()) - 1), root.string() + "/beta");
  // The current directory is focused and in the input line.
  EXPECT_EQ(d.dirList->PathOf(d.dirList->focused), root.string());
  EXPECT_EQ(d.dirInput->Text(), root.string());
}

TEST_F(DialogChDir, ChangeIntoFocusedEntryRevertAndOK) {
  THeadlessApp<> h;
  auto* d = new TChDirDialog(cdHelpButton, 102);
  std::string afterChange, afterRevert;
  h.Key(kbAltB);  // the tree
  h.Key(kbDown);  // alpha
  h.Key(kbAltW);  // "~W~echseln"
  // The directory is read here because the next key changes it again.
  h.Checkpoint([&] { afterChange = d->dirList->Directory(); });
  h.Key(kbAltZ);  // "~Z~urück"
  h.Checkpoint([&] { afterRevert = d->dirList->Directory(); });
  h.Key(kbAltB);
  h.Key(kbEnd);    // beta (last visible)
  h.Key(kbEnter);  // OK with the focused entry in the input line
  EXPECT_EQ(testing::RunModal(d), cmOK);
  EXPECT_EQ(afterChange, root.string() + "/alpha");
  EXPECT_EQ(afterRevert, root.string());
  // OK changes the current directory of the process itself, not only the one the dialog shows.
  EXPECT_EQ(CurrentDirectory(), root.string() + "/beta");
  delete d;
}

TEST_F(DialogChDir, MissingDirectoryIsRefused) {
  THeadlessApp<> h;
  auto* d = new TChDirDialog(cdNormal, 102);
  bool message = false;
  // Empties the input line, so the name typed next stands alone instead of being added to the
  // path.
  h.Key(kbCtrlY);
  for (char c : std::string("gibtsnicht")) h.Key(static_cast<TKeyCode>(c));
  h.Key(kbEnter);
  h.Checkpoint([&] {
    // All rows are searched, so the test does not depend on where the box appears.
    for (int y = 0; y < 25; ++y)
      if (h.Row(y).find("Ung\x81ltiges Verzeichnis.") != std::string::npos) message = true;
  });
  // Enter closes the message; the dialog is still open after the refusal and needs Esc to end.
  h.Key(kbEnter);
  h.Key(kbEsc);
  EXPECT_EQ(testing::RunModal(d), cmCancel);
  EXPECT_TRUE(message);
  EXPECT_EQ(CurrentDirectory(), root.string());
  delete d;
}

// Each item pairs a name with a palette index counted from 1, so index 3 is byte 2 of the palette
// string.
std::vector<TColorGroup> SampleGroups() {
  return {{"Oberfl\x84"
           "che",
           {{"Farbe", 1}}},
          {"Menus", {{"Normal", 2}, {"Deaktiviert", 3}, {"Kurzschl\x81ssel", 4}}},
          {"Hilfefenster", {{"Normaler Text", 78}, {"Querverweis", 79}}}};
}

TEST(DialogColor, EditsACopyOfThePalette) {
  THeadlessApp<> h;
  std::string palette(167, '\x07');
  palette[2] = '\x1E';  // index 3: yellow on blue
  auto* d = new TColorDialog(palette, SampleGroups());
  // A colour is 0 to 15, so 0xFF would show that the checkpoint never ran.
  uint8_t fgAfterItem = 0xFF, bgAfterItem = 0xFF;
  std::string sample;
  h.Key(kbDown);  // group "Menus"
  h.Key(kbTab);   // the item list
  h.Key(kbDown);  // "Deaktiviert" = index 3
  h.Checkpoint([&] {
    // The attribute 0x1E splits into the foreground 0x0E and the background 0x1.
    fgAfterItem = d->foreground->color;
    bgAfterItem = d->background->color;
  });
  h.Key(kbTab);    // foreground selector
  h.Key(kbRight);  // 0x0E -> 0x0F
  h.Key(kbTab);    // background selector
  // The selector has four colours in a row, so one row down adds 4: 1 + 4 = 5.
  h.Key(kbDown);   // 0x1 -> 0x5
  h.Checkpoint([&] {
    for (int y = 0; y < 25; ++y)
      if (h.Row(y).find("Text Text") != std::string::npos) sample = h.RowAttrs(y);
  });
  h.Key(kbEnter);
  EXPECT_EQ(testing::RunModal(d), cmOK);
  EXPECT_EQ(fgAfterItem, 0x0E);
  EXPECT_EQ(bgAfterItem, 0x01);
  EXPECT_EQ(d->CurrentIndex(), 3);
  EXPECT_EQ(static_cast<uint8_t>(d->Palette()[2]), 0x5F);
  EXPECT_EQ(static_cast<uint8_t>(palette[2]), 0x1E);  // the caller's palette is untouched
  // Attributes are two hex digits per cell, so this asks for four neighbouring cells in the new
  // colour.
  EXPECT_NE(sample.find("5F5F5F5F"), std::string::npos) << sample;
  delete d;
}

TEST(DialogColor, MouseOnSelectorAndGroupSwitch) {
  THeadlessApp<> h;
  std::string palette(167, '\x07');
  auto* d = new TColorDialog(palette, SampleGroups());
  // The dialog (67 x 19) is centred: origin (6, 2) in the desktop, (6, 3) on screen.
  h.Click(6 + 3 + 1, 3 + 3 + 2);           // group "Hilfefenster"
  h.Click(6 + 45 + 3 * 2 + 1, 3 + 3 + 1);  // foreground colour 6 (row 1, column 2)
  h.Key(kbEnter);
  EXPECT_EQ(testing::RunModal(d), cmOK);
  // Choosing a group also selects its first item, here index 78.
  EXPECT_EQ(d->CurrentIndex(), 78);
  // Index 78 is byte 77. Only the low half changes, from 0x07 to 0x06.
  EXPECT_EQ(static_cast<uint8_t>(d->Palette()[77]), 0x06);
  delete d;
}

}  // namespace
}  // namespace quill

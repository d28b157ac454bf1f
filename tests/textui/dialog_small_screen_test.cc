// A dialog larger than the desktop it opens on keeps its top-left corner on the screen: its
// title, its first lines and its input line stay visible on a small terminal.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/textui/dialog_test_support.h"
#include "textui/file_dialog.h"

namespace quill {
namespace {

using testing::THeadlessApp;
namespace fs = std::filesystem;

// Opens file dialogs on headless screens of different sizes and checks where they are placed and
// whether they keep their layout. Position and size are read in checkpoints while RunModal has the
// dialog on the desktop, and compared after it returns. Origins are relative to the desktop, which
// begins below the menu bar, so a dialog at (0, 0) has its title on screen row 1.
TEST(DialogSmallScreen, CentredDialogLargerThanTheScreenStartsAtTheTopLeft) {
  const fs::path root =
      fs::temp_directory_path() / ("quill_small_screen_" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root);
  std::ofstream(root / "alpha.pas") << "a";
  {
    THeadlessApp<> h(40, 12);
    auto* d = new TFileDialog(root.string() + "/*.pas", "Datei speichern unter", "~N~ame",
                              fdOKButton | fdHelpButton, 102);
    TPoint origin{-1, -1};
    std::string top, name;
    h.Checkpoint([&] {
      origin = d->origin;
      top = h.Row(1);
      name = h.Row(4);
    });
    h.Key(kbEsc);
    testing::RunModal(d);
    EXPECT_EQ(origin.x, 0);
    EXPECT_EQ(origin.y, 0);
    EXPECT_NE(top.find("Datei speichern unter"), std::string::npos) << top;
    EXPECT_NE(name.find("*.pas"), std::string::npos) << name;
    delete d;
  }
  fs::remove_all(root);
}

TEST(DialogSmallScreen, CentredDialogThatFitsIsStillCentred) {
  THeadlessApp<> h(80, 25);
  auto* d = new TFileDialog("*.*",
                            "Datei \x94"
                            "ffnen",
                            "~N~ame", fdOKButton, 100);
  // The origin starts at -1 so that values never filled in cannot pass. The owner is read in the
  // checkpoint because the dialog must be on the desktop then.
  TPoint origin{-1, -1}, size{0, 0}, desk{0, 0};
  h.Checkpoint([&] {
    origin = d->origin;
    size = d->size;
    desk = d->owner->size;
  });
  h.Key(kbEsc);
  testing::RunModal(d);
  // The division drops the remainder: 49 columns on 80 leave 31, which puts the dialog at column
  // 15.
  EXPECT_EQ(origin.x, (desk.x - size.x) / 2);
  EXPECT_EQ(origin.y, (desk.y - size.y) / 2);
  delete d;
}

}  // namespace
}  // namespace quill

namespace quill {
namespace {

// A dialog open while the terminal shrinks and grows again keeps its size and layout.
TEST(DialogSmallScreen, DialogSurvivesAShrinkAndGrowOfTheTerminal) {
  THeadlessApp<> h(80, 25);
  auto* d = new TFileDialog("*.*",
                            "Datei \x94"
                            "ffnen",
                            "~N~ame", fdOKButton, 100);
  TPoint before{0, 0}, small{0, 0}, after{0, 0}, smallOrigin{-1, -1};
  // The name line's position is compared too, because the dialog could regain its size while its
  // controls stayed displaced.
  TPoint nameBefore{0, 0}, nameAfter{0, 0};
  h.Checkpoint([&] {
    before = d->size;
    nameBefore = d->fileName->origin;
  });
  h.Resize(40, 12);
  h.Checkpoint([&] {
    small = d->size;
    smallOrigin = d->origin;
  });
  h.Resize(80, 25);
  h.Checkpoint([&] {
    after = d->size;
    nameAfter = d->fileName->origin;
  });
  h.Key(kbEsc);
  testing::RunModal(d);
  EXPECT_EQ(small.x, before.x);
  EXPECT_EQ(small.y, before.y);
  // Plain centring of 49 columns on 40 would give (40 - 49) / 2 = -4 and push the left edge off
  // the screen, so the origin has to stop at 0.
  EXPECT_EQ(smallOrigin.x, 0);
  EXPECT_EQ(smallOrigin.y, 0);
  EXPECT_EQ(after.x, before.x);
  EXPECT_EQ(after.y, before.y);
  EXPECT_EQ(nameAfter.x, nameBefore.x);
  EXPECT_EQ(nameAfter.y, nameBefore.y);
  delete d;
}

}  // namespace
}  // namespace quill

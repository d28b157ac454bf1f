// The file dialog over a temporary directory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/textui/dialog_test_support.h"
#include "textui/file_dialog.h"
#include "textui/history_store.h"

namespace quill {
namespace {

using testing::THeadlessApp;
namespace fs = std::filesystem;

// Runs the file dialog and its directory reader over a small real directory tree that is built
// before each test and removed after it. Tests join the tree's path and a mask into the dialog's
// start path, queue keys that move through the list or type into the name line, and let RunModal
// play them. The outcome is read from the returned command, the dialog's directory and file name,
// and rows captured by checkpoints. The tree mixes upper and lower case extensions so that mask
// matching can be told from exact comparison.
class DialogFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side apart. Tests within one process
    // share the path, so each starts by removing what may be left there.
    root = fs::temp_directory_path() / ("quill_filedlg_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "src");
    fs::create_directories(root / "Docs");
    Write(root / "main.PAS", "program x;");
    Write(root / "unit.pas", "unit y;");
    Write(root / "readme.txt", "hallo");
    Write(root / "src" / "inner.pas", "1234567");
  }
  void TearDown() override { fs::remove_all(root); }
  // The temporary stream is closed at the end of the statement, so the file has its full content
  // before a test lists it.
  static void Write(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }
  // The trailing slash is needed because callers append a mask or a relative name directly.
  std::string Dir() const { return root.string() + "/"; }

  fs::path root;
};

TEST_F(DialogFile, ListsMatchingFilesThenDirectoriesThenParent) {
  std::vector<TSearchRec> e = ReadDirectoryEntries(Dir(), "*.pas");
  std::vector<std::string> names;
  for (const TSearchRec& r : e) names.push_back(r.directory ? r.name + "/" : r.name);
  // The mask matches regardless of case; names stay as on disk; directories always listed.
  EXPECT_EQ(names, (std::vector<std::string>{"main.PAS", "unit.pas", "Docs/", "src/", "../"}));
  // "program x;" is 10 bytes long.
  EXPECT_EQ(e[0].size, 10);
}

TEST_F(DialogFile, UnreadableDirectoryGivesAnEmptyList) {
  // Starts as true so that the false expected below must come from the call. The flag tells an
  // unreadable directory from one without entries.
  bool readable = true;
  EXPECT_TRUE(ReadDirectoryEntries(Dir() + "missing/", "*", &readable).empty());
  EXPECT_FALSE(readable);
}

// Enter on a directory changes the list and keeps the dialog open; Enter on a file name ends it.
// The result joins the directory entered with the typed name.
TEST_F(DialogFile, MovesIntoSubDirectoryAndReturnsChosenName) {
  THeadlessApp<> h;
  auto* d = new TFileDialog(Dir() + "*.pas",
                            "Datei \x94"
                            "ffnen",
                            "~N~ame", fdOpenButton | fdReplaceButton | fdHelpButton, 101);
  std::string listRow, paneRow;
  // The list starts on main.PAS, so three steps down reach src/, behind both files and Docs/.
  h.Key(kbTab);   // to the file list
  h.Key(kbDown);  // unit.pas
  h.Key(kbDown);  // Docs/
  h.Key(kbDown);  // src/
  h.Checkpoint([&] {
    for (int y = 0; y < 25; ++y) {
      if (h.Row(y).find("src/") != std::string::npos && listRow.empty()) listRow = h.Row(y);
      if (h.Row(y).find("Verzeichnis") != std::string::npos) paneRow = h.Row(y);
    }
  });
  h.Key(kbEnter);  // into src: the dialog stays
  h.Key(kbAltN);   // the name line
  for (char c : std::string("inner.pas")) h.Key(static_cast<TKeyCode>(c));
  h.Key(kbEnter);
  uint16_t result = testing::RunModal(d);
  EXPECT_EQ(result, cmFileOpen);
  EXPECT_EQ(d->Directory(), Dir() + "src/");
  EXPECT_EQ(d->GetFileName(), Dir() + "src/inner.pas");
  EXPECT_FALSE(listRow.empty());
  EXPECT_NE(paneRow.find("src/"), std::string::npos) << paneRow;
  // The name went into history list 101.
  EXPECT_EQ(HistoryStr(101, 0), "inner.pas");
  delete d;
}

TEST_F(DialogFile, TypedMaskChangesTheListAndParentGoesBack) {
  THeadlessApp<> h;
  auto* d = new TFileDialog(Dir() + "src/*.pas",
                            "Datei \x94"
                            "ffnen",
                            "~N~ame", fdOpenButton, 101);
  // No list can have this length, so a checkpoint that did not run cannot pass for a result.
  int countAfterMask = -1;
  std::string firstAfterMask;
  // A typed mask replaces the old one and filters the list without ending the dialog. Going up
  // with ".." keeps it, and *.TXT then matches readme.txt because case is ignored.
  for (char c : std::string("*.TXT")) h.Key(static_cast<TKeyCode>(c));
  h.Key(kbEnter);  // the dialog stays in src with the new mask
  for (char c : std::string("..")) h.Key(static_cast<TKeyCode>(c));
  h.Key(kbEnter);  // up into the root
  h.Checkpoint([&] {
    countAfterMask = d->fileList->range;
    firstAfterMask = d->fileList->GetText(0, 80);
  });
  // Empties the name line so that the next characters form the whole name.
  h.Key(kbCtrlY);
  for (char c : std::string("readme.txt")) h.Key(static_cast<TKeyCode>(c));
  h.Key(kbEnter);
  EXPECT_EQ(testing::RunModal(d), cmFileOpen);
  EXPECT_EQ(d->WildCard(), "*.TXT");
  EXPECT_EQ(firstAfterMask, "readme.txt");
  EXPECT_EQ(countAfterMask, 4);  // readme.txt, Docs/, src/, ../
  EXPECT_EQ(d->GetFileName(), Dir() + "readme.txt");
  delete d;
}

TEST_F(DialogFile, DoubleClickOnFileEndsAndReplaceButtonAnswers801) {
  THeadlessApp<> h;
  auto* d = new TFileDialog(Dir() + "*.pas",
                            "Datei \x94"
                            "ffnen",
                            "~N~ame", fdOpenButton | fdReplaceButton, 101);
  h.Key(kbTab);
  h.Key(kbDown);  // unit.pas into the name line
  // The hot key works while the list has the focus, and the dialog returns the name that the line
  // took over from the focused file.
  h.Key(kbAltE);  // "~E~rsetzen"
  EXPECT_EQ(testing::RunModal(d), cmFileReplace);
  EXPECT_EQ(cmFileReplace, 801);
  EXPECT_EQ(d->GetFileName(), Dir() + "unit.pas");
  delete d;
}

// A name whose directory does not exist brings up a message and leaves the dialog open, so one
// Enter closes the message and Esc is still needed to cancel.
TEST_F(DialogFile, NameInMissingDirectoryIsRefused) {
  THeadlessApp<> h;
  auto* d = new TFileDialog(Dir() + "*.pas",
                            "Datei \x94"
                            "ffnen",
                            "~N~ame", fdOpenButton, 101);
  bool messageShown = false;
  for (char c : std::string("nix/da.pas")) h.Key(static_cast<TKeyCode>(c));
  h.Key(kbEnter);
  h.Checkpoint([&] {
    for (int y = 0; y < 25; ++y)
      if (h.Row(y).find("Ung\x81ltiges Verzeichnis.") != std::string::npos) messageShown = true;
  });
  h.Key(kbEnter);  // message away
  h.Key(kbEsc);
  EXPECT_EQ(testing::RunModal(d), cmCancel);
  EXPECT_TRUE(messageShown);
  delete d;
}

}  // namespace
}  // namespace quill

namespace quill {
namespace {

// On a wider screen the dialog grows: the list's columns show long names whole; at 80 columns
// it keeps its 49 columns.
TEST_F(DialogFile, WiderScreenShowsLongNamesWhole) {
  const std::string name = "long_file_name_with_32_chars.pas";
  Write(root / name, "x");
  // The dialog is 31 columns narrower than the screen, 100 giving 69 and 120 giving 89, until it
  // stops at 120 columns: a 200-column screen would otherwise give 169.
  struct TWidthCase {
    int screen;
    int dialogWidth;
    bool whole;
  } cases[] = {{80, 49, false}, {100, 69, false}, {120, 89, true}, {200, 120, true}};
  for (const TWidthCase& c : cases) {
    THeadlessApp<> h(c.screen, 25);
    auto* d = new TFileDialog(Dir() + "*.pas",
                              "Datei \x94"
                              "ffnen",
                              "~N~ame", fdOpenButton, 101);
    std::string screen, listRow;
    // Only the first 13 characters of the name are searched for, so the row is found even where
    // the list cuts the name off.
    h.Checkpoint([&] {
      for (int y = 0; y < 25; ++y) {
        screen += h.Row(y) + "\n";
        // The list's row of the name: its two columns are parted by a bar.
        if (listRow.empty() && h.Row(y).find(name.substr(0, 13)) != std::string::npos &&
            h.Row(y).find('\xB3') != std::string::npos)
          listRow = h.Row(y);
      }
    });
    h.Key(kbEsc);
    testing::RunModal(d);
    EXPECT_EQ(d->size.x, c.dialogWidth) << c.screen;
    // Without this check an empty row would pass in the cases that expect a cut name, since the
    // name is not found in it either.
    ASSERT_FALSE(listRow.empty()) << screen;
    EXPECT_EQ(listRow.find(name) != std::string::npos, c.whole) << screen;
    delete d;
  }
}

}  // namespace
}  // namespace quill

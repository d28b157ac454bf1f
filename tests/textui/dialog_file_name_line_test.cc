// The name line of a file dialog starts with the mask it was given, not with the first file
// of the list: Enter right away in "save as" must not pick an existing file.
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

TEST(FileDialogNameLine, NameLineKeepsTheMaskUntilTheListIsUsed) {
  const fs::path root =
      fs::temp_directory_path() / ("quill_file_name_line_" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root);
  std::ofstream(root / "alpha.pas") << "a";
  std::ofstream(root / "beta.pas") << "b";
  const std::string dir = root.string() + "/";
  {
    THeadlessApp<> h;
    auto* d = new TFileDialog(dir + "*.pas", "Datei speichern unter", "~N~ame",
                              fdOKButton | fdHelpButton, 102);
    std::string atOpen, afterList;
    h.Checkpoint([&] { atOpen = d->fileName->Text(); });
    h.Key(kbTab);  // the file list: the name line follows the focused file
    h.Key(kbDown);
    h.Checkpoint([&] { afterList = d->fileName->Text(); });
    h.Key(kbEsc);
    testing::RunModal(d);
    EXPECT_EQ(atOpen, "*.pas");
    EXPECT_EQ(afterList, "beta.pas");
    delete d;
  }
  fs::remove_all(root);
}

}  // namespace
}  // namespace quill

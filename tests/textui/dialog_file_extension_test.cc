// A name typed without extension takes the extension of the dialog's mask when that is a
// plain one; a trailing "." asks for none, and an explicit extension or a "*" mask is kept.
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

struct ExtensionCase {
  const char* mask;
  const char* typed;
  const char* expected;  // relative to the dialog's directory
};

TEST(FileDialogExtension, TypedNameFollowsTheMaskExtension) {
  const fs::path root =
      fs::temp_directory_path() / ("quill_file_ext_" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "sub");
  std::ofstream(root / "Makefile") << "all:\n";
  const std::string dir = root.string() + "/";
  const ExtensionCase cases[] = {
      {"*.ED", "my", "my.ED"},
      {"*.ED", "my.", "my."},
      {"*.ED", "notes.txt", "notes.txt"},
      {"*.*", "Makefile", "Makefile"},
      {"*", "Makefile", "Makefile"},
      {"*.pas", "/tmp/x", "/tmp/x.pas"},
      // An existing file is opened as it is named, whatever the mask.
      {"*.PAS", "Makefile", "Makefile"},
  };
  for (const ExtensionCase& c : cases) {
    THeadlessApp<> h;
    auto* d = new TFileDialog(dir + c.mask, "Optionen sichern", "~N~ame", fdOKButton, 105);
    h.Checkpoint([&] { d->fileName->SetText(c.typed); });
    h.Key(kbEnter);
    const uint16_t result = testing::RunModal(d);
    const std::string want = c.expected[0] == '/' ? c.expected : dir + c.expected;
    EXPECT_NE(result, cmCancel) << c.typed;
    EXPECT_EQ(d->GetFileName(), want) << c.mask << " " << c.typed;
    delete d;
  }
  {
    // A directory is entered, never given an extension.
    THeadlessApp<> h;
    auto* d = new TFileDialog(dir + "*.ED", "Optionen sichern", "~N~ame", fdOKButton, 105);
    std::string shown;
    h.Checkpoint([&] { d->fileName->SetText("sub"); });
    h.Key(kbEnter);
    h.Checkpoint([&] { shown = d->fileName->Text(); });
    h.Key(kbEsc);
    testing::RunModal(d);
    EXPECT_EQ(shown, "*.ED");
    delete d;
  }
  fs::remove_all(root);
}

}  // namespace
}  // namespace quill

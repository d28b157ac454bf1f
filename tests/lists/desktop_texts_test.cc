// Texts named in a desktop file that changed since it was written: a deleted file comes back
// as a new, empty text; a file that became a directory, a FIFO or unreadable is left out after
// a message, and the rest of the desktop comes back.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "platform/dos_files.h"
#include "tests/lists/desktop_files_support.h"

namespace quill {
namespace {

using testing::TDesktopFileTest;

class DesktopTexts : public TDesktopFileTest {
 protected:
  std::string Make() {
    dir.Write("a.txt", "alpha\n");
    std::string b;
    for (int i = 1; i <= 40; ++i) b += "b" + std::to_string(i) + "\n";
    dir.Write("b.txt", b);
    dir.Write("c.txt", "gamma\n");
    // b.txt with its cursor on line 30, and a twin of it.
    return MakeDesktop("texte.dsk", {"a.txt", "b.txt", "c.txt"}, [] {
      TPickEntry at;
      at.CurLine = 30;
      at.CurCol = 2;
      for (TTextWindow* w : Texts())
        if (w->View->FileName() == ExpandPath("b.txt")) w->View->SetPosition(at);
    });
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (TTextWindow* w : Texts()) names.push_back(DisplayName(w));
    return names;
  }
  static std::string DisplayName(TTextWindow* w) {
    return std::filesystem::path(w->View->FileName()).filename().string();
  }
};

TEST_F(DesktopTexts, ADeletedFileComesBackAsANewEmptyText) {
  const std::string path = Make();
  std::filesystem::remove(dir.path() + "/b.txt");
  std::string shown;
  auto app = Start({"-D" + path}, shown);
  EXPECT_EQ(shown, "");
  EXPECT_EQ(Names(), (std::vector<std::string>{"c.txt", "b.txt", "a.txt"}));
  for (TTextWindow* w : Texts()) {
    if (DisplayName(w) != "b.txt") continue;
    EXPECT_EQ(w->View->LineCount(), 1);
    EXPECT_EQ(w->View->CurLine, 1) << "the stored line lies beyond the new text";
  }
}

TEST_F(DesktopTexts, AFileThatCannotBeReadIsLeftOutAfterAMessage) {
  const struct {
    const char* name;
    void (*change)(const std::string& file);
  } cases[] = {
      {"became a directory",
       [](const std::string& f) {
         std::filesystem::remove(f);
         std::filesystem::create_directory(f);
       }},
      {"became a FIFO",
       [](const std::string& f) {
         std::filesystem::remove(f);
         ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0);
       }},
  };
  for (const auto& c : cases) {
    const std::string path = Make();
    const std::string b = dir.path() + "/b.txt";
    c.change(b);
    std::string shown;
    {
      auto app = Start({"-D" + path}, shown);
      EXPECT_TRUE(Shows(shown,
                        "Fehler beim \x99"
                        "ffnen von"))
          << c.name << "\n"
          << shown;
      EXPECT_EQ(Names(), (std::vector<std::string>{"c.txt", "a.txt"})) << c.name;
    }
    Forget();
    std::filesystem::remove_all(b);
  }
}

// As an unprivileged user (root reads every file), in a child process: a file without read
// permission is left out, the others come back.
TEST_F(DesktopTexts, AFileWithoutReadPermissionIsLeftOut) {
  const std::string path = Make();
  const std::string help = dir.path() + "/QUILL.HLP";
  std::filesystem::copy_file(TEditorApp::helpFilePath, help);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path()))
    std::filesystem::permissions(entry.path(), std::filesystem::perms::all);
  std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
  std::filesystem::permissions(dir.path() + "/b.txt", std::filesystem::perms::none);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(77);
    if (::access((dir.path() + "/b.txt").c_str(), R_OK) == 0) ::_exit(78);
    TEditorApp::helpFilePath = help;
    std::string shown;
    auto app = Start({"-D" + path}, shown);
    const bool told = Shows(shown,
                            "Fehler beim \x99"
                            "ffnen von");
    const bool rest = Names() == std::vector<std::string>{"c.txt", "a.txt"};
    ::_exit(told && rest ? 0 : (told ? 2 : 1));
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "cannot become an unprivileged user";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: no message, 2: wrong windows, 78: file readable";
}

}  // namespace
}  // namespace quill

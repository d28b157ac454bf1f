// The emergency save and the offer of its copy: every modified text (once, however many
// windows show it) goes to NAME.SAV, texts without a name to the configuration directory,
// unmodified ones nowhere; opening a file with a newer copy offers it.
#include "app/emergency_save.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/config_search.h"
#include "app/editor_app.h"
#include "app_test_util.h"
#include "common/commands.h"
#include "common/program_context.h"
#include "editor/text_view.h"
#include "idle_test_util.h"
#include "storage/text_store.h"
#include "textui/event.h"

namespace quill {
namespace {

using testing::FileExistsAt;
using testing::ReadFileAt;

// Fixture for tests that modify texts by typed keys and then call the emergency save from a
// checkpoint, while the program is still running.
class EmergencySave : public ::testing::Test {
 protected:
  void TearDown() override { ConfigFiles() = TConfigFiles(); }
  std::string Path(const std::string& name) const { return dir.path() + "/" + name; }
  void Type(const std::string& text) {
    // Going through unsigned char keeps bytes from 0x80 up from turning into negative key codes
    // where char is signed: 0x84 stays 132 instead of becoming -124.
    for (char c : text) display.PushKey(static_cast<TKeyCode>(static_cast<unsigned char>(c)));
  }
  // Sets the file's time stamp seconds from now.
  void Touch(const std::string& name, int seconds) {
    // Stamps are set explicitly, to the second, so that a file can be older or newer than another
    // without the test having to wait.
    const time_t t = ::time(nullptr) + seconds;
    struct utimbuf times {
      t, t
    };
    ::utime(Path(name).c_str(), &times);
  }
  static std::vector<std::string> ConfigDirSaves() {
    std::vector<std::string> out;
    const std::filesystem::path dir =
        std::filesystem::path(quill::testing::TConfigIsolation::Home()) / "quill";
    // With the error code, a directory that does not exist yet gives an empty range instead of an
    // exception, so the result is simply an empty list.
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
      if (e.path().extension() == ".SAV") out.push_back(e.path().filename().string());
    return out;
  }

  // Declared first, so it is set up before the scratch directory and the display and taken down
  // after them.
  TContextScope context;
  TScratchDir dir;
  THeadlessDisplay display{80, 25};
};

TEST_F(EmergencySave, ModifiedTextsGoToTheirRecoveryFilesAndNothingElse) {
  dir.Write("a.txt", "alpha\nbeta\n");
  dir.Write("b.txt", "unchanged\n");
  TEditorApp app(display, {"a.txt", "b.txt"});
  TEmergencyResult result;
  // The directory may already hold copies from other tests, so the check below is for exactly one
  // more file than before.
  std::vector<std::string> before = ConfigDirSaves();
  // a.txt (window 1; b.txt is in front) modified,
  display.PushKey(kbAlt1);
  Type("x");
  // and a new text without a name.
  display.PushCheckpoint([&] { Message(TProgram::application, evCommand, cmNew, nullptr); });
  Type("neu");
  display.PushCheckpoint([&] { result = SaveModifiedTexts(); });
  app.Run();
  ASSERT_EQ(result.written.size(), 2u);
  EXPECT_TRUE(result.lost.empty());
  EXPECT_EQ(result.written[0], Path("a.txt.SAV"));
  // The key was typed at the start of the text, so the copy begins with "x", while the file itself
  // must keep its old content.
  EXPECT_EQ(ReadFileAt(Path("a.txt.SAV")), "xalpha\nbeta\n");
  EXPECT_EQ(ReadFileAt(Path("a.txt")), "alpha\nbeta\n");
  EXPECT_FALSE(FileExistsAt(Path("b.txt.SAV")));
  struct stat st {};
  ASSERT_EQ(::stat(Path("a.txt.SAV").c_str(), &st), 0);
  // Only the owner may read or write the copy, since it can contain private text.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  const std::vector<std::string> after = ConfigDirSaves();
  ASSERT_EQ(after.size(), before.size() + 1);
  // Just the typed characters are compared, so the check does not depend on how the last line
  // ends.
  EXPECT_EQ(ReadFileAt(result.written[1]).substr(0, 3), "neu");
  EXPECT_NE(result.written[1].find("NONAME00"), std::string::npos) << result.written[1];
}

TEST_F(EmergencySave, NothingIsWrittenWithoutChanges) {
  dir.Write("a.txt", "alpha\n");
  TEditorApp app(display, {"a.txt"});
  TEmergencyResult result;
  display.PushCheckpoint([&] { result = SaveModifiedTexts(); });
  app.Run();
  EXPECT_TRUE(result.written.empty());
  EXPECT_FALSE(FileExistsAt(Path("a.txt.SAV")));
}

TEST_F(EmergencySave, ADirectoryThatTakesNoFileSendsTheCopyToTheConfigurationDirectory) {
  dir.Write("a.txt", "alpha\n");
  // The recovery name is taken by a directory: it cannot become a file.
  std::filesystem::create_directory(Path("a.txt.SAV"));
  TEditorApp app(display, {"a.txt"});
  TEmergencyResult result;
  Type("y");
  display.PushCheckpoint([&] { result = SaveModifiedTexts(); });
  app.Run();
  ASSERT_EQ(result.written.size(), 1u);
  // Position 0 means that the path begins with the test's private home directory, so the copy did
  // not stay beside the file.
  EXPECT_EQ(result.written[0].find(quill::testing::TConfigIsolation::Home()), 0u);
  EXPECT_EQ(ReadFileAt(result.written[0]), "yalpha\n");
  EXPECT_EQ(ReadFileAt(Path("a.txt")), "alpha\n");
}

struct TOfferCase {
  const char* name;
  int recoveryAge;  // seconds relative to the file
  TKeyCode answer;  // kbNoKey: no question expected
  const char* text;
  bool modified;
};

TEST_F(EmergencySave, OpeningAFileWithANewerCopyOffersIt) {
  const TOfferCase cases[] = {
      {"newer copy, Ja", 60, kbEnter, "saved copy", true},
      {"newer copy, Nein", 60, kbEsc, "on disk", false},
      {"older copy", -60, kbNoKey, "on disk", false},
  };
  // All cases share one scratch directory, so both files are written afresh each round. The stamps
  // are set only after both writes, because writing would change them again.
  for (const TOfferCase& c : cases) {
    dir.Write("a.txt", "on disk\n");
    dir.Write("a.txt.SAV", "saved copy\n");
    Touch("a.txt", 0);
    Touch("a.txt.SAV", c.recoveryAge);
    std::string box, line;
    // Starts as the opposite of the expected value, so the case fails if the last checkpoint never
    // runs or finds no active view.
    bool modified = !c.modified;
    {
      TEditorApp app(display, {});
      display.PushCheckpoint([&] {
        std::string name = "a.txt";
        // The event carries the address of the local string, which stays valid until Message
        // returns.
        Message(TProgram::application, evCommand, cmOpenFile, &name);
      });
      // Steps for the question are queued only when one is expected. For the older copy, the next
      // checkpoint must already see the opened text.
      if (c.answer != kbNoKey) {
        display.PushCheckpoint([&] { box = display.Text(); });
        display.PushKey(c.answer);
      }
      display.PushCheckpoint([&] {
        TTextView* v = TTextView::LastActive;
        if (!v || !v->Store) return;
        line = v->Store->GetLine(0);
        modified = v->Store->Modified;
      });
      app.Run();
    }
    if (c.answer != kbNoKey) {
      EXPECT_NE(box.find("Von a.txt gibt es eine"), std::string::npos) << c.name << box;
      EXPECT_NE(box.find("Notsicherung laden?"), std::string::npos) << c.name << box;
    }
    EXPECT_EQ(line, c.text) << c.name;
    EXPECT_EQ(modified, c.modified) << c.name;
    // The file on disk is left as it is.
    EXPECT_EQ(ReadFileAt(Path("a.txt")), "on disk\n") << c.name;
    // TearDown runs only after the whole loop, so the shared names and flags are reset here for
    // the next round.
    ConfigFiles() = TConfigFiles();
  }
}

}  // namespace
}  // namespace quill

// The option menu commands through their file dialogs.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "app/config_search.h"
#include "app/options_file.h"
#include "app/options_host.h"
#include "common/commands.h"
#include "tests/support/headless_app.h"

namespace quill {
namespace {

using testing::THeadlessApp;

// Runs menu commands against the process-wide options and file names, so each test saves them
// first and puts them back, and works in a temporary directory of its own. A command returns after
// its dialog has closed, so keys and checkpoints have to be queued before it is called.
class OptionsMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/quill-optmenu-XXXXXX";
    // mkdtemp writes the final name over the X characters, so the template must be a writable
    // array.
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    savedOptions_ = Options();
    savedName_ = ConfigFiles().Name(TConfigKind::Options);
    savedFlag_ = ConfigFiles().WriteBack(TConfigKind::Options);
    OptionsHooks().applyMouse = nullptr;
  }
  void TearDown() override {
    Options() = savedOptions_;
    // Copying the struct back is not enough, because file options and swap optimization hold
    // settings handed on earlier.
    ApplyOptionFlags(Options());
    ConfigFiles().Name(TConfigKind::Options) = savedName_;
    ConfigFiles().WriteBack(TConfigKind::Options) = savedFlag_;
    std::system(("rm -rf '" + dir_ + "'").c_str());
  }
  // The cast through uint8_t keeps characters above 0x7F from turning into negative key codes.
  void Type(THeadlessApp<>& h, const std::string& text) {
    for (char c : text) h.Key(static_cast<TKeyCode>(static_cast<uint8_t>(c)));
  }
  // A file that cannot be opened gives an empty vector, which the size checks then report.
  static std::vector<uint8_t> Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  std::string dir_;
  TOptions savedOptions_;
  std::string savedName_;
  bool savedFlag_ = false;
};

TEST_F(OptionsMenu, SaveAsWritesTheChosenFileAndMakesItTheOptionsFile) {
  THeadlessApp<> h;
  ConfigFiles().Name(TConfigKind::Options) = "QUILL.ED";
  ConfigFiles().WriteBack(TConfigKind::Options) = false;
  Options().TabSize = 6;
  std::string title;
  // Queued ahead of the typed name, so it looks at the screen while the dialog is open.
  h.Checkpoint([&] {
    for (int y = 0; y < 25; ++y)
      if (h.Row(y).find("Optionen sichern") != std::string::npos) title = h.Row(y);
  });
  Type(h, dir_ + "/proj.ED");
  h.Key(kbEnter);
  EXPECT_TRUE(HandleOptionsCommand(cmSaveOptionsAs));
  EXPECT_FALSE(title.empty()) << "the dialog has its title";
  std::vector<uint8_t> bytes = Read(dir_ + "/proj.ED");
  ASSERT_EQ(bytes.size(), 1944u);
  // Skips the length byte; the tab size is stored as the digit '6', not as the number 6.
  EXPECT_EQ(bytes[options_layout::TabSize + 1], '6');
  EXPECT_EQ(ConfigFiles().Name(TConfigKind::Options), dir_ + "/proj.ED");
  EXPECT_TRUE(ConfigFiles().WriteBack(TConfigKind::Options));
}

TEST_F(OptionsMenu, LoadTakesTheChosenFile) {
  TOptions stored = BuiltInOptions();
  stored.TabSize = 5;
  stored.Env.UnixLineEnds = true;
  // Setting a flag in Env leaves EnvironmentWord unchanged, so the word is brought into line
  // before encoding.
  stored.PackWords();
  std::vector<uint8_t> bytes = EncodeOptionsRecord(stored, "");
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the dialog asks for it.
  std::ofstream(dir_ + "/other.ED", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  THeadlessApp<> h;
  ConfigFiles().Name(TConfigKind::Options) = "QUILL.ED";
  Type(h, dir_ + "/other.ED");
  h.Key(kbEnter);
  EXPECT_TRUE(HandleOptionsCommand(cmLoadOptions));
  EXPECT_EQ(Options().TabSize, 5);
  EXPECT_TRUE(Options().Env.UnixLineEnds);
  EXPECT_EQ(ConfigFiles().Name(TConfigKind::Options), dir_ + "/other.ED");
  EXPECT_TRUE(ConfigFiles().WriteBack(TConfigKind::Options));
}

// Cancelling still counts as handling the command, hence true, but no file appears and the name
// stays.
TEST_F(OptionsMenu, CancelledFileDialogChangesNothing) {
  THeadlessApp<> h;
  ConfigFiles().Name(TConfigKind::Options) = dir_ + "/QUILL.ED";
  h.Key(kbEsc);
  EXPECT_TRUE(HandleOptionsCommand(cmSaveOptionsAs));
  EXPECT_NE(access((dir_ + "/QUILL.ED").c_str(), F_OK), 0);
  EXPECT_EQ(ConfigFiles().Name(TConfigKind::Options), dir_ + "/QUILL.ED");
}

TEST_F(OptionsMenu, WrittenAtTheEndOnlyWithBit3AndTheWriteBackFlag) {
  THeadlessApp<> h;
  const std::string name = dir_ + "/QUILL.ED";
  ConfigFiles().Name(TConfigKind::Options) = name;
  const std::tuple<bool, bool, bool> cases[] = {
      {false, true, false}, {true, false, false}, {true, true, true}};
  for (const auto& [bit3, writeBack, written] : cases) {
    // Removes the file of the previous case, which would otherwise pass for a new one. The writing
    // case comes last because its file is read after the loop.
    unlink(name.c_str());
    Options().Env.SaveOptions = bit3;
    ConfigFiles().WriteBack(TConfigKind::Options) = writeBack;
    WriteOptionsWhenWanted();
    EXPECT_EQ(access(name.c_str(), F_OK) == 0, written) << bit3 << writeBack;
  }
  EXPECT_EQ(Read(name).size(), 1944u);
}

TEST_F(OptionsMenu, OtherCommandsAreNotTaken) {
  THeadlessApp<> h;
  EXPECT_FALSE(HandleOptionsCommand(cmSave));
  // Queued before the command so that a dialog it opens can end.
  h.Key(kbEnter);
  EXPECT_TRUE(HandleOptionsCommand(cmSystemInfo));
}

}  // namespace
}  // namespace quill

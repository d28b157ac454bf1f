// Settings live in the user's configuration directory: saved from one project directory, they
// are in force when the program starts in another; the help and INI files are found beside
// the program or in the installed data directory.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "app/config_search.h"
#include "app/editor_app.h"
#include "app/ini_file.h"
#include "app_test_util.h"
#include "common/commands.h"
#include "common/options.h"
#include "platform/headless_display.h"
#include "textui/program.h"

namespace quill {
namespace {

namespace fs = std::filesystem;

class ConfigPlaces : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/quill_places_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    root_ = tmpl;
    if (const char* old = ::getenv("XDG_CONFIG_HOME")) oldXdg_ = old;
    ::setenv("XDG_CONFIG_HOME", (root_ + "/conf").c_str(), 1);
  }
  void TearDown() override {
    ::setenv("XDG_CONFIG_HOME", oldXdg_.c_str(), 1);
    ConfigFiles() = TConfigFiles();
    Options() = BuiltInOptions();
    fs::remove_all(root_);
  }
  std::string root_, oldXdg_;
};

TEST_F(ConfigPlaces, OptionsSavedInOneDirectoryAreInForceInAnother) {
  const std::string file = root_ + "/conf/quill/QUILL.ED";
  {
    TScratchDir project;
    THeadlessDisplay display{80, 25};
    TEditorApp app(display, {});
    // No file anywhere: the options file is the built-in name in the configuration directory.
    EXPECT_EQ(ConfigFiles().Name(TConfigKind::Options), file);
    EXPECT_FALSE(fs::exists(root_ + "/conf"));
    display.PushCheckpoint([] {
      Options().TabSize = 7;
      TProgram::application->PutEvent(TEvent::Command(cmSaveOptionsAs));
    });
    display.PushKey(kbEnter);  // the proposed name
    display.PushKey(kbAltX);
    app.Run();
  }
  ASSERT_TRUE(fs::exists(file)) << "\"Optionen sichern\" proposes the configuration directory";
  EXPECT_EQ(fs::status(root_ + "/conf/quill").permissions() & fs::perms::all, fs::perms::owner_all);
  ConfigFiles() = TConfigFiles();
  Options() = BuiltInOptions();
  {
    TScratchDir other;
    THeadlessDisplay display{80, 25};
    TEditorApp app(display, {});
    EXPECT_EQ(ConfigFiles().Name(TConfigKind::Options), file);
    EXPECT_EQ(Options().TabSize, 7);
    display.PushKey(kbAltX);
    app.Run();
  }
}

TEST_F(ConfigPlaces, HelpAndIniFilesAreFoundInTheirPlaces) {
  TDataPlaces places{root_ + "/conf/quill/", root_ + "/bin/", {root_ + "/share/quill/"}};
  for (const char* d : {"/conf/quill", "/bin", "/share/quill"}) fs::create_directories(root_ + d);
  auto put = [this](const char* rel) { std::ofstream(root_ + rel) << "x"; };
  // Nothing there: the names beside the executable (missing: defaults, help reported).
  EXPECT_EQ(HelpFilePath(places), root_ + "/bin/QUILL.HLP");
  EXPECT_EQ(IniFilePath(places), root_ + "/bin/QUILLORA.INI");
  // Installed: the data directory.
  put("/share/quill/QUILL.HLP");
  put("/share/quill/QUILLORA.INI");
  EXPECT_EQ(HelpFilePath(places), root_ + "/share/quill/QUILL.HLP");
  EXPECT_EQ(IniFilePath(places), root_ + "/share/quill/QUILLORA.INI");
  // Beside the executable comes first.
  put("/bin/QUILL.HLP");
  put("/bin/QUILLORA.INI");
  EXPECT_EQ(HelpFilePath(places), root_ + "/bin/QUILL.HLP");
  EXPECT_EQ(IniFilePath(places), root_ + "/bin/QUILLORA.INI");
  // The user's own INI file before both; the help file is not looked for there.
  put("/conf/quill/QUILLORA.INI");
  put("/conf/quill/QUILL.HLP");
  EXPECT_EQ(IniFilePath(places), root_ + "/conf/quill/QUILLORA.INI");
  EXPECT_EQ(HelpFilePath(places), root_ + "/bin/QUILL.HLP");
}

}  // namespace
}  // namespace quill

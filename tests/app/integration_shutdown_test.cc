// The end of the program writes the options file back when the user asked for it, under
// the name it was read from.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "app/config_search.h"
#include "app/editor_app.h"
#include "app/options_file.h"
#include "app_test_util.h"
#include "common/options.h"
#include "platform/headless_display.h"
#include "textui/app_palette.h"

namespace quill {
namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stored tab size: a string[2] at offset 31.
std::string StoredTabSize(const std::string& image) {
  if (image.size() < 34) return {};
  return image.substr(32, static_cast<uint8_t>(image[31]));
}

class ShutdownIntegration : public ::testing::Test {
 protected:
  void TearDown() override {
    ConfigFiles() = TConfigFiles();
    Options() = BuiltInOptions();
  }
  void WriteOptionsFile(bool saveAtEnd) {
    TOptions o = BuiltInOptions();
    o.Env.SaveOptions = saveAtEnd;
    o.TabSize = 8;
    o.PackWords();
    std::vector<uint8_t> bytes = EncodeOptionsRecord(o, AppPalette(apColor));
    dir.Write("QUILL.ED", std::string(bytes.begin(), bytes.end()));
  }
  TScratchDir dir;
  THeadlessDisplay display{80, 25};
};

struct TShutdownCase {
  const char* name;
  bool saveAtEnd;
  const char* tabSizeAfter;
};

TEST_F(ShutdownIntegration, OptionsFileWrittenAtTheEndOnlyWhenWanted) {
  const TShutdownCase cases[] = {{"environment bit 3 on", true, "4"},
                                 {"environment bit 3 off", false, "8"}};
  for (const TShutdownCase& c : cases) {
    WriteOptionsFile(c.saveAtEnd);
    {
      TEditorApp app(display, {});
      ASSERT_EQ(app.StartupExitCode(), 0);
      ASSERT_EQ(Options().TabSize, 8) << c.name;
      Options().TabSize = 4;
      app.Run();
    }
    EXPECT_EQ(StoredTabSize(ReadAll(dir.path() + "/QUILL.ED")), c.tabSizeAfter) << c.name;
    ConfigFiles() = TConfigFiles();
    Options() = BuiltInOptions();
  }
}

TEST_F(ShutdownIntegration, BuiltInNameIsNotCreatedWithoutAFileAtStart) {
  // Without an options file the built-in name has no write-back flag: nothing appears.
  Options() = BuiltInOptions();
  {
    TEditorApp app(display, {});
    Options().Env.SaveOptions = true;
    app.Run();
  }
  EXPECT_FALSE(std::ifstream(dir.path() + "/QUILL.ED").good());
}

}  // namespace
}  // namespace quill

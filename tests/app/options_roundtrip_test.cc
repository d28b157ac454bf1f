// Options changed in the dialogs, written, and read back by a new process give the same state.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "app/options_commands.h"
#include "app/options_dialogs.h"
#include "app/options_file.h"
#include "tests/support/headless_app.h"
#include "textui/desktop.h"

namespace quill {
namespace {

using testing::THeadlessApp;

class TPaletteHost : public TOptionsHost {
 public:
  std::string palette = std::string(167, '\x17');
  std::vector<std::string> errors;
  void ShowError(std::string_view t) override { errors.emplace_back(t); }
  std::string ApplicationPalette() const override { return palette; }
  void SetApplicationPalette(std::string_view p) override { palette = p; }
  void OptionsChanged(const TOptions&) override { ++optionsChanged; }
  int optionsChanged = 0;
};

std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The new process: starts from the built-in options, reads the file as at start-up and
// writes what it got. Its exit code says how far it came.
[[noreturn]] void ReadInNewProcess(const std::string& in, const std::string& out) {
  Options() = BuiltInOptions();
  TPaletteHost host;
  host.palette = std::string(167, '\x07');
  std::string name = in;
  ReadOptionsAtStart(name, Options(), host);
  if (!host.errors.empty()) _exit(2);
  if (name != in) _exit(3);
  _exit(WriteOptions(out, true, Options(), host) ? 0 : 4);
}

TEST(OptionsRoundTrip, DialogsToFileToNewProcess) {
  char tmpl[] = "/tmp/quill-roundtrip-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  std::string dir = tmpl;
  TOptions o = BuiltInOptions();
  TPaletteHost host;
  {
    THeadlessApp<> h;
    // Editor options: word wrap on, tab size 3, columns 4 to 70.
    for (int i = 0; i < 9; ++i) h.Key(kbDown);
    h.Key(kbSpace);
    h.Key(kbAltG);
    h.Key('3');
    h.Key(kbAltN);
    h.Key('4');
    h.Key(kbAltS);
    h.Key('7');
    h.Key('0');
    h.Key(kbEnter);
    ASSERT_TRUE(RunEditorOptions(o, host));
    // Environment options: write the options file, UNIX line ends, extension "cc".
    h.Key(kbTab);
    h.Key(kbSpace);
    for (int i = 0; i < 3; ++i) h.Key(kbTab);
    h.Key(kbDown);
    h.Key(kbSpace);
    h.Key(kbAltD);
    h.Key('c');
    h.Key('c');
    h.Key(kbEnter);
    ASSERT_TRUE(RunEnvironmentOptions(o, host));
    // Mouse: a longer double-click delay.
    h.Key(kbAltD);
    h.Key(kbRight);
    h.Key(kbEnter);
    ASSERT_TRUE(RunMouseKeyboardOptions(o, host));
  }
  EXPECT_TRUE(o.Editor.WordWrap);
  EXPECT_EQ(o.TabSize, 3);
  EXPECT_EQ(o.StartColumn, 4);
  EXPECT_EQ(o.EndColumn, 70);
  EXPECT_TRUE(o.Env.SaveOptions);
  EXPECT_TRUE(o.Env.UnixLineEnds);
  EXPECT_EQ(o.DefaultExt, "CC");
  EXPECT_EQ(o.Input.DoubleClickDelay, 9);
  host.palette[12] = '\x4E';

  const std::string first = dir + "/first.ED", second = dir + "/second.ED";
  ASSERT_TRUE(WriteOptions(first, true, o, host));
  ASSERT_EQ(ReadAll(first).size(), 1944u);

  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) ReadInNewProcess(first, second);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);

  std::vector<uint8_t> back = ReadAll(second);
  EXPECT_EQ(back, ReadAll(first)) << "the new process writes the same record";
  TOptions read = BuiltInOptions();
  ASSERT_EQ(TakeOptionsRecord(back, read, TOptionsTake::AtStart, true).Check, TOptionsCheck::Ok);
  read.UnpackWords();
  o.PackWords();
  EXPECT_EQ(read, o);
  std::system(("rm -rf '" + dir + "'").c_str());
}

}  // namespace
}  // namespace quill

// Start-up as the whole program does it: cursor and palette switches, the memory checks, the
// Ctrl-Break prompt in the running program, and the binary's own output.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "app/config_search.h"
#include "app/ctrl_break.h"
#include "app/editor_app.h"
#include "app_test_util.h"
#include "common/commands.h"
#include "common/options.h"
#include "editor/text_view.h"
#include "editor/text_window.h"
#include "platform/headless_display.h"
#include "platform/memory.h"
#include "textui/desktop.h"

namespace quill {
namespace {

// Gives the first text window in SubViews() order that is not the clipboard, which is the one
// opened last, or nullptr if there is none.
TTextWindow* FrontTextWindow() {
  for (TView* v : TProgram::deskTop->SubViews())
    if (auto* w = dynamic_cast<TTextWindow*>(v); w && !w->IsClipboard) return w;
  return nullptr;
}

// Numbered lines with DOS line ends; the cases ask for 300 so that the lines they jump to exist.
std::string Lines(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i) s += "Zeile " + std::to_string(i) + "\r\n";
  return s;
}

class StartupTest : public ::testing::Test {
 protected:
  // The palette is static and outlives the application, so a case that switched it would otherwise
  // affect the next one.
  void TearDown() override {
    ConfigFiles() = TConfigFiles();
    TProgram::appPalette = apColor;
  }
  TScratchDir dir;
  THeadlessDisplay display{80, 25};
};

TEST_F(StartupTest, CursorSwitchesGoToTheFileOpenedLast) {
  dir.Write("a.txt", Lines(300));
  dir.Write("b.txt", Lines(300));
  struct Case {
    TArgs args;
    int line, column;
  } cases[] = {
      {{"a.txt", "b.txt", "-Z200"}, 200, 1},
      {{"b.txt", "-S10"}, 1, 10},
      {{"-Z120", "-S5", "a.txt"}, 120, 5},
  };
  for (const auto& c : cases) {
    THeadlessDisplay d{80, 25};
    TEditorApp app(d, c.args);
    TTextWindow* w = FrontTextWindow();
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->View, nullptr);
    EXPECT_EQ(w->View->CurLine, c.line) << c.args[0];
    EXPECT_EQ(w->View->CurCol, c.column) << c.args[0];
  }
}

TEST_F(StartupTest, PaletteSwitch) {
  struct Case {
    const char* sw;
    // One switch uses a small letter, to show that case does not matter there.
    int palette;
  } cases[] = {{"-CM", apMonochrome}, {"-Cl", apBlackWhite}, {"-CC", apColor}};
  for (const auto& c : cases) {
    THeadlessDisplay d{80, 25};
    // Set back each time, so the result comes from this switch and not from the round before.
    TProgram::appPalette = apColor;
    TEditorApp app(d, {c.sw});
    EXPECT_EQ(TProgram::appPalette, c.palette) << c.sw;
  }
}

TEST_F(StartupTest, ColourlessTerminalIsMonochromeUnlessSwitched) {
  ::setenv("NO_COLOR", "1", 1);
  {
    THeadlessDisplay d{80, 25};
    TEditorApp app(d, {});
    EXPECT_EQ(TProgram::appPalette, apMonochrome);
  }
  {
    THeadlessDisplay d{80, 25};
    // The variable is still set here, so this shows that the switch wins over it.
    TEditorApp app(d, {"-CC"});
    EXPECT_EQ(TProgram::appPalette, apColor);
  }
  ::unsetenv("NO_COLOR");
}

TEST_F(StartupTest, MonochromeDisablesCharacterSetCommands) {
  TEditorApp app(display, {"-CM"});
  for (TCommand c : {cmScreenFont, cmSaveFontsAs, cmLoadFonts, cmPrinterFont})
    EXPECT_FALSE(TView::CommandEnabled(c)) << c;
}

TEST_F(StartupTest, NoClipboardForLackOfMemoryEndsWithCode8) {
  size_t saved = ConvBudget();
  // The shortage must be there before the constructor runs, because the constructor itself shows
  // the box. That is also why the answer is queued first and Run() is never called. The old budget
  // returns only after the application is gone.
  ConvSetBudget(4096);
  std::string box;
  display.PushCheckpoint([&] { box = display.Text(); });
  display.PushKey(kbEnter);
  {
    TEditorApp app(display, {});
    EXPECT_EQ(app.StartupExitCode(), 8);
  }
  ConvSetBudget(saved);
  EXPECT_NE(box.find("Quillora Editor kann wegen"), std::string::npos) << box;
}

TEST_F(StartupTest, CtrlBreakInTheRunningProgram) {
  std::string prompt;
  TInputEvent brk;
  // Ctrl-Break is not a key code but an input kind of its own, so it goes in through PushInput().
  brk.kind = TInputKind::Break;
  display.PushInput(brk);
  display.PushCheckpoint([&] { prompt = display.Row(24); });
  display.PushKey(kbEsc);
  bool ended = false;
  // The callback refers to the local "ended", so it is taken out again before the case returns.
  // Esc goes on with the program, and the callback must not be called.
  SetBreakExit([&] { ended = true; });
  {
    TEditorApp app(display, {});
    app.Run();
  }
  SetBreakExit(nullptr);
  EXPECT_FALSE(ended);
  EXPECT_EQ(prompt.substr(0, 17), " Break ausgel\x94st!");
}

// The program binary itself.
struct TRun {
  // Stays -1 if the program could not be started or did not end by an exit.
  int code = -1;
  std::string out;
};

TRun RunQuill(const std::string& argsAndRedirects, const std::string& env = "") {
  // A shell runs this line, so env can be an assignment such as QUILL_CONV_KB=100 in front of the
  // program, and the arguments may contain redirections. Error output is joined to standard
  // output, as popen() reads only the latter.
  std::string cmd = env + " " QUILL_BINARY_DIR "/bin/quill " + argsAndRedirects + " 2>&1";
  TRun r;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  int status = ::pclose(p);
  if (WIFEXITED(status)) r.code = WEXITSTATUS(status);
  return r;
}

TEST(QuillBinary, HelpTextExactlyAndExitCode1) {
  // The last one is quoted so that the shell does not take the question mark as a file pattern.
  for (const char* sw : {"-?", "-h", "--help", "'?'"}) {
    TRun r = RunQuill(sw);
    EXPECT_EQ(r.code, 1) << sw;
    // The same text the terminal case expects on the screen.
    std::ifstream f(QUILL_SOURCE_DIR "/tests/e2e/help/screen", std::ios::binary);
    // The extra parentheses keep this from being read as the declaration of a function. A file
    // that cannot be opened gives an empty string, which the next line catches.
    std::string expected((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(r.out, expected) << sw;
  }
  // Not as second parameter: then it is an ignored switch (and here there is no terminal).
  TRun r = RunQuill("a.txt -? </dev/null");
  EXPECT_EQ(r.out.find("Aufrufsyntax"), std::string::npos);
}

TEST(QuillBinary, VersionLine) {
  TRun r = RunQuill("--version");
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, "Quillora Editor   Version 2.43\n");
}

TEST(QuillBinary, TooLittleMemory) {
  TRun r = RunQuill("a.txt", "QUILL_CONV_KB=100");
  EXPECT_EQ(r.code, 8);
  EXPECT_NE(r.out.find("Nicht genug freies RAM vorhanden, um Quillora Editor zu starten.\n"
                       "Es werden als mindestens 512 KB benoetigt.\n"),
            std::string::npos)
      << r.out;
}

TEST(QuillBinary, NoTerminalGivesAMessage) {
  TRun r = RunQuill("a.txt </dev/null");
  EXPECT_NE(r.code, 0);
  EXPECT_NE(r.out.find("Terminal"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace quill

namespace quill {
namespace {

// Takes every key except Alt-X and clears the event so that nobody else acts on it; Alt-X goes on
// to the base class, so the program can still be left. The list belongs to the caller and has to
// outlive the window.
class TKeyRecorder : public TWindow {
 public:
  explicit TKeyRecorder(std::vector<TKeyCode>& keys)
      : TWindow(TRect(0, 0, 40, 10), "Tasten", 0), keys_(keys) {}
  void HandleEvent(TEvent& event) override {
    if (event.what == evKeyDown && event.keyDown.keyCode != kbAltX) {
      keys_.push_back(event.keyDown.keyCode);
      ClearEvent(event);
      return;
    }
    TWindow::HandleEvent(event);
  }

 private:
  std::vector<TKeyCode>& keys_;
};

TEST_F(StartupTest, KeysAreTranslatedOnTheirWay) {
  std::vector<TKeyCode> keys;
  display.PushKey(0x48E0);               // grey Up
  display.PushKey(0x4737, kbLeftShift);  // Shift + pad 7
  display.PushKey(kbGrayEnter);
  display.PushKey(0x1E61);
  TEditorApp app(display, {});
  TProgram::deskTop->Insert(new TKeyRecorder(keys));
  app.Run();
  // The first three arrive as the plain key codes, and with Shift the 7 of the number pad becomes
  // Home. 0x1E61 needs no translation and passes unchanged.
  EXPECT_EQ(keys, (std::vector<TKeyCode>{kbUp, kbHome, kbEnter, 0x1E61}));
}

TEST_F(StartupTest, OpenFileCommandAnswersWithTheWindow) {
  dir.Write("x.txt", "x\n");
  TEditorApp app(display, {});
  std::string name = "x.txt";
  // infoPtr is used in both directions: it carries the name in and the opened window out. The case
  // therefore keeps the event and reads it after HandleEvent().
  TEvent e = TEvent::Command(cmOpenFile, &name);
  app.HandleEvent(e);
  auto* w = static_cast<TTextWindow*>(e.message.infoPtr);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(FrontTextWindow(), w);
  EXPECT_EQ(w->number, 1);
}

}  // namespace
}  // namespace quill

namespace quill {
namespace {

TEST_F(StartupTest, DefaultExtensionForNamesWithout) {
  // Saved by hand, because TearDown() of this fixture does not restore the options.
  std::string saved = Options().DefaultExt;
  Options().DefaultExt = "PAS";
  {
    THeadlessDisplay d{80, 25};
    // No such file exists, so the new window takes the default extension. In the next block "prog"
    // has no extension either and finds the existing prog.PAS.
    TEditorApp app(d, {"test"});
    ASSERT_NE(FrontTextWindow(), nullptr);
    EXPECT_EQ(FrontTextWindow()->title, "test.PAS");
  }
  dir.Write("prog.PAS", "x\n");
  {
    THeadlessDisplay d{80, 25};
    TEditorApp app(d, {"prog"});
    ASSERT_NE(FrontTextWindow(), nullptr);
    EXPECT_EQ(FrontTextWindow()->title, "prog.PAS");
  }
  Options().DefaultExt = "*";
  {
    // Without a default extension every "name.*" counts; a plain new name stays as it is.
    dir.Write("prog.c", "x\n");
    THeadlessDisplay d{80, 25};
    TEditorApp app(d, {"neu"});
    ASSERT_NE(FrontTextWindow(), nullptr);
    EXPECT_EQ(FrontTextWindow()->title, "neu");
  }
  Options().DefaultExt = saved;
}

}  // namespace
}  // namespace quill

// The child programs in the running program: dialogs, runs of real programs, the output
// windows, "DOS-Bildschirm", marking and copying.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "app/editor_app.h"
#include "common/options.h"
#include "common/program_context.h"
#include "devtools/child_dialogs.h"
#include "devtools/child_module.h"
#include "devtools/child_programs.h"
#include "editor/clipboard.h"
#include "editor/text_view.h"
#include "gtest/gtest.h"
#include "platform/headless_display.h"
#include "storage/text_file.h"
#include "storage/text_store.h"
#include "textui/desktop.h"
#include "textui/stream_memory.h"
#include "textui/stream_registry.h"
#include "textui/stream_views.h"

namespace quill {
namespace {

// Gives each test a temporary current directory, so relative file names in programs and scripts
// land there and disappear with it. A test first queues checkpoints and keys in the display and
// then calls app.Run(), which works through them in that order. What a dialog or window showed is
// copied into strings during the run and compared afterwards.
class ChildUi : public ::testing::Test {
 protected:
  // Declared first, so the context exists before the display and the options are made and goes
  // away after them.
  TContextScope context;
  void SetUp() override {
    char tmpl[] = "/tmp/quill_childui_XXXXXX";
    dir = ::mkdtemp(tmpl);
    old = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    // There are two sets of options: the program's own, reset here, and the fixture's copy, which
    // the tests change and pass to the dialogs and runs.
    Options() = BuiltInOptions();
    options = BuiltInOptions();
  }
  void TearDown() override {
    // The process has to leave the directory before it is removed, and later tests need the old
    // one back.
    std::filesystem::current_path(old);
    std::filesystem::remove_all(dir);
  }
  // Runs the program over the script; `at` runs where the script reaches it.
  void Script(std::function<void()> at) { display.PushCheckpoint(std::move(at)); }
  bool ScreenHas(const std::string& text) const {
    return display.Text().find(text) != std::string::npos;
  }
  std::string dir;
  std::filesystem::path old;
  THeadlessDisplay display{80, 25};
  TOptions options;
  TProgramHandover handover;
};

TEST_F(ChildUi, ChildOptionsDialog) {
  TEditorApp app(display, {});
  options.Programs[0].ParameterLine = "-c @";
  options.Child.RedirectOutput = true;
  bool taken = false;
  std::string shown;
  // The dialog runs inside this checkpoint and returns when it is closed. The keys queued after it
  // therefore go to the dialog, and taken gets its value after the last of them.
  Script([&] { taken = RunChildOptionsDialog(options); });
  // The dialog opens with the first line focused: type behind its text, switch
  // "1. vor 2." on with its hot key, then OK.
  display.PushKey(kbEnd);
  display.PushPaste(" -Wall");
  // Taken before Alt-P, which is why "1. vor 2." still appears without its cross in the text
  // compared below.
  display.PushCheckpoint([&] { shown = display.Text(); });
  display.PushKey(0x1900, kbAltShift);  // Alt-P
  display.PushKey(kbEnter);
  app.Run();
  EXPECT_NE(shown.find("Optionen f\x81r Tochterprogramme"), std::string::npos);
  EXPECT_NE(shown.find("Parameter des 1. Programms"), std::string::npos);
  EXPECT_NE(shown.find("[X] Ausgabe in Datei umleiten"), std::string::npos);
  EXPECT_NE(shown.find("[X] XMS-Speicher verwenden"), std::string::npos);
  EXPECT_NE(shown.find("[ ] 1. vor 2. Programm, wenn ver\x84ndert"), std::string::npos);
  ASSERT_TRUE(taken);
  EXPECT_EQ(options.Programs[0].ParameterLine, "-c @ -Wall");
  EXPECT_TRUE(options.Child.FirstBeforeSecond);
  EXPECT_TRUE(options.Child.RedirectOutput);
}

TEST_F(ChildUi, ChildOptionsDialogCancelChangesNothing) {
  TEditorApp app(display, {});
  options.Programs[1].ParameterLine = "link";
  const TOptions before = options;
  // Starts as true so that false can only come from the dialog.
  bool taken = true;
  Script([&] { taken = RunChildOptionsDialog(options); });
  // Without typed text an unchanged set of options would prove nothing.
  display.PushPaste("xyz");
  display.PushKey(kbEsc);
  app.Run();
  EXPECT_FALSE(taken);
  EXPECT_EQ(options, before);
}

TEST_F(ChildUi, ParameterPrompt) {
  TEditorApp app(display, {});
  // The leading blank is part of the text and has to survive the dialog, as it separates the
  // parameters when the line is put together again.
  std::string text = " /W";
  bool ok = false;
  std::string shown;
  Script([&] { ok = RunParameterPrompt(text); });
  display.PushCheckpoint([&] { shown = display.Text(); });
  display.PushKey(kbEnd);
  display.PushPaste(" /X");
  display.PushKey(kbEnter);
  app.Run();
  EXPECT_TRUE(ok);
  EXPECT_EQ(text, " /W /X");
  EXPECT_NE(shown.find("Programmparameter"), std::string::npos);
  EXPECT_NE(shown.find("Programmparameter angeben"), std::string::npos);
  // The box stands at column 8 and ends at the desktop's bottom (it cannot start at row 17).
  EXPECT_EQ(display.Row(0).substr(0, 7), "  Datei");
}

TEST_F(ChildUi, SelectProgramTakesTheFullNameAndClearEmptiesIt) {
  std::ofstream(dir + "/cc1") << "#!/bin/sh\n";
  ::chmod((dir + "/cc1").c_str(), 0755);
  TEditorApp app(display, {});
  Script([&] { RunSelectProgramDialog(1, options); });
  display.PushPaste("cc1");
  display.PushKey(kbEnter);
  app.Run();
  // The typed name was relative; the dialog completes it with the current directory, so the
  // setting still works after a change of directory.
  EXPECT_EQ(options.Programs[0].ProgramFile, dir + "/cc1");
  TEditorApp again(display, {});
  Script([&] { RunSelectProgramDialog(1, options); });
  display.PushKey(0x2600, kbAltShift);  // Alt-L: "Löschen"
  again.Run();
  EXPECT_EQ(options.Programs[0].ProgramFile, "");
}

TEST_F(ChildUi, RunsTheFirstProgramCapturesItsOutputAndShowsIt) {
  TEditorApp app(display, {"main.c"});
  TChildPrograms child(handover);
  // The shell takes the word after its script as $0, so x fills that place and the file name
  // becomes $1. The second echo writes to standard error, which the capture has to contain as
  // well.
  options.Programs[0] = {"/bin/sh", "-c 'echo compiling \"$1\"; echo \"$1:1: error\" >&2' x @"};
  options.Child.RedirectOutput = true;
  options.Env.SaveFilesBeforeRun = false;
  std::string outputWindow, screenWindow, userScreen;
  Script([&] { child.RunProgram(1, options); });
  Script([&] {
    child.OpenProgramOutputWindow();
    // The window was opened in this same checkpoint and the program has not redrawn yet, so the
    // screen has to be brought up to date before its text is taken.
    app.FlushScreen();
    outputWindow = display.Text();
  });
  Script([&] {
    child.OpenDosScreenWindow();
    app.FlushScreen();
    screenWindow = display.Text();
  });
  // This call waits for a key. The next checkpoint sees the kept screen while it is shown, and Esc
  // then ends the wait.
  Script([&] { child.ShowUserScreen(); });
  display.PushCheckpoint([&] { userScreen = display.Text(); });
  display.PushKey(kbEsc);
  app.Run();
  const std::string file = dir + "/main.c";
  // The file was opened as "main.c", but the placeholder inserts the full path.
  ASSERT_EQ(child.ProgramOutputLines(),
            (std::vector<std::string>{"compiling " + file, file + ":1: error"}));
  EXPECT_EQ(child.ChildExitCode(), 0);
  EXPECT_NE(outputWindow.find("Ausgaben des 1. Programms"), std::string::npos);
  EXPECT_NE(outputWindow.find(file + ":1: error"), std::string::npos);
  EXPECT_NE(screenWindow.find("DOS-Ausgaben"), std::string::npos);
  EXPECT_NE(screenWindow.find("compiling " + file), std::string::npos);
  // Alt-F5: the kept screen over the whole screen, no menu bar.
  EXPECT_EQ(userScreen.substr(0, 10 + file.size()), "compiling " + file);
}

TEST_F(ChildUi, AFileNameWithShellCharactersRunsNothing) {
  // If a shell read the parameter line, the first name would end a command at its semicolon and
  // the second would run a command substitution. Either would create a file in the current
  // directory.
  for (const std::string name : {"a;touch PWNED.c", "$(touch PWNED2.c).c"}) {
    std::ofstream(dir + "/" + name) << "int x;\n";
    THeadlessDisplay screen(80, 25);
    TEditorApp app(screen, {name});
    TChildPrograms child(handover);
    // printf is started directly and repeats its format for further arguments. One pair of
    // brackets thus shows that the name, blank included, arrived as a single argument; split at
    // the blank it would give two. The quotes around the format are removed when the parameter
    // line is split.
    options.Programs[0] = {"/usr/bin/printf", "'[%s]' @"};
    options.Child.RedirectOutput = true;
    screen.PushCheckpoint([&] { child.RunProgram(1, options); });
    app.Run();
    // The output has no line end, yet it counts as one line.
    ASSERT_EQ(child.ProgramOutputLines().size(), 1u) << name;
    EXPECT_EQ(child.ProgramOutputLines()[0], "[" + dir + "/" + name + "]");
  }
  EXPECT_FALSE(std::filesystem::exists(dir + "/PWNED.c"));
  EXPECT_FALSE(std::filesystem::exists(dir + "/PWNED2.c"));
}

TEST_F(ChildUi, MessagesOfARunThatCannotStart) {
  std::ofstream(dir + "/data.txt") << "text\n";
  ::chmod((dir + "/data.txt").c_str(), 0644);
  // "data.txt" is found through the current directory and fails because it is not executable. The
  // last case has a valid program but no open text, so the placeholder cannot be filled.
  const struct {
    std::string program, line, message;
  } cases[] = {
      {"", "", "Kein aufzurufendes Programm angegeben!"},
      {"data.txt", "", "Keine ausf\x81hrbare Datei als Programm angegeben!"},
      {"/no/such/cc", "", "Angegebenes Programm wurde nicht gefunden"},
      {"/bin/sh", "-c @", "Keine Datei vorhanden, um f\x81r \xAE@\xAF in die Parameterzeile"},
  };
  for (const auto& c : cases) {
    // A display and program of its own for each case, so no key or window is left over from the
    // case before.
    THeadlessDisplay screen(80, 25);
    TEditorApp app(screen, {});
    TChildPrograms child(handover);
    options.Programs[0] = {c.program, c.line};
    std::string shown;
    screen.PushCheckpoint([&] { child.RunProgram(1, options); });
    // The message box is open while the run command waits for it.
    screen.PushCheckpoint([&] {
      app.FlushScreen();
      shown = screen.Text();
    });
    // Closes the message box, and with that RunProgram returns in the first checkpoint.
    screen.PushKey(kbEnter);
    app.Run();
    EXPECT_NE(shown.find("Fehler"), std::string::npos) << c.message;
    // The first 16 bytes are enough to tell the four messages apart, and they still match when the
    // box breaks a longer message into several rows.
    EXPECT_NE(shown.find(c.message.substr(0, 16)), std::string::npos) << c.message << "\n" << shown;
  }
}

TEST_F(ChildUi, MarkAndCopyFromTheDosScreenWindow) {
  TEditorApp app(display, {});
  TChildPrograms child(handover);
  // Single quotes keep the script together as one argument; the double quotes inside reach the
  // shell. The output of the second program is not captured, but the kept screen has it all the
  // same.
  options.Programs[1] = {"/bin/sh", "-c 'printf \"first line\\nsecond line\\n\"'"};
  Script([&] { child.RunProgram(2, options); });
  Script([&] { child.OpenDosScreenWindow(); });
  // Ctrl-M marks; Shift-Down and Shift-Right x6 mark "first line" and "second";
  // Ctrl-Ins copies.
  display.PushKey(kbCtrlM);
  // The mark starts at the first column of the first line. Shift-Down takes it to the start of the
  // second line, so the first is marked as a whole, and six steps to the right add "second".
  display.PushKey(kbDown, kbLeftShift);
  for (int i = 0; i < 6; ++i) display.PushKey(kbRight, kbLeftShift);
  display.PushKey(kbCtrlIns);
  app.Run();
  TTextView* clip = ClipboardView();
  ASSERT_NE(clip, nullptr);
  std::unique_ptr<TTextStore> copied = ClipGet(*clip);
  ASSERT_NE(copied, nullptr);
  ASSERT_EQ(copied->Count(), 2);
  EXPECT_EQ(copied->GetLine(0), "first line");
  EXPECT_EQ(copied->GetLine(1), "second");
}

}  // namespace
}  // namespace quill

namespace quill {
namespace {

TEST_F(ChildUi, OutputWindowsGoThroughAStream) {
  TEditorApp app(display, {});
  TChildPrograms child(handover);
  options.Programs[0] = {"/bin/sh", "-c 'echo kept'"};
  options.Child.RedirectOutput = true;
  TMemoryStream m;
  Script([&] {
    child.RunProgram(1, options);
    child.OpenDosScreenWindow();
    child.OpenProgramOutputWindow();
    // Surrounds the writing of the desktop's windows, with the desktop as their common owner.
    TPeerStoreScope scope(TProgram::deskTop);
    for (TView* v : TProgram::deskTop->SubViews())
      if (dynamic_cast<TChildOutputWindow*>(v)) Put<TView>(m, v);
  });
  app.Run();
  // The stream has to be free of errors before its bytes are used as input.
  ASSERT_TRUE(m.Ok());
  EXPECT_EQ(TChildOutputWindow::OpenCount(), 2);
  TMemoryStream in(m.Data().data(), m.Data().size());
  // The order of the two reads matters. The output window was opened last and lies in front, so
  // SubViews gave it first and it comes first in the stream.
  std::unique_ptr<TView> a(Get<TView>(in)), b(Get<TView>(in));
  auto* output = dynamic_cast<TChildOutputWindow*>(a.get());
  auto* screen = dynamic_cast<TChildOutputWindow*>(b.get());
  ASSERT_NE(output, nullptr);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(output->title, "Ausgaben des 1. Programms");
  EXPECT_EQ(screen->title, "DOS-Ausgaben");
  ASSERT_NE(output->interior, nullptr);
  EXPECT_EQ(output->interior->LineCount(), 1);
  EXPECT_EQ(output->interior->CopyText(0), "kept");
  // The screen window shows rows of the kept screen, so just the start of its first row is
  // compared.
  EXPECT_EQ(screen->interior->CopyText(0).substr(0, 4), "kept");
  // The pointer between the parts of a window has to be restored too: the loaded interior must use
  // the scroll bar of the loaded window, or scrolling would not reach it.
  EXPECT_EQ(screen->interior->vScrollBar, screen->vScrollBar);
  // The two windows of the run still exist, and the two loaded ones are counted as well.
  EXPECT_EQ(TChildOutputWindow::OpenCount(), 4);
  // Cut short: no window.
  TMemoryStream cut(m.Data().data(), m.Data().size() / 3);
  EXPECT_EQ(Get<TView>(cut), nullptr);
}

}  // namespace
}  // namespace quill

namespace quill {
namespace {

// "1. vor 2." with the real evaluation by exit code: a failing compile keeps the linker
// from running, a good one lets it run.
TEST_F(ChildUi, FirstBeforeSecondWithTheEvaluation) {
  for (const bool compileOk : {false, true}) {
    // Its existence is the proof that the second program ran, so a file from an earlier round must
    // not remain.
    std::filesystem::remove(dir + "/linked.txt");
    THeadlessDisplay screen(80, 25);
    TEditorApp app(screen, {});
    TChildPrograms child(handover);
    options.Programs[0] = {"/bin/sh", compileOk ? "-c 'exit 0'" : "-c 'exit 1'"};
    options.Programs[1] = {"/bin/sh", "-c 'echo linked > linked.txt'"};
    options.Child.FirstBeforeSecond = true;
    options.Eval.Mode = 0;  // by the exit code
    // Exit code 0 is the one that counts as success here; the 1 of the failing compile is an
    // error.
    options.Eval.NoErrorExitCodes = "0";
    MarkFileSaved();  // a text was saved since the first program last ran
    screen.PushCheckpoint([&] { child.RunProgram(2, options); });
    app.Run();
    EXPECT_EQ(std::filesystem::exists(dir + "/linked.txt"), compileOk);
    // After a failed compile the change is still pending, so the next start of the second program
    // would compile again. A good compile clears it.
    EXPECT_EQ(child.ChangedSinceFirstRun(), !compileOk);
  }
}

}  // namespace
}  // namespace quill

#include "textui/cluster.h"
#include "textui/help_file.h"

namespace quill {
namespace {

// Every control of the child-program dialogs and both modes of the output windows have a
// topic in the help file the program ships.
TEST_F(ChildUi, DialogsAndWindowsHaveHelpTopics) {
  TEditorApp app(display, {});
  THelpFile help(QUILL_BINARY_DIR "/bin/QUILL.HLP");
  ASSERT_TRUE(help.Ok());
  // Topics that the collector below does not visit are entered by hand; those of the two dialogs
  // built further down are added to them.
  std::set<uint16_t> contexts = {hcSelectProgramDialog, hcSelectMainFileDialog, 424, 425};
  // Gathers the context of a dialog, of its controls and of the single items in check box and
  // radio button groups, which have contexts of their own. The set drops duplicates.
  auto collect = [&contexts](const TDialog& d) {
    contexts.insert(d.helpCtx);
    for (const TView* v : d.Controls()) {
      if (v->helpCtx != hcNoContext) contexts.insert(v->helpCtx);
      if (const auto* c = dynamic_cast<const TCluster*>(v))
        for (uint16_t ctx : c->itemHelpCtx) contexts.insert(ctx);
    }
  };
  TChildOptionsDialog optionsDialog;
  TParameterPromptDialog prompt("");
  collect(optionsDialog);
  collect(prompt);
  // Guards against a collector that finds hardly anything: the loop below would then have little
  // to check and pass.
  EXPECT_GE(contexts.size(), 14u);
  for (uint16_t ctx : contexts) {
    // The dialog's own context and those of cluster items are entered unfiltered, so a missing
    // context can be in the set and has to be skipped here.
    if (ctx != hcNoContext) {
      EXPECT_NE(help.GetTopic(ctx), nullptr) << ctx;
    }
  }
}

}  // namespace
}  // namespace quill

namespace quill {
namespace {

// A capture file that cannot be written: the run goes on, the evaluation gets the message and
// no lines.
TEST_F(ChildUi, ACaptureFileThatCannotBeWrittenIsReported) {
  TEditorApp app(display, {});
  TChildPrograms child(handover);
  // On /dev/full a write fails as on a full disk, while opening it works. The capture therefore
  // fails during the run and not before it.
  child.CaptureFile().Adopt(::open("/dev/full", O_RDWR | O_CLOEXEC), "/dev/full");
  // The first echo is the output that cannot be captured. The second creates a file and so shows
  // that the script went on after that.
  options.Programs[0] = {"/bin/sh", "-c 'echo lost; echo > ran.txt'"};
  options.Child.RedirectOutput = true;
  std::string shown;
  Script([&] { child.RunProgram(1, options); });
  // Runs while the message box is open; the Enter after it closes the box and lets the run command
  // return.
  Script([&] {
    app.FlushScreen();
    shown = display.Text();
  });
  display.PushKey(kbEnter);
  app.Run();
  EXPECT_TRUE(std::filesystem::exists(dir + "/ran.txt"));
  EXPECT_NE(shown.find("Dateifehlers"), std::string::npos) << shown;
  // A failed capture must not leave a partial list of lines, or the windows would show it as the
  // program's output.
  EXPECT_TRUE(child.ProgramOutputLines().empty());
}

}  // namespace
}  // namespace quill

#include "common/program_events.h"

namespace quill {
namespace {

// A playing macro (an event source) may answer "$PROMPT"; "$MACROPROMPT" waits for the user.
TEST_F(ChildUi, OnlyTheUserAnswersTheMacroPrompt) {
  for (const std::string placeholder : {"$PROMPT", "$MACROPROMPT"}) {
    std::filesystem::remove(dir + "/ran.txt");
    THeadlessDisplay screen(80, 25);
    TEditorApp app(screen, {});
    TChildPrograms child(handover);
    // As long as this is true, the source has one Enter to give. It is set just before the run, so
    // the key is not used up earlier.
    bool armed = false;
    // Plays a macro with a single key. Returning false means that there is no event from this
    // source, and other input gets its turn.
    const int source = Events().AddEventSource([&armed](TEvent& e) {
      if (!armed) return false;
      armed = false;
      e = TEvent::Key(kbEnter);
      return true;
    });
    // Nothing follows the placeholder, so the prompt opens with an empty text. Enter accepts that
    // and the script runs without further arguments.
    options.Programs[0] = {"/bin/sh", "-c 'echo > ran.txt' " + placeholder};
    screen.PushCheckpoint([&] {
      armed = true;
      child.RunProgram(1, options);
    });
    // With "$MACROPROMPT" this Esc cancels the prompt. As it is the first program, the run is
    // abandoned and ran.txt is not created.
    screen.PushKey(kbEsc);  // the user's answer, when the macro's is not taken
    app.Run();
    // The source refers to armed, which ends with this round of the loop, so it has to be removed
    // before that.
    Events().RemoveEventSource(source);
    const bool macroAnswered = placeholder == "$PROMPT";
    EXPECT_EQ(std::filesystem::exists(dir + "/ran.txt"), macroAnswered) << placeholder;
    // armed is still true when nobody fetched the Enter: the prompt did not take the macro's key
    // and waited for the user's.
    EXPECT_EQ(armed, !macroAnswered) << placeholder;
  }
}

}  // namespace
}  // namespace quill

#include "lists/desktop_file.h"

namespace quill {
namespace {

// The output windows go into the desktop file and come back from it.
TEST_F(ChildUi, OutputWindowsInTheDesktopFile) {
  TEditorApp app(display, {});
  // Uses the instance that the program itself shares, where the other tests make one of their own
  // with the fixture's handover.
  TChildPrograms& child = ChildPrograms();
  options.Programs[0] = {"/bin/sh", "-c 'echo kept'"};
  options.Child.RedirectOutput = true;
  std::vector<uint8_t> bytes;
  bool written = false;
  Script([&] {
    child.RunProgram(1, options);
    child.OpenDosScreenWindow();
    child.OpenProgramOutputWindow();
    // Written inside the run, while both windows stand on the desktop, into memory and not into a
    // file.
    written = DesktopFileImage(*TProgram::deskTop, bytes);
  });
  app.Run();
  ASSERT_TRUE(written);
  TMemoryStream in(bytes.data(), bytes.size());
  // Builds a separate desktop from the bytes, so the windows examined below are the loaded ones
  // and not those still open in the program.
  std::unique_ptr<TDeskTop> desk = ReadDesktopObject(in);
  ASSERT_NE(desk, nullptr);
  std::vector<std::string> titles;
  for (TView* v : desk->SubViews())
    if (auto* w = dynamic_cast<TChildOutputWindow*>(v)) titles.push_back(w->title);
  // The order is that of the windows from front to back. The output window was opened last and has
  // to come back in front.
  EXPECT_EQ(titles, (std::vector<std::string>{"Ausgaben des 1. Programms", "DOS-Ausgaben"}));
}

}  // namespace
}  // namespace quill

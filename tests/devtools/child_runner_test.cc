// The run commands: save-before-run order, placeholders, checks and messages, "1. vor 2.".
#include "devtools/child_runner.h"

#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace quill {
namespace {

using TLog = std::vector<std::string>;

// Plays both partners of the runner, the host and the executor, and writes their calls into one
// log. That way a test can compare the order across both interfaces, such as the save before the
// start. The public flags decide what the calls answer, and they keep their values from one run to
// the next.
class TFakeHost : public TChildHost, public TChildExecutor {
 public:
  bool SaveModifiedTexts() override {
    log.push_back("save");
    // Lets the save itself raise the changed flag, as opposed to a test that sets the flag before
    // the run.
    if (saveSetsChanged) changed = true;
    return saveOk;
  }
  bool MayRun() override {
    // Just the refusal is logged, so the expected logs of ordinary runs need no entry for this
    // question.
    if (!mayRun) log.push_back("vetoed");
    return mayRun;
  }
  void WriteConfigurationFiles() override {
    if (writeFiles) log.push_back("files");
  }
  bool ChangedSinceFirstRun() override { return changed; }
  void SetChangedSinceFirstRun(bool on) override { changed = on; }
  void PlaySound(const char* event) override { log.push_back(std::string("sound ") + event); }
  bool PromptParameters(std::string& text, bool macroMayAnswer) override {
    // The brackets make leading blanks of the offered text visible. " no-macro" marks a prompt
    // that a macro may not answer.
    log.push_back("prompt [" + text + "]" + (macroMayAnswer ? "" : " no-macro"));
    // With an empty promptAnswer the offered text goes back unchanged, as if the user had
    // confirmed it without editing.
    if (!promptAnswer.empty()) text = promptAnswer;
    return promptOk;
  }
  bool TextWindowOpen() override { return !activeFile.empty(); }
  std::string ActiveTextFile() override { return activeFile; }
  void ShowError(std::string_view text) override { log.push_back("error " + std::string(text)); }
  bool LowMemory() override { return lowMemory; }
  void OutOfMemory() override { log.push_back("out of memory"); }
  bool EvaluateFirstProgram() override {
    log.push_back("evaluate");
    return evaluationOk;
  }
  void ProgramFinished() override { log.push_back("finished"); }
  void ChildReturned() override { log.push_back("returned"); }

  // Starts nothing and writes the request as one log line. Each argument has its own angle
  // brackets, so the log shows how the parameter line was split: "-c @" with /src/main.c becomes
  // "<-c> </src/main.c>". The words for capture, clear and greeting follow when they are set.
  TExecResult Execute(const TExecRequest& r) override {
    std::string s = "run " + r.command.program;
    for (const std::string& a : r.command.args) s += " <" + a + ">";
    if (r.capture) s += " capture";
    if (r.clearScreen) s += " clear";
    if (!r.greeting.empty()) s += " greeting";
    log.push_back(s);
    TExecResult result;
    // An errno value here plays a program that could not be started; 0 is a successful start.
    result.error = execError;
    return result;
  }

  TLog log;
  bool saveOk = true, promptOk = true, lowMemory = false, evaluationOk = true, mayRun = true;
  bool writeFiles = false, saveSetsChanged = false, changed = false;
  std::string promptAnswer, activeFile = "/src/main.c";
  int execError = 0;
};

// Program numbers count from 1 and the options array from 0, so Run(1) uses Programs[0]. The tests
// tell the programs apart by their path in the log.
class ChildRunner : public ::testing::Test {
 protected:
  void SetUp() override {
    options = BuiltInOptions();
    options.Programs[0] = {"/bin/sh", "-c @"};
    options.Programs[1] = {"/bin/true", "link"};
    options.Programs[2] = {"/bin/echo", "three"};
    options.Eval.Mode = 0;  // evaluation by the exit code
    ::setenv("SHELL", "/bin/sh", 1);
  }
  // Empties the log but leaves the host's flags and the options alone. A test with several runs
  // therefore has to reset what it changed itself.
  TLog Run(int program) {
    host.log.clear();
    runner.RunProgram(program, options);
    return host.log;
  }
  TFakeHost host;
  // The fake is passed twice, once as host and once as executor.
  TChildRunner runner{host, host};
  TOptions options;
};

TEST_F(ChildRunner, SavesBeforeTheRunInTheirOrder) {
  host.writeFiles = true;
  EXPECT_EQ(Run(1), (TLog{"save", "files", "sound DOSSHELL", "run /bin/sh <-c> </src/main.c> clear",
                          "evaluate", "returned"}));
  // With these environment settings the run no longer saves the texts, which is why "save" is
  // missing from the next log. The second program also ends with "finished" where the first has
  // "evaluate".
  options.Env = UnpackEnvironmentWord(0);
  EXPECT_EQ(Run(2),
            (TLog{"files", "sound DOSSHELL", "run /bin/true <link>", "finished", "returned"}));
  // A subscriber of the program may stop the run before anything is written.
  host.mayRun = false;
  EXPECT_EQ(Run(3), (TLog{"vetoed"}));
}

TEST_F(ChildRunner, AFailedSaveStopsTheRunSilently) {
  host.saveOk = false;
  // The run ends without a message and without "returned", since no program was started.
  EXPECT_EQ(Run(1), (TLog{"save"}));
  // The program check comes first.
  options.Programs[0].ProgramFile.clear();
  // The save still fails here, yet the message about the missing program appears. The save is
  // attempted first, but its result counts only after the program check.
  EXPECT_EQ(Run(1), (TLog{"save", "error Kein aufzurufendes Programm angegeben!", "returned"}));
}

TEST_F(ChildRunner, ProgramChecks) {
  // The file exists but has no execute permission. /tmp in the table is the opposite case: a
  // directory usually has execute bits but is no program file.
  char tmpl[] = "/tmp/quill_runner_XXXXXX";
  int fd = ::mkstemp(tmpl);
  ::close(fd);
  ::chmod(tmpl, 0644);
  const struct {
    std::string program;
    int execError;
    TLog log;
  } cases[] = {
      {"", 0, {"save", "error Kein aufzurufendes Programm angegeben!", "returned"}},
      {tmpl, 0, {"save", "error Keine ausf\x81hrbare Datei als Programm angegeben!", "returned"}},
      {"/tmp", 0, {"save", "error Keine ausf\x81hrbare Datei als Programm angegeben!", "returned"}},
      {"/no/such/gcc",
       ENOENT,
       {"save", "sound DOSSHELL", "run /no/such/gcc <-c> </src/main.c> clear",
        "error Angegebenes Programm wurde nicht gefunden, bitte Pfadnamen \x81"
        "berpr\x81"
        "fen!",
        "returned"}},
      {"/bin/sh",
       EACCES,
       {"save", "sound DOSSHELL", "run /bin/sh <-c> </src/main.c> clear",
        "error Fehler beim Aufrufen des Programmes!", "returned"}},
      {"/bin/sh",
       ENOMEM,
       {"save", "sound DOSSHELL", "run /bin/sh <-c> </src/main.c> clear", "out of memory",
        "returned"}},
  };
  for (const auto& c : cases) {
    // The first three programs are rejected before the sound and the start. The others get as far
    // as Execute, and there the errno value selects the message. None of these runs reaches
    // "evaluate".
    options.Programs[0].ProgramFile = c.program;
    host.execError = c.execError;
    EXPECT_EQ(Run(1), c.log) << c.program;
  }
  ::unlink(tmpl);
}

TEST_F(ChildRunner, ParameterLineMessages) {
  host.activeFile.clear();
  // An error in the parameter line ends the run before the sound, and unlike the program check it
  // logs no "returned".
  EXPECT_EQ(Run(1), (TLog{"save",
                          "error Keine Datei vorhanden, um f\x81r \xAE@\xAF in die "
                          "Parameterzeile einzuf\x81gen!"}));
  // The name has 253 characters, and with "-c " in front the line would have 256, which is too
  // long.
  host.activeFile = "/" + std::string(252, 'n');
  EXPECT_EQ(Run(1),
            (TLog{"save", "error Parameterzeile wird durch einf\x81gen der Hauptdatei zu lang!"}));
  // The main file setting takes the place of the window's file.
  host.activeFile.clear();
  options.MainFile = "/prj/main.pas";
  options.Child.IgnoreMainExt = true;
  // Without its extension the main file is /prj/main. Both placeholders are replaced, and the text
  // after the first one stays attached: "@.PAS @" gives /prj/main.PAS and /prj/main.
  options.Programs[0].ParameterLine = "@.PAS @";
  EXPECT_EQ(Run(1), (TLog{"save", "sound DOSSHELL", "run /bin/sh </prj/main.PAS> </prj/main> clear",
                          "evaluate", "returned"}));
}

TEST_F(ChildRunner, PromptPlaceholders) {
  options.Programs[0].ParameterLine = "/Q $PROMPT /W";
  // The prompt offers what follows the placeholder, here " /W", and the answer takes its place.
  // "/Q" in front is kept. The line is split after that, so the quotes hold "two words" together
  // as one argument.
  host.promptAnswer = "edited \"two words\"";
  EXPECT_EQ(Run(1), (TLog{"save", "prompt [ /W]", "sound DOSSHELL",
                          "run /bin/sh </Q> <edited> <two words> clear", "evaluate", "returned"}));
  // Cancel abandons the first program's run; the others go on.
  host.promptOk = false;
  host.promptAnswer.clear();
  EXPECT_EQ(Run(1), (TLog{"save", "prompt [ /W]"}));
  options.Programs[1].ParameterLine = "-o $MACROPROMPT out";
  // promptOk is still false, so this prompt is cancelled too. The second program runs all the
  // same, with the offered text " out".
  EXPECT_EQ(Run(2), (TLog{"save", "prompt [ out] no-macro", "sound DOSSHELL",
                          "run /bin/true <-o> <out>", "finished", "returned"}));
}

TEST_F(ChildRunner, CaptureAndFreshScreen) {
  options.Child.RedirectOutput = true;
  // Entry 2 is the start, after "save" and the sound.
  EXPECT_EQ(Run(1)[2], "run /bin/sh <-c> </src/main.c> capture");
  EXPECT_EQ(Run(2)[2], "run /bin/true <link>");  // only the first program is captured
  options.Child.RedirectOutput = false;
  options.Eval.Mode = 2;  // no evaluation: the screen stays as it was
  EXPECT_EQ(Run(1)[2], "run /bin/sh <-c> </src/main.c>");
  options.Eval.Mode = 1;
  EXPECT_EQ(Run(1)[2], "run /bin/sh <-c> </src/main.c> clear");
}

TEST_F(ChildRunner, FirstBeforeSecond) {
  // The expected log of a complete run of the first program, with its own save. The list for the
  // second program has no save, because that one is logged before the first program's entries.
  const TLog first = {"save", "sound DOSSHELL", "run /bin/sh <-c> </src/main.c> clear", "evaluate",
                      "returned"};
  const TLog second = {"sound DOSSHELL", "run /bin/true <link>", "finished", "returned"};
  options.Child.FirstBeforeSecond = true;
  // A save since the last compile: the compiler runs first; with errors the linker does not.
  host.changed = true;
  host.evaluationOk = false;
  TLog log = Run(2);
  TLog want = {"save"};
  want.insert(want.end(), first.begin(), first.end());
  EXPECT_EQ(log, want);
  // The failed evaluation has to leave the flag set. Otherwise the next start would link the
  // result of a failed compile.
  EXPECT_TRUE(host.changed);
  // Still changed: the next start runs the compiler again, which now succeeds.
  host.evaluationOk = true;
  log = Run(2);
  // want still holds the save and the first program's entries, so now it describes both programs
  // in one start.
  want.insert(want.end(), second.begin(), second.end());
  EXPECT_EQ(log, want);
  EXPECT_FALSE(host.changed);
  // Nothing saved since: only the linker.
  log = Run(2);
  want = {"save"};
  want.insert(want.end(), second.begin(), second.end());
  EXPECT_EQ(log, want);
  // Without the switch a save does not matter.
  options.Child.FirstBeforeSecond = false;
  host.changed = true;
  EXPECT_EQ(Run(2), want);
  // The save before the run counts as a save since the first run.
  options.Child.FirstBeforeSecond = true;
  host.changed = false;
  // The flag is false before the start and rises during the save. The first program can appear in
  // the log only if the flag is read after the save.
  host.saveSetsChanged = true;
  log = Run(2);
  EXPECT_EQ(log.at(1), "save");  // the first program's own save
  EXPECT_EQ(log.at(3), "run /bin/sh <-c> </src/main.c> clear");
  host.saveSetsChanged = false;
  // The first program clears the flag when it starts.
  Run(1);
  EXPECT_FALSE(host.changed);
}

TEST_F(ChildRunner, Shell) {
  host.saveOk = false;  // the shell starts anyway
  host.writeFiles = true;
  host.log.clear();
  runner.RunShell(options);
  // The shell gets a greeting and no cleared screen. It ends with "finished", not with an
  // evaluation.
  EXPECT_EQ(host.log, (TLog{"save", "files", "sound DOSSHELL", "run /bin/sh greeting", "finished",
                            "returned"}));
  host.execError = ENOENT;
  host.log.clear();
  runner.RunShell(options);
  // "finished" is logged even though the shell could not start, and the error message follows it.
  EXPECT_EQ(host.log.at(4), "finished");
  EXPECT_EQ(host.log.at(5), "error Fehler beim Aufrufen von COMMAND.COM!");
  host.lowMemory = true;
  host.log.clear();
  runner.RunShell(options);
  // The memory check comes before the save, so nothing else has happened when the run is refused.
  EXPECT_EQ(host.log, (TLog{"out of memory"}));
  EXPECT_NE(ShellGreeting().find("Geben Sie exit ein"), std::string::npos);
}

}  // namespace
}  // namespace quill

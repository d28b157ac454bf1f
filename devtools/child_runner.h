#pragma once
// TChildRunner carries out the run commands of the three child programs and the shell: the
// save-before-run switches in their order, the prompt placeholders, the checks of the program
// and of the parameter line with their messages, "1. vor 2." and the results. It talks to the
// program around it through TChildHost and leaves the running itself to a TChildExecutor.
#include <string>
#include <string_view>

#include "common/options.h"
#include "platform/child_process.h"

namespace quill {

// One run as the executor carries it out.
struct TExecRequest {
  TChildCommand command;
  bool capture = false;      // the output also goes to the capture file
  bool clearScreen = false;  // the run starts on a fresh DOS screen
  std::string greeting;      // written on the DOS screen before the child starts (CP437)
};

struct TExecResult {
  int error = 0;  // 0: the child ran; otherwise the errno of starting it
  int waitStatus = 0;
  bool captureFailed = false;  // the capture file could not be written completely
};

class TChildExecutor {
 public:
  virtual ~TChildExecutor() = default;
  virtual TExecResult Execute(const TExecRequest& request) = 0;
};

// What the runner needs from the program.
class TChildHost {
 public:
  virtual ~TChildHost() = default;
  // cmSaveModified to the desktop: false when a window answered (a save failed or was
  // cancelled).
  virtual bool SaveModifiedTexts() = 0;
  // Whether the program lets a child run now (a subscriber that says no says why).
  virtual bool MayRun() = 0;
  // Writes the options, desktop, macro and font files whose switches are on, in that order
  // (each writer reports its own errors).
  virtual void WriteConfigurationFiles() = 0;
  // "Changed since the first run": set by every save of a text to its file, cleared when the
  // first program starts.
  virtual bool ChangedSinceFirstRun() = 0;
  virtual void SetChangedSinceFirstRun(bool changed) = 0;
  virtual void PlaySound(const char* event) = 0;
  // The prompt "Programmparameter" with text as its initial value; false on Cancel. While
  // macroMayAnswer is false a running keyboard macro feeds no keys to it.
  virtual bool PromptParameters(std::string& text, bool macroMayAnswer) = 0;
  virtual bool TextWindowOpen() = 0;
  // The active text window's file name (empty when there is none).
  virtual std::string ActiveTextFile() = 0;
  virtual void ShowError(std::string_view text) = 0;
  virtual bool LowMemory() = 0;
  virtual void OutOfMemory() = 0;
  // The evaluation of the first program's output (it reads ProgramOutput and broadcasts
  // cmProgramFinished). True when it concluded that the program ended without error.
  virtual bool EvaluateFirstProgram() = 0;
  // Broadcast cmProgramFinished to the desktop.
  virtual void ProgramFinished() = 0;
  // cmChildReturned into the event queue.
  virtual void ChildReturned() = 0;
};

enum class TRunOutcome : uint8_t {
  Abandoned,  // stopped before the run (prompt cancelled, save failed, line checks)
  Refused,    // the program name was refused
  Failed,     // the child could not be started
  Ran,        // the child ran (and ended)
};

class TChildRunner {
 public:
  TChildRunner(TChildHost& host, TChildExecutor& executor) : host_(host), executor_(executor) {}

  // cmRunProgram1..3 (program 1..3) with the current settings.
  TRunOutcome RunProgram(int program, const TOptions& options);
  // cmDosShell.
  void RunShell(const TOptions& options);

  // The last run of the first program: its wait status, whether its output went to the
  // capture file and whether that file is complete.
  struct TFirstRun {
    bool ran = false;
    int waitStatus = 0;
    bool redirected = false;
    bool captureFailed = false;
  };
  const TFirstRun& FirstRun() const { return firstRun_; }

 private:
  TChildHost& host_;
  TChildExecutor& executor_;
  TFirstRun firstRun_;
  bool evaluationOk_ = false;
};

// The shell's greeting (CP437): a line break, the warning, LF CR, the way back.
std::string ShellGreeting();

}  // namespace quill

#pragma once
// TChildPrograms is the child-program subsystem as the program holds it: the capture file,
// the session that runs children, the kept DOS screen, ProgramOutput, "changed since the first
// run" and the run commands. The message evaluation reads the first program's output through
// it (ReadProgramOutput, ProgramOutputLines, ChildExitCode).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/options.h"
#include "devtools/child_output_view.h"
#include "devtools/child_runner.h"
#include "devtools/child_session.h"
#include "devtools/program_output.h"

namespace quill {

// What a test may put in place of the program's message evaluation.
struct TChildProgramHooks {
  // Replaces the evaluation of the first program's output: true when it concluded that the
  // program ended without error. Without it the output is read, cmProgramFinished broadcast
  // and EvaluateProgramOutput run.
  std::function<bool()> evaluate;
};

class TChildPrograms : public TChildOutputSource, private TChildHost {
 public:
  // handover: how the terminal is given to a child (the program's display, or a test's).
  explicit TChildPrograms(TTerminalHandover& handover);
  ~TChildPrograms() override;

  TChildProgramHooks hooks;

  // The commands.
  void RunProgram(int program, const TOptions& options);  // cmRunProgram1..3
  void RunShell(const TOptions& options);                 // cmDosShell
  void ShowUserScreen();                                  // cmShowUserScreen
  void OpenDosScreenWindow();                             // cmDosOutputWindow
  void OpenProgramOutputWindow();                         // cmProgramOutputWindow

  // Each program is tested for its run command (at start, after a choice, after options
  // were loaded); the menu texts follow the settings.
  void UpdateProgramMenu(const TOptions& options);
  // Whether program 1..3 is set up and can be run (the run command's enabling).
  bool ProgramReady(int program) const;

  // Every save of a text to its file (not a print file) marks it (storage/text_file.h).
  bool ChangedSinceFirstRun() override;
  void SetChangedSinceFirstRun(bool changed) override;

  // For the message evaluation.
  bool ReadProgramOutput();
  const std::vector<std::string>& ProgramOutputLines() const { return output_.Lines(); }
  uint16_t ChildExitCode() const;

  // TChildOutputSource.
  const TDosScreenImage& ScreenImage() const override { return session_.Image(); }
  const std::vector<std::string>& OutputLines() const override { return output_.Lines(); }

  TCaptureFile& CaptureFile() { return capture_; }

 private:
  // TChildHost.
  bool SaveModifiedTexts() override;
  bool MayRun() override;
  void WriteConfigurationFiles() override;
  void PlaySound(const char* event) override;
  bool PromptParameters(std::string& text, bool macroMayAnswer) override;
  bool TextWindowOpen() override;
  std::string ActiveTextFile() override;
  void ShowError(std::string_view text) override;
  bool LowMemory() override;
  void OutOfMemory() override;
  bool EvaluateFirstProgram() override;
  void ProgramFinished() override;
  void ChildReturned() override;

  TCaptureFile capture_;
  TChildSession session_;
  TChildRunner runner_;
  TProgramOutput output_;
  bool ready_[3] = {false, false, false};
  const TOptions* runOptions_ = nullptr;  // the settings of the run under way
};

// The handover through the running program's display: TProgram::Suspend/Resume around the
// run, the display's terminal for the relay.
class TProgramHandover : public TTerminalHandover {
 public:
  TChildTerminal Terminal() override;
  void Leave() override;
  void Enter() override;
};

}  // namespace quill

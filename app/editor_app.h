#pragma once
// TEditorApp is the program's application object: it builds the menu bar and status line,
// runs the start-up sequence (configuration files, command-line files, cursor switches) and
// handles the commands that belong to the application itself.
#include <memory>
#include <string>

#include "app/command_line.h"
#include "app/idle_pass.h"
#include "textui/program.h"

namespace quill {

class THelpFile;
class TWindow;

class TEditorApp : public TApplication {
 public:
  TEditorApp(TDisplay& display, TArgs args);
  ~TEditorApp() override;

  TStatusLine* InitStatusLine(TRect r) override;
  TMenuBar* InitMenuBar(TRect r) override;  // menu_bar.cc
  void GetEvent(TEvent& event) override;
  void HandleEvent(TEvent& event) override;
  // The idle pass (idle_pass.cc): command enabling, the autosave, the menu texts that show a
  // mode, the tick event and the idle tasks that are due, the status line. While IdleBusy is
  // set (start-up, loading, an idle task's own message box) only the enabling, the menu texts
  // and the status line run.
  void Idle() override;
  // The wait for input ends when the next idle task, the autosave or the screen saver is due;
  // with nothing due the program sleeps until input comes.
  int IdleWait(int defaultMs) override;
  TRect GetTileRect() override;
  // The screen is drawn through the palette the user set (colour dialog, options file).
  const TPalette* GetPalette() const override;
  void BreakPressed() override;
  // SIGTERM, SIGHUP, a lost terminal: the emergency save of every modified text, then the end.
  [[noreturn]] void EndRequested(int signal) override;
  void TileError() override;
  // The message shown when a window or dialog cannot be created.
  void OutOfMemory() override;

  // Non-zero when start-up could not complete; the process ends with this code.
  int StartupExitCode() const { return startupExitCode_; }
  const TArgs& Args() const { return args_; }
  // The clipboard window on the desktop (a restored desktop brings its own).
  TWindow* Clipboard() const;
  static TEditorApp* Instance();
  // The help file, or nullptr while context help is off (it could not be opened).
  const THelpFile* HelpFile() const { return helpFile_.get(); }
  TProgramIdle& IdleWork() { return idle_; }
  // Where the help file is looked for; empty: "QUILL.HLP" beside the executable.
  static std::string helpFilePath;

 private:
  friend void RunStartup(TEditorApp& app);
  friend void OpenHelpFile(TEditorApp& app);
  void OpenFileCommand(TEvent& event);

  TArgs args_;
  std::unique_ptr<THelpFile> helpFile_;
  bool helpShown_ = false;  // a help window is open
  int startupExitCode_ = 0;
  uint32_t lastTick_ = 0;
  // A member, so that the saver takes its views off the screen before the program's views go.
  TProgramIdle idle_;
};

}  // namespace quill

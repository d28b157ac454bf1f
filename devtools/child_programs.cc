/*
 * Keeps what outlasts a child's run, namely the capture file, the kept screen and the lines read
 * from either, and answers the runner's calls back into the editor. A run command goes to the
 * runner, which saves texts, prompts and reports errors through the host methods here and asks for
 * an evaluation after the first program. That evaluation reads the output, then tells the open
 * windows, and then judges the result. Output windows loaded from a stream take their content from
 * this object while it exists.
 */
#include "devtools/child_programs.h"

#include <sys/wait.h>

#include "common/commands.h"
#include "common/message_box.h"
#include "common/program_context.h"
#include "common/program_events.h"
#include "common/program_host.h"
#include "devtools/child_dialogs.h"
#include "devtools/dos_screen_window.h"
#include "devtools/eval_commands.h"
#include "devtools/program_file.h"
#include "devtools/program_output_window.h"
#include "editor/text_windows.h"
#include "platform/memory.h"
#include "storage/text_file.h"
#include "storage/text_store.h"
#include "textui/desktop.h"
#include "textui/program.h"

namespace quill {

// The session refers to capture_ and the runner to session_, so the members must stay declared in
// that order. Registering this object lets loaded windows find their content; the destructor
// withdraws it again.
TChildPrograms::TChildPrograms(TTerminalHandover& handover)
    : session_(handover, capture_), runner_(*this, session_) {
  RegisterChildOutputStreamTypes(this);
}

TChildPrograms::~TChildPrograms() {
  RegisterChildOutputStreamTypes(nullptr);
}

void TChildPrograms::RunProgram(int program, const TOptions& options) {
  // EvaluateFirstProgram is called back from inside the run and gets its settings through this
  // pointer. It is reset afterwards because the options belong to the caller.
  runOptions_ = &options;
  runner_.RunProgram(program, options);
  runOptions_ = nullptr;
}

void TChildPrograms::RunShell(const TOptions& options) {
  runner_.RunShell(options);
}

void TChildPrograms::ShowUserScreen() {
  quill::ShowUserScreen(session_.Image());
}

void TChildPrograms::OpenDosScreenWindow() {
  Context().Host().InsertWindow(NewDosScreenWindow(*this));
}

void TChildPrograms::OpenProgramOutputWindow() {
  if (output_.Empty()) {
    MessageBox("Keine Ausgaben verf\x81gbar!", mfInformation | mfOKButton);
    return;
  }
  Context().Host().InsertWindow(NewProgramOutputWindow(*this));
}

void TChildPrograms::UpdateProgramMenu(const TOptions& options) {
  for (int i = 0; i < 3; ++i) {
    // Programs are numbered from 1 in the commands but from 0 here. ProgramReady answers from
    // these stored flags, so a changed setting has no effect on it until this method runs again.
    const std::string& name = options.Programs[static_cast<size_t>(i)].ProgramFile;
    ready_[i] = ProgramAvailable(ClassifyProgramFile(name));
  }
}

bool TChildPrograms::ProgramReady(int program) const {
  return program >= 1 && program <= 3 && ready_[program - 1];
}

bool TChildPrograms::ReadProgramOutput() {
  const TChildRunner::TFirstRun& run = runner_.FirstRun();
  TOutputRead result;
  // Without redirection the kept screen is the source. A failed capture counts as a file error
  // without trying to read the file.
  if (!run.redirected)
    result = ReadScreenOutput(session_.Image(), output_);
  else if (run.captureFailed)
    result = TOutputRead::FileError;
  else
    result = ReadCapturedOutputFd(capture_.Fd(), output_);
  // Lines from an earlier or half-finished read must not pass for this run's output.
  if (result != TOutputRead::Ok) output_.Clear();
  if (result == TOutputRead::LowMemory)
    MessageBox("Zu wenig Speicher, um die Textausgaben des Compilers zu lesen.",
               mfError | mfOKButton);
  else if (result == TOutputRead::FileError)
    MessageBox("Die Textausgaben des Compilers sind wegen eines Dateifehlers nicht zug\x84nglich.",
               mfError | mfOKButton);
  return result == TOutputRead::Ok;
}

uint16_t TChildPrograms::ChildExitCode() const {
  const int status = runner_.FirstRun().waitStatus;
  // The low byte holds the exit code, and bit 8 marks an end by a signal. Exit code 3 gives 3,
  // whereas a signalled child with low byte 9 gives 0x109, so values from 256 up cannot be
  // confused with a normal exit.
  const uint16_t code = static_cast<uint16_t>(ExitCodeOfStatus(status) & 0xFF);
  return WIFSIGNALED(status) ? static_cast<uint16_t>(0x100 | code) : code;
}

bool TChildPrograms::SaveModifiedTexts() {
  if (TProgram::deskTop == nullptr) return true;
  // No answer to the broadcast means success; a view that reports back counts as a failed save.
  return Message(TProgram::deskTop, evBroadcast, cmSaveModified, nullptr) == nullptr;
}

bool TChildPrograms::MayRun() {
  return Events().beforeChildRun.Ask();
}

void TChildPrograms::WriteConfigurationFiles() {
  Events().RunShutdownWriters(true);
}

bool TChildPrograms::ChangedSinceFirstRun() {
  return FileSavedSinceMark();
}

void TChildPrograms::SetChangedSinceFirstRun(bool changed) {
  if (changed)
    MarkFileSaved();
  else
    ClearFileSavedMark();
}

void TChildPrograms::PlaySound(const char* event) {
  PlaySoundEvent(event);
}

bool TChildPrograms::PromptParameters(std::string& text, bool macroMayAnswer) {
  // When a macro may not answer, the event sources are held for just the length of the prompt and
  // released after OK and Cancel alike.
  if (!macroMayAnswer) Events().HoldEventSources(true);
  const bool ok = RunParameterPrompt(text);
  if (!macroMayAnswer) Events().HoldEventSources(false);
  return ok;
}

bool TChildPrograms::TextWindowOpen() {
  return TextWindowCount() > 0;
}

std::string TChildPrograms::ActiveTextFile() {
  TDeskTop* desk = TProgram::deskTop;
  const TTextWindowKind& kind = TextWindowKind();
  if (desk == nullptr || !kind.isTextWindow) return {};
  // Picks the first text window on the desktop that is neither the clipboard, hidden nor
  // minimized, then asks it for its file name. Without such a window or name the result is empty.
  TView* front = desk->FirstThat([&kind](TView* v) {
    return kind.isTextWindow(v) && !(kind.isClipboard && kind.isClipboard(v)) &&
           v->GetState(sfVisible) && !v->GetState(sfMinimized);
  });
  if (front == nullptr) return {};
  const auto* name =
      static_cast<const std::string*>(Message(front, evCommand, cmGetFileName, nullptr));
  return name != nullptr ? *name : std::string();
}

void TChildPrograms::ShowError(std::string_view text) {
  // The text goes in as an argument, so a percent sign in it is not read as a format.
  MessageBox("%s", {std::string(text)}, mfError | mfOKButton);
}

bool TChildPrograms::LowMemory() {
  return MemAvail() < kMemoryReserve;
}

void TChildPrograms::OutOfMemory() {
  ReportOutOfMemory();
}

bool TChildPrograms::EvaluateFirstProgram() {
  if (hooks.evaluate) return hooks.evaluate();
  // The output is read also when nothing is evaluated (for its window).
  const bool read = ReadProgramOutput();
  // Announced after the reading, so that refreshed windows show the new lines, and also when
  // reading failed, since the old lines are gone by then.
  ProgramFinished();
  if (!read || runOptions_ == nullptr) return false;
  const TEvalOutcome outcome = EvaluateProgramOutput(
      runOptions_->Eval, output_.Lines(), ChildExitCode(), runOptions_->Child.ErrorsInWindow);
  // An output that was not evaluated counts as success, so the second program may still follow the
  // first.
  return outcome == TEvalOutcome::NoError || outcome == TEvalOutcome::NotEvaluated;
}

void TChildPrograms::ProgramFinished() {
  if (TProgram::deskTop != nullptr)
    Message(TProgram::deskTop, evBroadcast, cmProgramFinished, nullptr);
}

void TChildPrograms::ChildReturned() {
  // Put into the event queue instead of being sent directly as a message.
  if (TProgram::application != nullptr)
    TProgram::application->PutEvent(TEvent::Command(cmChildReturned));
}

TChildTerminal TProgramHandover::Terminal() {
  TChildTerminal t;
  TProgram* app = TProgram::application;
  if (app == nullptr) return t;
  // The size is filled in even when the display offers no terminal; hasSettings tells whether the
  // settings and descriptors are valid.
  t.cols = app->size.x;
  t.rows = app->size.y;
  int in = -1, out = -1;
  if (app->Display().ChildTerminal(in, out, t.settings)) {
    t.fds = {in, out};
    t.hasSettings = true;
  }
  return t;
}

void TProgramHandover::Leave() {
  if (TProgram::application != nullptr) TProgram::application->Suspend();
}

void TProgramHandover::Enter() {
  if (TProgram::application != nullptr) TProgram::application->Resume();
}

}  // namespace quill

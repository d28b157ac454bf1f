/*
 * Connects the macro engine to the running program: input, screen, status line, dialogs and the
 * settings of the macro file. Its methods pass requests on to the application, the desktop or the
 * options, and many of them do nothing or return a neutral result when the application or desktop
 * does not exist. Events come directly through ReadEvent, with the engine's hook off through
 * ReadUnhooked, or the ordinary way through NextEvent. Once there is an application, engine_ must
 * be set before ReadUnhooked runs.
 */
#include "macros/macro_program_host.h"

#include <variant>

#include "common/commands.h"
#include "common/hints.h"
#include "common/message_box.h"
#include "common/options.h"
#include "common/program_context.h"
#include "common/program_host.h"
#include "common/status_context.h"
#include "editor/text_view.h"
#include "macros/macro_dialogs.h"
#include "macros/macro_engine.h"
#include "platform/clock.h"
#include "platform/config_dirs.h"
#include "textui/desktop.h"
#include "textui/dialog.h"
#include "textui/file_dialog.h"
#include "textui/menu_view.h"
#include "textui/program.h"
#include "textui/status_line.h"

namespace quill {
namespace {

constexpr uint8_t kMacroFileHistory = 118;
constexpr THelpContext hcSaveMacrosDialog = 1211, hcLoadMacrosDialog = 1214;
// The screen is brought up to date this often while the player feeds steps.
constexpr uint64_t kFlushEveryMs = 40;

TProgram* App() {
  return TProgram::application;
}

}  // namespace

bool TMacroProgramHost::EventPending() {
  return App() && App()->EventQueued();
}

void TMacroProgramHost::ReadEvent(TEvent& event) {
  event = TEvent{};
  if (App()) App()->ReadEvent(event);
}

void TMacroProgramHost::PutBack(const TEvent& event) {
  if (App()) App()->PutEvent(event);
}

void TMacroProgramHost::ReadUnhooked(TEvent& event) {
  event = TEvent{};
  if (!App()) return;
  // The former value is restored, not simply true, so a call made with the hook already off leaves
  // it off.
  const bool hook = engine_->MacroHookOn;
  engine_->MacroHookOn = false;
  App()->GetEvent(event);
  engine_->MacroHookOn = hook;
}

void TMacroProgramHost::WaitEvent(TEvent& event) {
  do {
    // An exhausted script gives Esc, so that the caller receives an event instead of waiting for
    // input that cannot come.
    if (InputEnded()) {
      event = TEvent::Key(kbEsc);
      return;
    }
    ReadUnhooked(event);
  } while (event.what == evNothing);
}

void TMacroProgramHost::NextEvent(TEvent& event) {
  event = TEvent{};
  if (App()) App()->GetEvent(event);
}

// Events other than keys are read and dropped, and the key that ends the wait is consumed too.
void TMacroProgramHost::WaitForKey() {
  TEvent e;
  while (!BreakHit() && !InputEnded()) {
    ReadUnhooked(e);
    if (e.what == evKeyDown) return;
  }
}

void TMacroProgramHost::RunIdle() {
  if (App()) App()->Idle();
}

void TMacroProgramHost::PollInput() {
  if (onPoll) onPoll();
  if (!App()) return;
  App()->PollBreak();
  // Views draw into the screen buffer as the steps run; the terminal sees it now and then.
  const uint64_t now = MonotonicMs();
  // With the last flush at 1000 ms, a call at 1039 leaves the terminal alone and one at 1040
  // flushes.
  if (now - lastFlushMs_ >= kFlushEveryMs) {
    lastFlushMs_ = now;
    App()->FlushScreen();
  }
}

TModalKind TMacroProgramHost::Modal() {
  TView* top = TGroup::theTopView;
  if (top == nullptr || top == App()) return TModalKind::Application;
  if (dynamic_cast<TMenuView*>(top)) return TModalKind::Menu;
  if (dynamic_cast<TDialog*>(top)) return TModalKind::Dialog;
  return TModalKind::Other;
}

bool TMacroProgramHost::PrefixPending() {
  const TTextView* v = TTextView::LastActive;
  return v && (v->state & sfFocused) && v->PendingPrefix() != TKeyPrefix::None;
}

void TMacroProgramHost::CommandSetChanged() {
  TView::commandSetChanged = true;
}

// The Ctrl-Break subscriber in the macro module sets this flag when BreakPromptOn is false;
// ClearBreak resets it.
bool TMacroProgramHost::BreakHit() {
  return TProgram::ctrlBreakHit;
}

void TMacroProgramHost::ClearBreak() {
  TProgram::ctrlBreakHit = false;
}

void TMacroProgramHost::SetBreakPrompt(bool on) {
  breakPrompt_ = on;
}

TQueriedKey TMacroProgramHost::QueryKey(std::string_view prompt, bool keepCase) {
  return RunKeyQuery(prompt, keepCase);
}

// The text goes in as the argument of %s, so a percent sign in it is not taken as a format.
uint16_t TMacroProgramHost::Message(std::string_view text, uint16_t flags) {
  return MessageBox("%s", {std::string(text)}, flags);
}

void TMacroProgramHost::StatusMessage(std::string_view text) {
  if (TProgram::statusLine == nullptr) return;
  // The event carries only a pointer into this string, which must therefore live until HandleEvent
  // returns.
  std::string literal = FormatLiteral(text);
  TEvent e = TEvent::Command(cmLoadBegin, const_cast<char*>(literal.c_str()));
  TProgram::statusLine->HandleEvent(e);
}

void TMacroProgramHost::SetStatusContext(uint16_t context) {
  if (StatusContextOverride != context) SetStatusContextOverride(context);
}

void TMacroProgramHost::SetTraceText(std::string_view text) {
  THintParams& params = HintParams();
  // Unchanged text returns early and saves a redraw. The type is tested first because std::get
  // throws when the variant holds something else.
  if (params.size() == 1 && std::holds_alternative<std::string>(params[0]) &&
      std::get<std::string>(params[0]) == text)
    return;
  params = {std::string(text)};
  if (TProgram::statusLine) TProgram::statusLine->DrawView();
}

void TMacroProgramHost::OutOfMemory() {
  if (App()) App()->OutOfMemory();
}

uint16_t TMacroProgramHost::RepeatDialog(TRepeatData& data) {
  return RunRepeatDialog(data);
}

void TMacroProgramHost::Help(uint16_t command) {
  // The program shows help for it; the traced run feeds nothing meanwhile.
  if (App()) App()->PutEvent(TEvent::Command(command));
}

// The dialog is not deleted here but stays the caller's; without a desktop the answer is the same
// as a cancelled dialog.
uint16_t TMacroProgramHost::ExecDialog(TDialog* dialog) {
  return TProgram::deskTop ? TProgram::deskTop->ExecView(dialog) : cmCancel;
}

// A used-up script is not enough: events still available count as input.
bool TMacroProgramHost::InputEnded() {
  return App() && App()->Display().Scripted() && App()->Display().InputExhausted() &&
         !App()->EventAvail();
}

std::string TMacroProgramHost::MacroFileName() {
  return Context().Host().ConfigFileName(TConfigFile::Macros);
}

void TMacroProgramHost::MacroFileChosen(const std::string& name) {
  Context().Host().SetConfigFile(TConfigFile::Macros, name, true);
  TOptions& o = Options();
  o.Env.SaveMacros = true;
  o.PackWords();
}

void TMacroProgramHost::ClearMacroFileName() {
  TProgramHost& host = Context().Host();
  // The current write-back setting is passed through so that only the name changes; the empty name
  // is enough to make SaveMacrosOnExit false.
  host.SetConfigFile(TConfigFile::Macros, "", host.ConfigWriteBack(TConfigFile::Macros));
}

bool TMacroProgramHost::SaveMacrosOnExit() {
  return Options().Env.SaveMacros && Context().Host().ConfigWriteBack(TConfigFile::Macros) &&
         !MacroFileName().empty();
}

std::optional<std::string> TMacroProgramHost::ChooseMacroFile(bool save,
                                                              const std::string& initial) {
  if (!TProgram::deskTop) return std::nullopt;
  // The proposed place, the user's configuration directory, exists for the dialog.
  if (save) PrepareConfigFileWrite(initial);
  auto* d = new TFileDialog("*.MAC", save ? "Makros sichern" : "Makros wiederherstellen", "~N~ame",
                            fdOKButton | fdHelpButton, kMacroFileHistory);
  d->helpCtx = save ? hcSaveMacrosDialog : hcLoadMacrosDialog;
  if (!initial.empty() && d->fileName != nullptr) d->fileName->SetText(initial);
  const uint16_t command = TProgram::deskTop->ExecView(d);
  std::optional<std::string> name;
  // The name must be read before the dialog is deleted; after Cancel the result stays nullopt, as
  // it does without a desktop.
  if (command != cmCancel) name = d->GetFileName();
  delete d;
  return name;
}

void TMacroProgramHost::MacroMenuChanged() {
  if (!App()) return;
  TEvent e = TEvent::Command(cmUpdateMacroMenu);
  App()->HandleEvent(e);
}

void TMacroProgramHost::MacroEnded() {
  // The qualifier is needed because the member Message hides the free function of that name.
  if (TProgram::deskTop) quill::Message(TProgram::deskTop, evBroadcast, cmMacroEnded, nullptr);
}

void TMacroProgramHost::HoldWindowUpdates(bool hold) {
  TTextView::UpdatesHeld = hold;
}

}  // namespace quill

#include "app/editor_app.h"

#include <poll.h>

#include <algorithm>
#include <optional>

#include "app/app_commands.h"
#include "app/ctrl_break.h"
#include "app/emergency_save.h"
#include "app/file_opening.h"
#include "app/keyboard.h"
#include "app/menu_bar.h"
#include "app/options_host.h"
#include "app/routing.h"
#include "app/startup.h"
#include "app/status_line.h"
#include "app/update_commands.h"
#include "common/commands.h"
#include "common/loading_state.h"
#include "common/message_box.h"
#include "common/options.h"
#include "common/payloads.h"
#include "common/program_context.h"
#include "common/program_events.h"
#include "editor/clipboard.h"
#include "editor/text_window.h"
#include "platform/clock.h"
#include "storage/store_host.h"
#include "textui/desktop.h"
#include "textui/event.h"
#include "textui/help_file.h"
#include "textui/help_viewer.h"
#include "textui/window.h"

namespace quill {

std::string TEditorApp::helpFilePath;

TEditorApp::TEditorApp(TDisplay& display, TArgs args)
    : TApplication(display), args_(std::move(args)) {
  RunStartup(*this);
}

TEditorApp::~TEditorApp() {
  // A program that started completely writes back what the user asked for: the options, the
  // desktop, the macros and the fonts, in this order, each while its switch and its write-back
  // flag say so; then it says goodbye and waits until that has sounded.
  if (startupExitCode_ == 0) {
    Events().RunShutdownWriters(false);
    PlaySoundEvent("PROGRAMMENDE");
    WaitForSoundEnd();
  }
  if (&Context().Host() == &AppProgramHost()) Context().SetHost(nullptr);
  SetStoreHost(nullptr);
  if (THelpWindow::streamFile == helpFile_.get()) THelpWindow::streamFile = nullptr;
  BreakArmed = false;
  SetStatusContextOverride(0);
}

void WaitForSoundEnd() {
  // Bounded: a device that never reports the end does not keep the program from ending.
  for (int waited = 0; SoundEventPlaying() && waited < kMaxSoundWaitMs; waited += 10)
    ::poll(nullptr, 0, 10);
}

TWindow* TEditorApp::Clipboard() const {
  return ClipboardWindow();
}

TEditorApp* TEditorApp::Instance() {
  return dynamic_cast<TEditorApp*>(application);
}

TStatusLine* TEditorApp::InitStatusLine(TRect r) {
  r.a.y = r.b.y - 1;
  return new TEditorStatusLine(r);
}

void TEditorApp::GetEvent(TEvent& event) {
  TProgramEvents& events = Events();
  event = TEvent{};
  const bool fromSource = events.FromSources(event);
  if (!fromSource) ReadEvent(event);
  // The screen saver sees the event first: the key that wakes the screen reaches neither a
  // macro recording, nor the status line, nor help.
  idle_.saver.Step(event, Options().Saver, fromSource);
  if (event.what == evKeyDown) {
    TKeyCode k = TranslateKey(event.keyDown.keyCode, event.keyDown.controlKeyState);
    if (k != event.keyDown.keyCode) {
      event.keyDown.keyCode = k;
      event.keyDown.charCode = CharCode(k);
      event.keyDown.scanCode = ScanCode(k);
    }
  }
  // The filters (a macro recorder) see the keys as they were typed or played; the status
  // line makes its keys commands only after them, for typed and played keys alike.
  events.Filter(event);
  StatusLineFirst(event);
  // Help is shown at once, in front of whatever runs modally (a pull-down menu, a dialog),
  // for the context of the focused view; inside the help window the command is its own.
  if (event.what == evCommand && event.message.command == cmHelp && helpFile_ && !helpShown_) {
    const uint16_t context = GetHelpCtx();
    ClearEvent(event);
    // Run on the application itself, not the desktop: in front of a running pull-down.
    auto w = std::make_unique<THelpWindow>(helpFile_.get(), context);
    if (w->Valid(cmValid)) {
      helpShown_ = true;
      ExecView(w.get());
      helpShown_ = false;
    } else {
      OutOfMemory();
    }
  }
}

void TEditorApp::BreakPressed() {
  // A subsystem that takes Ctrl-Break itself (a playing macro) only notes it.
  if (!Events().breakPrompt.Ask()) return;
  HandleCtrlBreak();
}

void TEditorApp::EndRequested(int signal) {
  EndAfterEmergencySave(signal);
}

void TEditorApp::TileError() {
  MessageBox("Fehler beim \x8Endern der Fensterpositionen.", mfError | mfOKButton);
}

void TEditorApp::OutOfMemory() {
  ReportOutOfMemory();
}

void TEditorApp::OpenFileCommand(TEvent& event) {
  const std::string* name = PayloadOf<cmOpenFile>(event);
  TWindow* w = name ? OpenFileWindow(*name) : nullptr;
  ClearEvent(event);
  event.message.infoPtr = w;
  if (name) AfterOpenFile(*name);
}

const TPalette* TEditorApp::GetPalette() const {
  return &ApplicationPalette();
}

TRect TEditorApp::GetTileRect() {
  return deskTop ? TileArea() : TApplication::GetTileRect();
}

void TEditorApp::HandleEvent(TEvent& event) {
  TApplication::HandleEvent(event);
  if (event.what == evCommand && event.message.command == cmOpenFile) {
    OpenFileCommand(event);
    return;
  }
  if (event.what != evNothing) RouteAppCommand(*this, event);
}

}  // namespace quill

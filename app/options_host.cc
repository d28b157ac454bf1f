/*
 * Carries out what the options operations ask of the running program through its message box,
 * status line, palette, change events and write-back flags. The palette is kept in a context
 * service together with the screen mode it was built for, and is fetched afresh when the mode has
 * changed. The host functions reach all their state through globals and services, so a host object
 * can be created for a single command and dropped afterwards.
 */
#include "app/options_host.h"

#include "app/command_line.h"
#include "app/config_search.h"
#include "app/editor_app.h"
#include "app/file_opening.h"
#include "app/startup.h"
#include "app/status_line.h"
#include "common/commands.h"
#include "common/hints.h"
#include "common/message_box.h"
#include "common/program_context.h"
#include "common/program_events.h"
#include "platform/dos_files.h"
#include "textui/app_palette.h"
#include "textui/program.h"
#include "textui/status_line.h"

namespace quill {

namespace {

struct TPaletteState {
  TPalette palette;
  int mode = -1;  // the screen mode the palette belongs to
};

TPaletteState& PaletteState() {
  return Context().Service<TPaletteState>();
}

}  // namespace

TPalette& ApplicationPalette() {
  TPaletteState& s = PaletteState();
  // Colours set by the user last only while the mode stays the same; the first call after a mode
  // change replaces them.
  if (s.mode != TProgram::appPalette) {
    s.mode = TProgram::appPalette;
    s.palette = AppPalette(s.mode);
  }
  return s.palette;
}

void ResetApplicationPalette() {
  // Mode -1 makes the comparison in ApplicationPalette fail, so the next line fetches the
  // platform's palette even when the mode has not changed.
  PaletteState().mode = -1;
  ApplicationPalette();
}

void TAppOptionsHost::ShowError(std::string_view text) {
  MessageBox(FormatLiteral(text), mfError | mfOKButton);
}

void TAppOptionsHost::ShowStatusMessage(std::string_view text) {
  if (TProgram::statusLine == nullptr) return;
  std::string literal = FormatLiteral(text);
  // The event carries a bare pointer into literal, which therefore has to live until HandleEvent
  // returns.
  TEvent e = TEvent::Command(cmLoadBegin, const_cast<char*>(literal.c_str()));
  TProgram::statusLine->HandleEvent(e);
}

void TAppOptionsHost::SetStatusOverride(THelpContext context) {
  SetStatusContextOverride(context);
}

void TAppOptionsHost::ClearStatusOverride() {
  SetStatusContextOverride(0);
}

void TAppOptionsHost::SetIdleBusy(bool busy) {
  IdleBusy = busy;
}

// A terminal counts as a colour VGA unless it is a dumb or colourless one.
bool TAppOptionsHost::CanShowLargeScreen() const {
  return GetEnv("TERM") != "dumb" && GetEnv("NO_COLOR").empty();
}

bool TAppOptionsHost::IsMonochrome() const {
  return TProgram::appPalette == apMonochrome;
}

bool TAppOptionsHost::HasPaletteSwitch() const {
  TEditorApp* app = TEditorApp::Instance();
  return app != nullptr && ParsePaletteSwitch(app->Args()) != TPaletteChoice::None;
}

void TAppOptionsHost::ApplyPaletteSwitch() {
  TEditorApp* app = TEditorApp::Instance();
  if (app == nullptr) return;
  TPaletteChoice choice = ParsePaletteSwitch(app->Args());
  if (choice == TPaletteChoice::None) return;
  // The reset reads the current screen mode, so the new mode has to be set first.
  app->SetScreenMode(PaletteIndexOf(choice));
  ResetApplicationPalette();
}

std::string TAppOptionsHost::ApplicationPalette() const {
  // The qualifier is needed because the member function of the same name hides the free one.
  return quill::ApplicationPalette();
}

void TAppOptionsHost::SetApplicationPalette(std::string_view palette) {
  // A palette of any other length is ignored without a message or a redraw, and the present
  // colours stay.
  if (palette.size() != static_cast<size_t>(kAppPaletteSize)) return;
  quill::ApplicationPalette() = TPalette(palette);
  Redraw();
}

void TAppOptionsHost::Redraw() {
  if (TProgram::application != nullptr) TProgram::application->RedrawAll();
}

void TAppOptionsHost::ResetPrinter() {
  Events().optionsChanged.Emit(TOptionsChange::Printer);
}

void TAppOptionsHost::UpdateChildMenuTexts() {
  Events().optionsChanged.Emit(TOptionsChange::Programs);
}

void TAppOptionsHost::SetAllWriteBackFlags() {
  ConfigFiles().SetAllWriteBack();
}

}  // namespace quill

#include "app/startup.h"

#include "app/app_commands.h"
#include "app/bottom_line_prompt.h"
#include "app/config_search.h"
#include "app/critical_error.h"
#include "app/ctrl_break.h"
#include "app/editor_app.h"
#include "app/file_opening.h"
#include "app/ini_file.h"
#include "app/options_apply.h"
#include "app/options_commands.h"
#include "app/options_host.h"
#include "app/program_store_host.h"
#include "app/status_line.h"
#include "app/subsystems.h"
#include "app/system_info.h"
#include "common/commands.h"
#include "common/message_box.h"
#include "common/options.h"
#include "common/payloads.h"
#include "common/pick_entry.h"
#include "common/program_context.h"
#include "common/program_events.h"
#include "editor/clipboard.h"
#include "editor/editor_module.h"
#include "editor/editor_store_host.h"
#include "editor/text_windows.h"
#include "platform/clock.h"
#include "platform/dos_files.h"
#include "platform/memory.h"
#include "storage/swap_memory.h"
#include "storage/text_store.h"
#include "textui/command_set.h"
#include "textui/desktop.h"
#include "textui/event.h"
#include "textui/help_file.h"
#include "textui/help_viewer.h"
#include "textui/history_store.h"
#include "textui/input_line.h"
#include "textui/stream_views.h"
#include "textui/window.h"

namespace quill {
namespace {

constexpr uint8_t kChangeDirHistory = 102;
// The identity of the program's desktop files: a desktop stream without it is refused.
constexpr char kDeskTopFileHeader[] =
    "Quillora Editor 2.4 Oberfl\x84"
    "chendatei";

TCommandSet SetOf(const TCommand* codes, size_t n) {
  TCommandSet s;
  for (size_t i = 0; i < n; ++i) s.EnableCmd(codes[i]);
  return s;
}

void ReportConfigError(const std::string& text) {
  MessageBox("%s", {text}, mfError | mfOKButton);
}

// The clipboard window: a text window over the whole desktop, created hidden.
bool CreateClipboard() {
  const TTextWindowKind& kind = TextWindowKind();
  TWindow* w =
      kind.createClipboard
          ? kind.createClipboard(TRect(0, 0, TProgram::deskTop->size.x, TProgram::deskTop->size.y))
          : nullptr;
  if (w == nullptr || LowMemory() || !w->Valid(cmValid)) {
    delete w;
    return false;
  }
  w->Hide();
  TProgram::deskTop->Insert(w);
  InsertIcon(w);
  return true;
}

// Input lines of dialogs copy to and paste from the program's clipboard window.
void InstallInputLineClipboard() {
  TInputLine::clipboardCopy = [](const std::string& text) {
    TTextView* clip = ClipboardView();
    if (clip == nullptr || text.empty()) return;
    TTextStore lines;
    lines.ReplaceLine(0, text);
    if (lines.Status == tsNoMemory) return;
    ClipPut(*clip, lines);
  };
  TInputLine::clipboardPaste = []() -> std::string {
    TTextView* clip = ClipboardView();
    if (clip == nullptr) return {};
    std::unique_ptr<TTextStore> block = ClipGet(*clip);
    return block && block->Count() > 0 ? block->GetLine(0) : std::string();
  };
}

}  // namespace

void InitUnits() {
  TSwapHooks hooks;
  hooks.information = [](const std::string& text) {
    if (TProgram::application) MessageBox("%s", {text}, mfInformation | mfOKButton);
  };
  // The swap file lies on the one file system, shown as drive C.
  hooks.criticalError = [](int code, const std::string&) {
    return CriticalErrorPrompt(code, 2) == TCriticalAnswer::Retry;
  };
  hooks.fatal = [](const std::string& text) {
    if (TProgram::application) MessageBox("%s", {text}, mfError | mfOKButton);
  };
  SetSwapHooks(std::move(hooks));
  SwapInit();
  // After the text memory, before the sound events that look their files up in it.
  ReadIniAtStart();
}

void OpenHelpFile(TEditorApp& app) {
  std::string path = TEditorApp::helpFilePath;
  if (path.empty()) path = HelpFilePath(CurrentDataPlaces());
  auto help = std::make_unique<THelpFile>(path);
  if (!help->Ok()) {
    MessageBox(
        "Konnte Hilfedatei nicht \x94"
        "ffnen.\nKontextsensitive Hilfe nicht aktiviert.",
        mfError | mfOKButton);
    return;
  }
  app.helpFile_ = std::move(help);
  // Help windows read from a desktop file show this file's topics.
  THelpWindow::streamFile = app.helpFile_.get();
}

int PaletteIndexOf(TPaletteChoice choice) {
  switch (choice) {
    case TPaletteChoice::Monochrome: return apMonochrome;
    case TPaletteChoice::BlackWhite: return apBlackWhite;
    default: return apColor;
  }
}

void ApplyCursorSwitches(const TArgs& args) {
  TCursorRequest req = ParseCursorSwitches(args);
  for (const std::string& e : req.errors) MessageBox("%s", {e}, mfError | mfOKButton);
  if (!req.Any() || TProgram::deskTop == nullptr) return;
  TPickEntry pos;
  pos.CurLine = static_cast<uint16_t>(req.lineGiven ? req.line : 1);
  pos.CurCol = static_cast<uint16_t>(req.columnGiven ? req.column : 1);
  TEvent e = EventOf<cmSetPosition>(&pos);
  TProgram::deskTop->HandleEvent(e);
}

namespace {

// The mouse settings of the options go to the display (double-click delay) and to the
// making of mouse events (button swap).
void InstallMouseSettingsHook() {
  OptionsHooks().applyMouse = [](uint16_t doubleClickTicks, bool swapButtons) {
    MouseButtonsSwapped = swapButtons;
    if (TProgram::application != nullptr)
      TProgram::application->Display().SetDoubleClickTicks(doubleClickTicks);
  };
}

}  // namespace

void RunStartup(TEditorApp& app) {
  IdleBusy = true;
  MinWinSize = TPoint{37, 6};
  app.InitViews();
  SetPromptHost({&app.Screen(), &app.Display(), TProgram::appPalette == apMonochrome});
  BreakArmed = true;
  // The editor's windows and stream types; its store host serves the views behind ours.
  // Every stream type of the program: the platform's first, so the editor's take over theirs.
  RegisterTextUiStreamTypes();
  Context().SetHost(&AppProgramHost());
  InstallSubsystems(Context());
  Events().RegisterStreamTypes();
  SetDeskTopStreamHeader(kDeskTopFileHeader);
  ProgramStoreHost().SetViewHost(&EditorStoreHost());
  SetStoreHost(&ProgramStoreHost());
  OpenHelpFile(app);

  // A dumb or colourless terminal counts as a monochrome screen; "-C" may still choose.
  if (GetEnv("TERM") == "dumb" || !GetEnv("NO_COLOR").empty()) app.SetScreenMode(apMonochrome);

  InstallMouseSettingsHook();
  InstallInputLineClipboard();
  TConfigFiles& files = ConfigFiles();
  TConfigSearchEnv env = DefaultConfigSearchEnv(ReportConfigError);
  TAppOptionsHost host;
  files.Find(TConfigKind::Options, app.Args(), env);
  // Without a file the built-in options are handed on just like read ones.
  ReadOptionsAtStart(files.Name(TConfigKind::Options), Options(), host);
  IdleBusy = true;
  SetPromptHost({&app.Screen(), &app.Display(), TProgram::appPalette == apMonochrome});
  // A monochrome screen cannot show the program's own characters.
  if (TProgram::appPalette == apMonochrome) {
    for (TCommand c : {cmScreenFont, cmSaveFontsAs, cmLoadFonts, cmPrinterFont})
      TView::DisableCommand(c);
  }

  files.Find(TConfigKind::Desktop, app.Args(), env);
  MuteSoundEvents(true);
  // The desktop file's reader puts its desktop in place of the start-up one; that desktop
  // brings its clipboard window.
  Events().configFileFound.Emit(static_cast<int>(TConfigKind::Desktop),
                                files.Name(TConfigKind::Desktop));
  if (!ClipboardWindow() && !CreateClipboard()) {
    MuteSoundEvents(false);
    MessageBox("Quillora Editor kann wegen Speichermangels nicht gestartet werden!",
               mfError | mfOKButton);
    app.startupExitCode_ = 8;
    return;
  }
  BreakRequest = false;
  BreakArmed = false;
  OpenCommandLineFiles(app.Args(), DefaultExtensionOrEmpty(Options()));
  BreakRequest = false;
  BreakArmed = true;
  // A restored desktop of the screen's size keeps its windows where they were put.
  if (const TRect bounds(0, 1, app.Screen().Width(), app.Screen().Height() - 1);
      !(TProgram::deskTop->GetBounds() == bounds))
    TProgram::deskTop->ChangeBounds(bounds);
  ClearDosError();
  SetStatusContextOverride(0);
  IdleBusy = false;
  MuteSoundEvents(false);

  for (TConfigKind kind : {TConfigKind::Macros, TConfigKind::Fonts}) {
    files.Find(kind, app.Args(), env);
    Events().configFileFound.Emit(static_cast<int>(kind), files.Name(kind));
  }

  TView::DisableCommand(cmPaste);
  if (TextWindowCount() == 0) {
    TView::DisableCommands(SetOf(BlockCommands, std::size(BlockCommands)));
    TView::DisableCommands(SetOf(EditorCommands, std::size(EditorCommands)));
  } else {
    ApplyCursorSwitches(app.Args());
  }
  PlaySoundEvent("PROGRAMMSTART");
  // The intervals of the autosave and the screen saver start now.
  app.idle_.autosave.Start(TickCount());
  app.idle_.saver.Start(TickCount());
  TProgram::deskTop->helpCtx = hcDesktop;
  files.FinishStartup();
  Events().startupDone.Emit();
  HistoryAdd(kChangeDirHistory, CurrentDirectory());
}

}  // namespace quill

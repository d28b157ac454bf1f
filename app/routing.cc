#include "app/routing.h"

#include "app/app_commands.h"
#include "app/editor_app.h"
#include "app/keyboard.h"
#include "app/menu_bar.h"
#include "app/menu_window.h"
#include "app/options_host.h"
#include "app/routing_hooks.h"
#include "app/update_commands.h"
#include "common/commands.h"
#include "common/help_contexts.h"
#include "textui/desktop.h"
#include "textui/help_viewer.h"

namespace quill {

TRoutingHooks& RoutingHooks() {
  static TRoutingHooks hooks;
  return hooks;
}

uint16_t DesktopCommandFor(uint16_t command) {
  switch (command) {
    case cmPrint: return cmPrintInView;
    case cmSearchDialog: return cmFind;
    case cmSearchNext: return cmSearchAgain;
    case cmReplaceDialog: return cmReplace;
    case cmGotoLineDialog: return cmGotoLinePrompt;
    case cmRestoreLine: return cmRestoreCurLine;
    case cmPrintBlock: return cmPrintBlockInView;
    case cmCenterLine: return cmViewCenterLine;
    case cmJustifyLine: return cmViewJustifyLine;
    case cmFileInfo: return cmViewFileInfo;
    default: return 0;
  }
}

namespace {

// Commands whose work belongs to another subsystem: handed to its registered handler.
bool IsSubsystemCommand(uint16_t c) {
  switch (c) {
    case cmClearPrintQueue:
    case cmTogglePrinting:
    case cmPrinterOptions:
    case cmFormFeed:
    case cmWindowList:
    case cmPickList:
    case cmRunProgram1:
    case cmRunProgram2:
    case cmRunProgram3:
    case cmDosShell:
    case cmSelectProgram1:
    case cmSelectProgram2:
    case cmSelectProgram3:
    case cmChildOptions:
    case cmSelectMainFile:
    case cmShowUserScreen:
    case cmDosOutputWindow:
    case cmProgramOutputWindow:
    case cmEvalOptions:
    case cmErrorMessages:
    case cmFindRuntimeError:
    case cmMapFile:
    case cmMacroList:
    case cmSaveMacrosAs:
    case cmLoadMacros:
    case cmRepeatMacro:
    case cmFindInAllFiles:
    case cmReplaceInAllFiles:
    case cmAnsiAscii:
    case cmScreenFont:
    case cmSaveFontsAs:
    case cmLoadFonts:
    case cmPrinterFont:
    case cmSaveDesktopAs:
    case cmLoadDesktop:
    case cmScreenSaverOptions:
    case cmKeyCodes: return true;
    default: return false;
  }
}

uint16_t HelpContextOf(uint16_t c) {
  switch (c) {
    case cmHelpIndex: return hcTopicIndex;
    case cmHelpWindows: return hcTopicWindows;
    case cmHelpOnHelp: return hcHelpWindow;
    case cmHelpEditor: return hcTextView;
    case cmHelpCommandLine: return hcTopicCommandLine;
    case cmHelpMenus: return hcTopicMenus;
    default: return 0;
  }
}

// The help context of the focused view.
uint16_t CurrentHelpContext(TEditorApp& app) {
  TView* v = &app;
  while (auto* g = dynamic_cast<TGroup*>(v)) {
    if (!g->current) break;
    v = g->current;
  }
  return v->GetHelpCtx();
}

void PlayPick(int index) {
  TPickEntry entry;
  if (!RoutingHooks().pickRecord || !RoutingHooks().pickRecord(index, entry)) return;
  if (entry.FileName.empty()) return;
  const std::string name = entry.FileName;
  TWindow* w = RequestOpenFile(name);
  if (w) Message(w, evCommand, cmSetPosition, &entry);
}

void PlayMacroEntry(uint16_t command) {
  const TRoutingHooks& h = RoutingHooks();
  if ((h.macroRecording && h.macroRecording()) || (h.macroPlaying && h.macroPlaying())) return;
  TEditorMenuBar* bar = EditorMenuBar();
  if (!bar || !bar->toolsMenu || !h.playMacro) return;
  for (const auto& p : bar->toolsMenu->items)
    if (!p->IsSeparator() && p->command == command) {
      h.playMacro(p->name);
      return;
    }
}

bool RouteBroadcast(TEvent& event) {
  switch (event.message.command) {
    case cmMenuWindowOpened: ++OpenMenuWindows; return true;
    case cmMenuWindowClosed:
      if (OpenMenuWindows > 0) --OpenMenuWindows;
      return true;
    default: return false;
  }
}

}  // namespace

bool RouteAppCommand(TEditorApp& app, TEvent& event) {
  if (event.what == evBroadcast) {
    if (!RouteBroadcast(event)) return false;
    app.ClearEvent(event);
    return true;
  }
  if (event.what == evKeyDown && event.keyDown.keyCode == kbCtrlF12) {
    if (!RoutingHooks().stopMacroPlayer) return false;
    app.ClearEvent(event);
    RoutingHooks().stopMacroPlayer();
    return true;
  }
  if (event.what != evCommand) return false;
  const uint16_t c = event.message.command;
  TDeskTop* desk = TProgram::deskTop;
  if (uint16_t internal = DesktopCommandFor(c)) {
    app.ClearEvent(event);
    if (desk) Message(desk, evCommand, internal, nullptr);
    return true;
  }
  if (IsSubsystemCommand(c) || (c >= cmMacroRun && c <= cmMacroRunLast)) {
    if (c >= cmMacroRun && c <= cmMacroRunLast) {
      app.ClearEvent(event);
      PlayMacroEntry(c);
      return true;
    }
    auto& handlers = RoutingHooks().handlers;
    auto it = handlers.find(c);
    TEvent copy = event;
    app.ClearEvent(event);
    if (it != handlers.end() && it->second) it->second(copy);
    return true;
  }
  if (uint16_t ctx = HelpContextOf(c)) {
    app.ClearEvent(event);
    ShowHelp(ctx);
    return true;
  }
  if (c >= cmPick1 && c <= cmPick5) {
    app.ClearEvent(event);
    PlayPick(c - cmPick1);
    return true;
  }
  if (HandleOptionsCommand(c)) {
    app.ClearEvent(event);
    return true;
  }
  const TEvent original = event;
  app.ClearEvent(event);
  switch (c) {
    case cmHelp: ShowHelp(CurrentHelpContext(app)); break;
    case cmPreviousHelpTopic:
      if (!THelpViewer::backList.empty()) {
        uint16_t ctx = THelpViewer::backList.back();
        THelpViewer::backList.pop_back();
        ShowHelp(ctx);
      }
      break;
    case cmSaveAll: SaveAllTexts(); break;
    case cmSaveAs: SaveAsDialog(); break;
    case cmColumnMode: ToggleColumnMode(); break;
    case cmClearClipboard: ClearClipboardWindow(); break;
    case cmUndoClose: UndoClose(); break;
    case cmArrangeIcons: ArrangeIcons(); break;
    case cmNew: NewText(); break;
    case cmExit: ExitProgram(); break;
    case cmOpen: OpenDialog(); break;
    case cmOpenWildcard: OpenWildcardDialog(); break;
    case cmChangeDir: ChangeDirDialog(); break;
    case cmReinitDesktop: ReinitDesktop(); break;
    case cmShowClipboard: ShowClipboardWindow(); break;
    case cmAbout: AboutBox(); break;
    case cmCalculator: OpenAccessory(cmFindCalculator, hcCalculatorWindow); break;
    case cmClock: OpenAccessory(cmFindClock, hcClockWindow); break;
    case cmAsciiTable: OpenAccessory(cmFindAsciiTable, hcAsciiTableWindow); break;
    case cmWait: WaitFifthSecond(); break;
    case cmUpdatePickMenu: UpdatePickMenu(); break;
    case cmUpdateMacroMenu: UpdateMacroMenu(); break;
    case cmEndPullDown: RunPendingTearOff(); break;
    default:
      event = original;  // not ours: on to the desktop
      return false;
  }
  return true;
}

}  // namespace quill

#include "app/update_commands.h"

#include "app/editor_app.h"
#include "app/routing_hooks.h"
#include "common/commands.h"
#include "common/help_contexts.h"
#include "editor/closed_window.h"
#include "editor/text_view.h"
#include "editor/text_window.h"
#include "editor/text_windows.h"
#include "storage/text_store.h"
#include "textui/desktop.h"
#include "textui/menu.h"
#include "textui/menu_bar.h"
#include "textui/window.h"

namespace quill {

int OpenMenuWindows = 0;
bool MenuWindowInUse = false;

TCommandSet FontCommands() {
  return TCommandSet::Of({cmScreenFont, cmSaveFontsAs, cmLoadFonts, cmPrinterFont});
}

namespace {

void Set(TCommandSet& s, TCommand c, bool on) {
  if (on)
    s.EnableCmd(c);
  else
    s.DisableCmd(c);
}

template <size_t N>
void SetAll(TCommandSet& s, const TCommand (&list)[N], bool on) {
  for (TCommand c : list) Set(s, c, on);
}

bool TextContext(uint16_t ctx) {
  return ctx == hcTextView || (ctx >= hcSpecialChar && ctx <= hcLineDrawSingle);
}

}  // namespace

void ApplyEnabling(const TEnablingFacts& f, TCommandSet& s) {
  const bool textFront = f.textWindows > 0 && TextContext(f.frontContext);
  // 1, 2: editor commands and error navigation.
  if (f.textWindows > 0) {
    SetAll(s, EditorCommands, TextContext(f.frontContext));
    const bool set = f.currentError >= 0;
    Set(s, cmPrevError, set && f.currentError != 0);
    Set(s, cmNextError, set && f.currentError + 1 < f.errorCount);
    Set(s, cmShowError, set);
  } else {
    const bool column = s.Has(cmColumnMode);
    SetAll(s, EditorCommands, false);
    if (f.outputWindowOpen) Set(s, cmColumnMode, column);
    Set(s, cmShowError, false);
    Set(s, cmPrevError, false);
    Set(s, cmNextError, false);
  }
  // 3.
  Set(s, cmRevert, f.currentView && !f.currentIsClipboard && f.currentModified);
  // 4.
  Set(s, cmTile, f.textWindows > 0 || f.outputWindowOpen);
  Set(s, cmCascade, f.textWindows > 0 || f.outputWindowOpen);
  // 5: block commands.
  const bool textBlockPlace = textFront && f.currentView && f.selectedIsTextWindow;
  if (textBlockPlace && f.currentHasBlock) {
    SetAll(s, BlockCommands, true);
    Set(s, cmPrintBlock, true);
  } else if (f.frontContext == hcProgramOutputMark) {
    SetAll(s, BlockCommands, false);
    Set(s, cmCopyBlock, f.outputHasBlock);
    Set(s, cmColumnMode, true);
    Set(s, cmPrintBlock, false);
  } else if (f.frontContext == hcCalculatorWindow) {
    SetAll(s, BlockCommands, false);
    Set(s, cmCopyBlock, true);
    Set(s, cmPrintBlock, false);
  } else {
    SetAll(s, BlockCommands, false);
    Set(s, cmPrintBlock, false);
  }
  // 6.
  Set(s, cmPaste, f.clipboardHasBlock && (textBlockPlace || f.frontContext == hcCalculatorWindow));
  // 7, 8, 9.
  Set(s, cmClearPrintQueue, f.printJob);
  Set(s, cmWindowList, s.Has(cmNext));
  Set(s, cmRunProgram1, f.programReady[0]);
  Set(s, cmRunProgram2, f.programReady[1]);
  Set(s, cmRunProgram3, f.programReady[2]);
  // 10, 11: macros.
  if (f.macroRecording || f.macroPlaying) {
    Set(s, cmMacroList, false);
    Set(s, cmRepeatMacro, false);
    Set(s, cmRecordMacro, false);
  } else {
    Set(s, cmRecordMacro, true);
    Set(s, cmMacroList, f.macroCount > 0);
    Set(s, cmRepeatMacro, f.macroCount > 0);
  }
  Set(s, cmStopRecording, f.macroRecording);
  // 12..16.
  Set(s, cmClearClipboard, f.clipboardHasText);
  Set(s, cmPickList, !f.pickListEmpty);
  Set(s, cmUndoClose, f.closedWindowStored);
  Set(s, cmFindRuntimeError, f.mapFileSet);
  Set(s, cmArrangeIcons, f.iconizable);
  if (TProgram::appPalette == apMonochrome) s.DisableCmd(FontCommands());
}

TEnablingFacts GatherEnablingFacts() {
  TEnablingFacts f;
  TRoutingHooks& h = RoutingHooks();
  const TTextWindowKind& kind = TextWindowKind();
  TDeskTop* desk = TProgram::deskTop;
  auto* app = TEditorApp::Instance();
  TWindow* clip = app ? app->Clipboard() : nullptr;
  if (desk) {
    for (TView* v : desk->SubViews()) {
      if (h.isProgramOutputWindow && h.isProgramOutputWindow(v)) f.outputWindowOpen = true;
      auto* w = dynamic_cast<TWindow*>(v);
      if (!w || !w->icon || dynamic_cast<TWindowIcon*>(w)) continue;
      if (w == clip && !w->GetState(sfVisible) && !w->GetState(sfMinimized)) continue;
      f.iconizable = true;
    }
    f.textWindows = TextWindowCount();
    if (desk->current) {
      f.frontContext = desk->current->GetHelpCtx();
      f.selectedIsTextWindow = kind.isTextWindow && kind.isTextWindow(desk->current);
      if (f.frontContext == hcProgramOutputMark && h.outputHasBlock)
        f.outputHasBlock = h.outputHasBlock(desk->current);
    }
  }
  // The current text view: the one of the window in front, else the one last selected.
  TTextView* current = TTextView::LastActive;
  if (auto* tw = dynamic_cast<TTextWindow*>(desk ? desk->current : nullptr); tw && tw->View)
    current = tw->View;
  if (TTextView* v = current) {
    f.currentView = true;
    f.currentIsClipboard = v->IsClipboardView();
    f.currentModified = v->Store && v->Store->Modified;
    f.currentHasBlock = v->Valid(cmCopyBlock);
  }
  if (auto* cw = dynamic_cast<TTextWindow*>(clip); cw && cw->View) {
    f.clipboardHasBlock = cw->View->Valid(cmCopyBlock);
    TTextStore* st = cw->View->Store;
    f.clipboardHasText = st && (st->Count() > 1 || (st->Count() == 1 && !st->GetLine(0).empty()));
  }
  f.currentError = h.currentError ? h.currentError() : -1;
  f.errorCount = h.errorCount ? h.errorCount() : 0;
  f.printJob = h.printJobExists && h.printJobExists();
  for (int i = 0; i < 3; ++i) f.programReady[i] = h.programReady && h.programReady(i + 1);
  f.macroRecording = h.macroRecording && h.macroRecording();
  f.macroPlaying = h.macroPlaying && h.macroPlaying();
  f.macroCount = h.macroCount ? h.macroCount() : 0;
  f.pickListEmpty = !h.pickNames || h.pickNames().empty();
  f.closedWindowStored = HasClosedWindow();
  f.mapFileSet = h.mapFileSet && h.mapFileSet();
  return f;
}

void SetMacroEntriesEnabled(TMenu* menu, bool enabled) {
  if (!menu) return;
  for (const auto& p : menu->items) {
    if (p->subMenu) SetMacroEntriesEnabled(p->subMenu.get(), enabled);
    if (p->command >= cmMacroRun && p->command <= cmMacroRunLast) p->disabled = !enabled;
  }
}

void UpdateCommands() {
  if (MenuWindowInUse) return;
  TEnablingFacts f = GatherEnablingFacts();
  TCommandSet s;
  TView::GetCommands(s);
  ApplyEnabling(f, s);
  if (TProgram::menuBar) {
    bool macrosOn = !f.macroRecording && !f.macroPlaying && f.macroCount > 0;
    SetMacroEntriesEnabled(TProgram::menuBar->menu, macrosOn);
  }
  if (!(s == TView::curCommandSet)) TView::SetCommands(s);
}

}  // namespace quill

/*
 * Works out from the state of the desktop which commands can be used now. UpdateCommands takes one
 * snapshot of facts, runs the declared rules over a copy of the current command set and installs
 * the copy only when it differs. Commands can also be withdrawn one by one through a flag in
 * TView, which serves those nobody declares and those whose codes the set cannot hold.
 */
#include "app/update_commands.h"

#include <bitset>

#include "app/app_state.h"
#include "app/editor_app.h"
#include "common/command_registry.h"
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
#include "textui/status_line.h"
#include "textui/window.h"

namespace quill {

TCommandSet FontCommands() {
  return TCommandSet::Of({cmScreenFont, cmSaveFontsAs, cmLoadFonts, cmPrinterFont});
}

namespace {

// The windowing layer's own codes (textui/commands.h, the file dialog's): its views carry
// them out whatever the program installed.
bool IsWindowingCommand(TCommand c) {
  // WithdrawUndeclaredCommands skips codes in these four ranges, so it never changes their flag,
  // declared or not.
  return c <= cmDefault || (c >= cmCut && c <= cmCascade) || (c >= cmReceivedFocus && c <= 63) ||
         (c >= cmFileOpen && c <= cmFileDoubleClicked);
}

// Walks submenus to any depth. A command offered in several places sets the same bit, and entries
// with command 0 are left out.
void CollectMenu(const TMenu* menu, std::bitset<65536>& codes) {
  if (!menu) return;
  for (const auto& p : menu->items) {
    if (p->subMenu) CollectMenu(p->subMenu.get(), codes);
    if (p->command != 0) codes.set(p->command);
  }
}

}  // namespace

void ApplyEnabling(const TProgramFacts& f, const TCommandRegistry& registry, TCommandSet& s) {
  // Adjusters get the state from before the rules next to the new one, so they can tell a command
  // that was just switched on from one that was on already.
  const TCommandSet before = s;
  for (const TCommandDescriptor& d : registry.All()) {
    if (!d.enabled || d.code > 255) continue;
    if (d.enabled(f))
      s.EnableCmd(d.code);
    else
      s.DisableCmd(d.code);
  }
  for (const TEnablingAdjuster& adjust : registry.EnablingAdjusters()) adjust(f, before, s);
  // Must stay last, so that neither a rule nor an adjuster can turn a font command back on.
  if (f.monochrome) s.DisableCmd(FontCommands());
}

void WithdrawUndeclaredCommands(const TCommandRegistry& registry) {
  std::bitset<65536> offered;
  if (TProgram::menuBar) CollectMenu(TProgram::menuBar->menu, offered);
  if (TProgram::statusLine)
    for (const TStatusDef& d : TProgram::statusLine->defs)
      for (const TStatusItem& item : d.items)
        if (item.command != 0) offered.set(item.command);
  for (size_t c = 0; c < offered.size(); ++c) {
    if (!offered.test(c)) continue;
    const auto code = static_cast<TCommand>(c);
    if (IsWindowingCommand(code)) continue;
    // Sets the flag both ways: a command whose subsystem is installed later comes back on the next
    // pass.
    TView::SetCommandWithdrawn(code, !registry.Has(code));
  }
}

TProgramFacts GatherProgramFacts() {
  TProgramFacts f;
  const TTextWindowKind& kind = TextWindowKind();
  TDeskTop* desk = TProgram::deskTop;
  auto* app = TEditorApp::Instance();
  TWindow* clip = app ? app->Clipboard() : nullptr;
  if (desk) {
    for (TView* v : desk->SubViews()) {
      if ((v->options & ofTileable) && v->GetState(sfVisible)) ++f.tileableWindows;
      auto* w = dynamic_cast<TWindow*>(v);
      if (!w || !w->icon || dynamic_cast<TWindowIcon*>(w)) continue;
      // A clipboard that is neither visible nor minimized does not count as a window to iconize; a
      // minimized one still does.
      if (w == clip && !w->GetState(sfVisible) && !w->GetState(sfMinimized)) continue;
      f.iconizable = true;
    }
    f.textWindows = TextWindowCount();
    if (desk->current) {
      f.frontContext = desk->current->GetHelpCtx();
      f.selectedIsTextWindow = kind.isTextWindow && kind.isTextWindow(desk->current);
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
    // A store holding a single empty line counts as having no text, while two empty lines count as
    // text.
    f.clipboardHasText = st && (st->Count() > 1 || (st->Count() == 1 && !st->GetLine(0).empty()));
  }
  f.closedWindowStored = HasClosedWindow();
  // Reads the set still in force, because UpdateCommands installs the new one only after the facts
  // are gathered.
  f.windowsToCycle = TView::curCommandSet.Has(cmNext);
  f.monochrome = TProgram::appPalette == apMonochrome;
  CompleteProgramFacts(f);
  return f;
}

void UpdateCommands() {
  if (AppState().menuWindowInUse) return;
  const TProgramFacts f = GatherProgramFacts();
  const TCommandRegistry& registry = Commands();
  TCommandSet s;
  TView::GetCommands(s);
  ApplyEnabling(f, registry, s);
  if (!(s == TView::curCommandSet)) TView::SetCommands(s);
  // Has to run before the loop below. For a declared code 300 on the menu it clears the flag, and
  // the loop then sets it if the rule says no; in the reverse order the command would be put back.
  WithdrawUndeclaredCommands(registry);
  // Rules of codes above 255 act through the withdrawal (the command set cannot hold them).
  for (const TCommandDescriptor& d : registry.All())
    if (d.enabled && d.code > 255) TView::SetCommandWithdrawn(d.code, !d.enabled(f));
}

}  // namespace quill

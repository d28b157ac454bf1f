// The editing family of the text view: which command goes where, and the mode switches.
#include "editor/edit_commands.h"

#include "common/commands.h"
#include "common/options.h"
#include "common/program_context.h"
#include "editor/edit_commands_internal.h"
#include "editor/view_commands.h"
#include "storage/text_store.h"
#include "textui/desktop.h"
#include "textui/program.h"

namespace quill {

// The view's own family (text_view_cycle.cc); editing is put in front of it.
bool ViewOwnCommands(TTextView& view, const TViewCommand& c);

namespace {

// The member pointer selects the flag, so one routine can serve every switch in the table.
struct TSwitch {
  uint16_t command;
  bool TEditorFlags::*flag;
  const char* on;
  const char* off;
};

// The literals are split after \x81 because a hex escape takes in every hex digit that follows;
// the "c" of "cken" would otherwise become part of the character code.
constexpr TSwitch kSwitches[] = {
    {cmToggleIndent, &TEditorFlags::AutoIndent,
     "Automatisches Einr\x81"
     "cken eingeschaltet.",
     "Automatisches Einr\x81"
     "cken ausgeschaltet."},
    {cmToggleOutdent, &TEditorFlags::AutoOutdent,
     "Automatisches Ausr\x81"
     "cken eingeschaltet.",
     "Automatisches Ausr\x81"
     "cken ausgeschaltet."},
    {cmToggleAutoTab, &TEditorFlags::AutoTabs, "Automatische Tabulatoren eingeschaltet.",
     "Automatische Tabulatoren ausgeschaltet."},
    {cmToggleCursorInText, &TEditorFlags::CursorInText, "Cursor bleibt immer im Text.",
     "Cursor kann aus dem Text austreten."},
    {cmToggleWrap, &TEditorFlags::WordWrap, "Automatischer Zeilenumbruch eingeschaltet.",
     "Automatischer Zeilenumbruch ausgeschaltet."},
};

// The flag must be set before PackWords, so that the packed options already contain the new value.
void SetSwitch(const TSwitch& s, bool on) {
  Options().Editor.*s.flag = on;
  Options().PackWords();
  edit::StatusText(on ? s.on : s.off);
}

// False means that the command is not in the table, and EditCommands goes on to its own cases.
bool RunSwitch(uint16_t command) {
  for (const TSwitch& s : kSwitches) {
    if (s.command != command) continue;
    SetSwitch(s, !(Options().Editor.*s.flag));
    return true;
  }
  return false;
}

void StandardModes(TTextView& v) {
  // The call toggles, so without the test it would start line drawing. It comes before insert mode
  // is set because drawing works in overwrite mode.
  if (v.LineDraw) edit::ToggleLineDrawing(v);
  EditorState().InsertMode = true;
  for (const TSwitch& s : kSwitches) {
    // Word wrap keeps its current setting. Of the other switches all go on except
    // cmToggleCursorInText, which goes off.
    if (s.command == cmToggleWrap) continue;
    SetSwitch(s, s.command != cmToggleCursorInText);
  }
  // The broadcast is sent only for a real change, and after the new mode is set, so receivers that
  // ask for the mode get the new one.
  if (BlockMode() != TBlockMode::Lines) {
    SetBlockMode(TBlockMode::Lines);
    if (TProgram::deskTop) Message(TProgram::deskTop, evBroadcast, cmBlockModeChanged, nullptr);
  }
  v.RedrawMode |= rmAll;
}

// The order decides: while lines are drawn, LineDrawMove gets the first chance at a command, then
// the switch table, then the cases below. False passes the command on to the next handler, here
// the view's own family.
bool EditCommands(TTextView& v, const TViewCommand& c) {
  using namespace edit;
  if (v.LineDraw && LineDrawMove(v, c.command)) return true;
  if (RunSwitch(c.command)) return true;
  switch (c.command) {
    // The result of TypeChar is passed on, whereas the other editing cases report the command as
    // handled in any case.
    case cmTypeChar: return TypeChar(v, c.ch, TTyping::Key);
    case cmInsertLiteral:
      // A pasted byte keeps its event, which PasteByte receives along with the character; any
      // other source is treated like a typed key.
      if (c.event && c.event->what == evPaste)
        PasteByte(v, c.ch, c.event);
      else
        TypeChar(v, c.ch, TTyping::Key);
      return true;
    case cmInsMode:
      // Line drawing works in overwrite mode; the switch waits until it ends.
      return v.LineDraw;
    case cmNewLine: NewLine(v, Options().Editor.AutoIndent); return true;
    case cmInsertLine: InsertEmptyLine(v); return true;
    case cmTabKey: TabKey(v); return true;
    case cmBackSpace: BackSpace(v); return true;
    case cmDelChar: DelChar(v); return true;
    // Both word commands share one routine, and the flag alone tells the partial form from the
    // full one.
    case cmDelWord: DelWord(v, false); return true;
    case cmDelWordPart: DelWord(v, true); return true;
    case cmDelEnd: DelEnd(v); return true;
    case cmDelLine: DelLine(v); return true;
    case cmRestoreCurLine: RestoreCurLine(v); return true;
    case cmStandardModes: StandardModes(v); return true;
    case cmLineDrawing: ToggleLineDrawing(v); return true;
    case cmLineDrawKind: LineDrawKind(v); return true;
    case cmMatchBracket: MatchBracket(v); return true;
    case cmGotoLinePrompt: GotoLinePrompt(v); return true;
    case cmShowCharCode: ShowCharCode(v); return true;
    case cmOpenAtCursor: OpenAtCursor(v); return true;
    case cmTwinWindow: TwinWindow(v); return true;
    case cmInitCounter: InitCounter(v); return true;
    case cmNextCount: NextCount(v); return true;
    case cmViewFileInfo: FileInfo(v); return true;
    default: return false;
  }
}

}  // namespace

void InstallEditCommands() {
  // Guards against a second installation, which would enter the same handlers and codes again.
  if (!Context().BeginInstall("edit-commands")) return;
  // Editing sees a command before the view's own family: while lines are drawn the arrow keys
  // draw, and insert mode stays off.
  UnregisterViewCommandHandler(&ViewOwnCommands);
  RegisterViewCommandHandler(&EditCommands);
  RegisterViewCommandHandler(&ViewOwnCommands);
  // Each call names the first and last code of a range; equal values stand for a single command.
  // The ranges depend on the numbering in common/commands.h, so a new editing command outside them
  // needs its own call here.
  RegisterViewCommandCodes(cmNewLine, cmDelLine);
  RegisterViewCommandCodes(cmToggleIndent, cmToggleIndent);
  RegisterViewCommandCodes(cmInsertLine, cmInsertLine);
  RegisterViewCommandCodes(cmToggleOutdent, cmRestoreCurLine);
  RegisterViewCommandCodes(cmMatchBracket, cmToggleAutoTab);
  RegisterViewCommandCodes(cmGotoLinePrompt, cmGotoLinePrompt);
  RegisterViewCommandCodes(cmTypeChar, cmTypeChar);
  RegisterViewCommandCodes(cmLineDrawKind, cmLineDrawKind);
  RegisterViewCommandCodes(cmOpenAtCursor, cmOpenAtCursor);
  RegisterViewCommandCodes(cmDelWordPart, cmDelWordPart);
  // This range takes in whatever codes lie between the two names, so renumbering a command changes
  // which ones reach the handlers.
  RegisterViewCommandCodes(cmToggleCursorInText, cmViewFileInfo);
  RegisterViewCommandCodes(cmToggleWrap, cmToggleWrap);
  RegisterViewCommandCodes(cmLineDrawing, cmLineDrawing);
  RegisterViewCommandCodes(cmInitCounter, cmNextCount);
  RegisterViewCommandCodes(cmShowCharCode, cmShowCharCode);
  RegisterViewCommandCodes(cmTwinWindow, cmTwinWindow);
}

}  // namespace quill

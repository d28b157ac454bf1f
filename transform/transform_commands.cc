/*
 * Rewrites the text of a view on command: a switch on the command code calls one function per
 * command, and the centring, justifying and formatting cases go on to functions of other files.
 * The sort, case, charset and cipher functions set LineDone first, change lines in the view's
 * store and then set rmAll. Conversion and both cipher directions also load the work line again,
 * after the store has its new contents. Sort and case change do nothing without a shown block,
 * while conversion and cipher take the whole text.
 */
#include "transform/transform_commands.h"

#include <algorithm>
#include <string>

#include "common/commands.h"
#include "common/message_box.h"
#include "common/program_context.h"
#include "editor/text_view.h"
#include "editor/view_commands.h"
#include "storage/text_store.h"
#include "transform/charset_tables.h"
#include "transform/cipher.h"
#include "transform/format_commands.h"
#include "transform/run_guard.h"
#include "transform/sort_engine.h"
#include "transform/text_case.h"
#include "transform/transform_dialogs.h"
#include "transform/transform_status.h"

namespace quill {
namespace {

bool ColumnMode() {
  return BlockMode() == TBlockMode::Columns;
}

// Replaces line index (0-based) when it changed; false when the store could not take it.
bool Put(TTextStore& store, int index, const std::string& s) {
  // An unchanged line is not written back, so a conversion that leaves a line alone needs no
  // ReplaceLine for it.
  if (store.StrAt(index) == s) return true;
  store.ReplaceLine(index, s);
  // ReplaceLine gives no result that is used here, so success is proved by reading the line back
  // and by the store still being Valid.
  return store.Valid && store.StrAt(index) == s;
}

void SortBlock(TTextView& v) {
  v.LineDone = true;
  if (!v.BlockShown) return;
  TSortKeyColumns columns;
  int first, last;
  if (ColumnMode()) {
    // The end column is exclusive: a block from column 5 to column 9 gives first 5 and width 4,
    // the characters 5 to 8.
    columns = {v.BlockBegin.col, v.BlockEnd.col - v.BlockBegin.col};
    first = v.BlockBegin.line - 1;
    last = v.BlockEnd.line - 1;
  } else {
    // The block becomes whole lines, and stays so even when the dialog is cancelled.
    if (v.BlockEnd.col > 1) v.BlockEnd = {v.BlockEnd.line + 1, 1};
    v.BlockBegin.col = 1;
    v.RedrawMode |= rmAll;
    first = v.BlockBegin.line - 1;
    last = v.BlockEnd.line - 2;
  }
  if (MemoryShort()) {
    ReportOutOfMemory();
    return;
  }
  const std::optional<TSortOptions> options = AskSortOptions();
  if (!options) return;
  TSortResult result;
  {
    // The inner scope ends the busy message before the out-of-memory box can open.
    TBusyMessage busy(hcSortingText);
    result = SortLines(*v.Store, first, last, columns, *options, [&busy] { busy.Step(); });
  }
  if (result == TSortResult::NoMemory) ReportOutOfMemory();
  v.RedrawMode |= rmAll;
}

void ChangeBlockCase(TTextView& v, TCaseChange change) {
  v.LineDone = true;
  if (!v.BlockShown) return;
  const bool columns = ColumnMode();
  const TCaseTables tables;
  TTextStore& store = *v.Store;
  // The block's end is limited to the lines that exist, because GetLine below takes the index
  // unchecked.
  const int last = std::min(v.BlockEnd.line, v.LineCount());
  TRunGuard guard(v);
  TBusyMessage busy(hcFormattingText);
  for (int line = std::max(v.BlockBegin.line, 1); line <= last; ++line) {
    std::string s = store.GetLine(line - 1);
    const int len = static_cast<int>(s.size());
    const int from = line == v.BlockBegin.line || columns ? v.BlockBegin.col : 1;
    const int to = !columns && line < v.BlockEnd.line ? len : std::min(len, v.BlockEnd.col - 1);
    // from exceeds to where the line is too short to reach the block, or where the block ends in
    // column 1.
    if (from <= to) {
      // The inclusive 1-based to is the same number as the exclusive 0-based end, so only from is
      // lowered by one.
      ChangeCase(tables, s, static_cast<size_t>(from - 1), static_cast<size_t>(to), change);
      if (!Put(store, line - 1, s)) {
        guard.ReportNoMemory();
        break;
      }
    }
    busy.Step();
  }
  v.RedrawMode |= rmAll;
}

void ConvertCharset(TTextView& v, bool toAscii) {
  v.LineDone = true;
  const TCharsetTable& table = toAscii ? AnsiToAsciiTable() : AsciiToAnsiTable();
  TTextStore& store = *v.Store;
  {
    TRunGuard guard(v);
    TBusyMessage busy(hcConvertingText);
    for (int i = 0; i < store.Count(); ++i) {
      std::string s = store.GetLine(i);
      ConvertThrough(table, s);
      if (!Put(store, i, s)) {
        guard.ReportNoMemory();
        break;
      }
      busy.Step();
    }
  }
  store.Modified = true;
  v.LoadWorkLine();
  v.RedrawMode |= rmAll;
}

std::string NameOf(const TTextView& v) {
  return v.FileName();
}

void Encipher(TTextView& v) {
  v.LineDone = true;
  std::optional<std::string> typed = AskCipherKey(true);
  if (!typed) return;
  const TCipherKey key = MakeCipherKey(*typed);
  // The typed text is overwritten as soon as the key is made from it; this must stay after
  // MakeCipherKey.
  std::fill(typed->begin(), typed->end(), '\0');
  TCipherResult result;
  {
    TRunGuard guard(v);
    TBusyMessage busy(hcEncipheringText);
    result = EncipherText(*v.Store, key, [&busy] { busy.Step(); });
    // The busy message ends before the switch, whose cases may open a message box; guard is still
    // alive, as the NoMemory case needs it.
    busy.End();
    switch (result) {
      case TCipherResult::Done: break;
      case TCipherResult::KeyUnusable:
        MessageBox("Diese Datei kann nicht mit dem angegebenen Schl\x81ssel chiffriert werden!",
                   mfError | mfOKButton);
        break;
      case TCipherResult::NoMemory: guard.ReportNoMemory(); break;
      case TCipherResult::TooManyLines:
        EditorMessage("Der Text " + NameOf(v) + " h\x84tte chiffriert mehr als " +
                          std::to_string(MaxLines) + " Zeilen und wird nicht chiffriert.",
                      mfError | mfOKButton);
        break;
    }
  }
  v.LoadWorkLine();
  v.FetchLine();
  v.RedrawMode |= rmAll;
}

void Decipher(TTextView& v) {
  v.LineDone = true;
  // Deciphering a plain text would garble it and drop every second line.
  if (!LooksEnciphered(*v.Store) &&
      EditorMessage("Der Text " + NameOf(v) +
                        " beginnt nicht mit den Warnzeilen eines chiffrierten Textes.\n"
                        "Trotzdem dechiffrieren?",
                    mfConfirmation | mfYesButton | mfNoButton) != cmYes)
    return;
  std::optional<std::string> typed = AskCipherKey(false);
  if (!typed) return;
  const TCipherKey key = MakeCipherKey(*typed);
  std::fill(typed->begin(), typed->end(), '\0');
  {
    TRunGuard guard(v);
    TBusyMessage busy(hcDecipheringText);
    const TCipherResult result = DecipherText(*v.Store, key, [&busy] { busy.Step(); });
    busy.End();
    if (result == TCipherResult::NoMemory) guard.ReportNoMemory();
  }
  v.CurLine = std::clamp(v.CurLine, 1, std::max(1, v.LineCount()));
  v.LoadWorkLine();
  v.FetchLine();
  v.RedrawMode |= rmAll;
}

}  // namespace

// True means the command belongs here, even if its dialog was cancelled or no block is shown;
// false is given for a view without a store and for other codes.
bool TransformCommandFamily(TTextView& v, const TViewCommand& c) {
  if (!v.Store) return false;
  switch (c.command) {
    case cmViewCenterLine: CentreOrJustifyLine(v, false); return true;
    case cmViewJustifyLine: CentreOrJustifyLine(v, true); return true;
    case cmCenterBlock: CentreBlock(v); return true;
    case cmFormatText: FormatText(v); return true;
    case cmJustifyText: JustifyText(v); return true;
    case cmSortBlock: SortBlock(v); return true;
    case cmUpperBlock: ChangeBlockCase(v, TCaseChange::Upper); return true;
    case cmLowerBlock: ChangeBlockCase(v, TCaseChange::Lower); return true;
    case cmToggleCaseBlock: ChangeBlockCase(v, TCaseChange::Toggle); return true;
    case cmAnsiToAscii: ConvertCharset(v, true); return true;
    case cmAsciiToAnsi: ConvertCharset(v, false); return true;
    case cmEncrypt: Encipher(v); return true;
    case cmDecrypt: Decipher(v); return true;
    default: return false;
  }
}

void InstallTransformCommands() {
  if (!Context().BeginInstall("transform-commands")) return;
  RegisterViewCommandHandler(&TransformCommandFamily);
  // These are the same codes as the cases of the switch above; a new command needs an entry in
  // both.
  for (uint16_t c : {cmViewCenterLine, cmViewJustifyLine, cmCenterBlock, cmFormatText,
                     cmJustifyText, cmSortBlock, cmUpperBlock, cmLowerBlock, cmToggleCaseBlock,
                     cmAnsiToAscii, cmAsciiToAnsi, cmEncrypt, cmDecrypt})
    RegisterViewCommandCodes(c, c);
}

}  // namespace quill

/*
 * Builds the dialogs for finding, replacing, finding in all files and confirming a single
 * replacement. ProposeText takes the word or character at the cursor from the view's working line;
 * the Make functions put it into their input lines together with a copy of that line, from which
 * TSearchInputLine lets the Right key fetch further characters. The dialogs are only built and
 * returned here: running them and reading their settings is up to the caller.
 */
#include "search/find_dialogs.h"

#include <algorithm>

#include "common/commands.h"
#include "editor/text_view.h"
#include "search/case_tables.h"
#include "search/search_settings.h"
#include "textui/button.h"
#include "textui/cluster.h"
#include "textui/dialog.h"
#include "textui/history.h"
#include "textui/label.h"
#include "textui/static_text.h"

namespace quill {
namespace {

constexpr uint16_t hcFindDialogCtx = 1229, hcReplaceDialogCtx = 1230, hcFindAllDialogCtx = 1231;
constexpr uint16_t hcFindText = 253, hcNewText = 254;
constexpr uint16_t hcFindOptions = 323, hcFindWords = 324;
// The first of three numbers in a row: the check boxes of the Replace dialog use 330, 331 and 332.
constexpr uint16_t hcReplaceOptions = 330;
constexpr uint16_t hcForward = 353, hcBackward = 354, hcGlobal = 355, hcMarked = 356,
                   hcFromCursor = 357, hcFromStart = 358;
constexpr uint16_t hcReplaceAll = 162, hcReplaceOnce = 163;

const char* const kMatchCase = "K~l~ein-/Grosschreibung";
// The escapes in these titles are umlauts in the DOS code page 437: \x94 is ö, \x84 is ä, \x81 is
// ü.
const char* const kWholeWords = "Nur ganze ~W~\x94rter";
const char* const kConfirm = "Ersetzen ~b~est\x84tigen";

// Returns the input line so that the caller can tie a label, a history and the first focus to it.
TSearchInputLine* AddSearchInput(TDialog* d, const TRect& r, const TSearchProposal& p,
                                 const std::string& text, uint16_t help) {
  auto* input = new TSearchInputLine(r, static_cast<int>(kSearchTextMax));
  input->helpCtx = help;
  input->lineCopy = p.line.substr(0, 255);
  // Clamped before the cast, as a column of 300 would wrap to 44 in a uint8_t; it becomes 255, the
  // length limit of the line copy. At least 1 is needed because HandleEvent subtracts 1.
  input->startCol = static_cast<uint8_t>(std::clamp(p.startCol, 1, 255));
  input->SetText(text);
  d->Insert(input);
  return input;
}

TCluster* AddCluster(TDialog* d, TCluster* c, std::vector<uint16_t> help, const TRect& label,
                     const char* title) {
  // help needs at least one entry, and its front must be read before the vector is moved away
  // below. The entries stand in the order of the cluster's items.
  c->helpCtx = help.front();
  c->itemHelpCtx = std::move(help);
  d->Insert(c);
  d->Insert(new TLabel(label, title, c));
  return c;
}

void AddDirectionScopeOrigin(TDialog* d, int dirTop, int lowTop) {
  // The second title is split after \x81 because a hex escape takes in every hex digit that
  // follows, and the c of the next piece would be one. Each label sits on the row just above its
  // cluster.
  AddCluster(d,
             new TRadioButtons(TRect(34, dirTop, 54, dirTop + 2), {"~V~orw\x84rts",
                                                                   "~R~\x81"
                                                                   "ckw\x84rts"}),
             {hcForward, hcBackward}, TRect(34, dirTop - 1, 47, dirTop), "Suchrichtung");
  AddCluster(d,
             new TRadioButtons(TRect(4, lowTop, 31, lowTop + 2), {"~G~lobal", "~M~arkierter Text"}),
             {hcGlobal, hcMarked}, TRect(4, lowTop - 1, 15, lowTop), "Suchgebiet");
  AddCluster(d,
             new TRadioButtons(TRect(34, lowTop, 54, lowTop + 2), {"~C~ursorposition", "~A~nfang"}),
             {hcFromCursor, hcFromStart}, TRect(34, lowTop - 1, 45, lowTop), "Suchbeginn");
}

void AddFindButtons(TDialog* d, int top) {
  d->Insert(new TButton(TRect(15, top, 26, top + 2), "~H~ilfe", cmHelp, bfNormal));
  d->Insert(new TButton(TRect(29, top, 40, top + 2), "O~K~", cmOK, bfDefault));
  d->Insert(new TButton(TRect(43, top, 54, top + 2), "Abbruch", cmCancel, bfNormal));
}

TDialog* NewDialog(int w, int h, const char* title, uint16_t help) {
  auto* d = new TDialog(TRect(0, 0, w, h), title);
  // Centering decides the position, so the rectangle above only sets the size.
  d->options |= ofCentered;
  d->helpCtx = help;
  return d;
}

}  // namespace

TSearchInputLine::TSearchInputLine(const TRect& bounds, int limit) : TInputLine(bounds, limit) {}

void TSearchInputLine::HandleEvent(TEvent& event) {
  if (event.what == evKeyDown && (state & sfFocused)) {
    // Once the user has typed a character or pressed Del, the text no longer matches the line
    // copy, so Right stops extending it and only moves the cursor.
    if (event.keyDown.keyCode == kbDel || event.keyDown.charCode != 0) typed = true;
    // Right extends the text only from its very end and only while it is below both length limits.
    if (event.keyDown.keyCode == kbRight && !typed && curPos == static_cast<int>(data.size()) &&
        data.size() < static_cast<size_t>(std::min(maxLen, static_cast<int>(kSearchTextMax)))) {
      // With a 3-character proposal from column 5 this gives 3 + 5 - 1 = 7, the 0-based place of
      // column 8, right after the word.
      const size_t at = data.size() + startCol - 1;  // 0-based position in the line copy
      if (at < lineCopy.size()) {
        data += lineCopy[at];
        curPos = static_cast<int>(data.size()) - 1;  // Right then moves past it
        selStart = selEnd = 0;
      }
    }
  }
  // The base class gets the event in every case; after an extension its handling of Right carries
  // the cursor over the new character.
  TInputLine::HandleEvent(event);
}

TSearchProposal ProposeText(TTextView& v) {
  TSearchProposal p;
  const int len = v.WorkLen;
  // A negative WorkLen counts as an empty line; cast unchecked to size_t it would become a huge
  // length.
  const std::string line = v.WorkLine.substr(0, static_cast<size_t>(std::max(0, len)));
  p.line = line;
  const int col = v.CurCol;
  auto at = [&](int c) -> uint8_t {  // blank beyond the line end
    return c >= 1 && c <= len ? static_cast<uint8_t>(line[static_cast<size_t>(c - 1)]) : ' ';
  };
  // A delimiter under the cursor is proposed by itself. Positions past the line end read as blanks
  // and have to take this branch, since the substr below needs a start within the line.
  if (IsWordDelimiter(at(col))) {
    p.text = std::string(1, static_cast<char>(at(col)));
    p.startCol = col;
  } else {
    // Widens to both sides up to a delimiter or the line's edge. In "a beta c" with the cursor in
    // column 4, first becomes 3 and last 6, giving "beta".
    int first = col;
    while (first > 1 && !IsWordDelimiter(at(first - 1))) --first;
    int last = col;
    while (last < len && !IsWordDelimiter(at(last + 1))) ++last;
    p.text = line.substr(static_cast<size_t>(first - 1), static_cast<size_t>(last - first + 1));
    p.startCol = first;
    // Changes the view itself: its cursor moves just behind the word (column 7 in that example),
    // but not beyond kMaxViewCol.
    v.CurCol = std::min(last + 1, kMaxViewCol);
  }
  // A lone blank is not proposed, but startCol still points at it, so Right in the empty input
  // line fetches the line from that blank on.
  if (p.text == " ") p.text.clear();
  p.text = p.text.substr(0, kSearchTextMax);
  return p;
}

TDialog* MakeFindDialog(const TSearchProposal& p) {
  TDialog* d = NewDialog(60, 17, "Suchen", hcFindDialogCtx);
  auto* input = AddSearchInput(d, TRect(22, 3, 51, 4), p, p.text, hcFindText);
  d->Insert(new TLabel(TRect(3, 3, 21, 4), "Zu suchender ~T~ext", input));
  d->Insert(new THistory(TRect(51, 3, 54, 4), input, kFindHistory));
  AddCluster(d, new TCheckBoxes(TRect(4, 6, 31, 8), {kMatchCase, kWholeWords}),
             {hcFindOptions, hcFindWords}, TRect(3, 5, 12, 6), "Optionen");
  AddDirectionScopeOrigin(d, 6, 10);
  AddFindButtons(d, 14);
  d->initialFocus = input;
  return d;
}

TDialog* MakeReplaceDialog(const TSearchProposal& p) {
  TDialog* d = NewDialog(59, 18, "Ersetzen", hcReplaceDialogCtx);
  auto* find = AddSearchInput(d, TRect(22, 2, 51, 3), p, p.text, hcFindText);
  d->Insert(new TLabel(TRect(3, 2, 12, 3), "Such~t~ext", find));
  d->Insert(new THistory(TRect(51, 2, 54, 3), find, kFindHistory));
  // The new text also starts as the proposal, ready to be edited into the replacement, and can be
  // extended with Right in the same way.
  auto* with = AddSearchInput(d, TRect(22, 4, 51, 5), p, p.text, hcNewText);
  d->Insert(new TLabel(TRect(3, 4, 14, 5), "~N~euer Text", with));
  d->Insert(new THistory(TRect(51, 4, 54, 5), with, kReplaceHistory));
  AddCluster(d, new TCheckBoxes(TRect(4, 7, 31, 10), {kMatchCase, kWholeWords, kConfirm}),
             {hcReplaceOptions, hcReplaceOptions + 1, hcReplaceOptions + 2}, TRect(3, 6, 12, 7),
             "Optionen");
  AddDirectionScopeOrigin(d, 7, 12);
  d->Insert(new TButton(TRect(3, 15, 12, 17), "~H~ilfe", cmHelp, bfNormal));
  // Carries cmYes where the plain replacement below carries cmOK, so the command tells the two
  // apart.
  auto* all = new TButton(TRect(13, 15, 31, 17), "Alles ~e~rsetzen", cmYes, bfNormal);
  all->helpCtx = hcReplaceAll;
  d->Insert(all);
  auto* once = new TButton(TRect(32, 15, 43, 17), "O~K~", cmOK, bfDefault);
  once->helpCtx = hcReplaceOnce;
  d->Insert(once);
  d->Insert(new TButton(TRect(44, 15, 55, 17), "Abbruch", cmCancel, bfNormal));
  d->initialFocus = find;
  return d;
}

TDialog* MakeFindAllDialog(const TSearchProposal& p) {
  TDialog* d = NewDialog(60, 17, "In allen Dateien Suchen", hcFindAllDialogCtx);
  auto* input = AddSearchInput(d, TRect(22, 3, 51, 4), p, p.text, hcFindText);
  d->Insert(new TLabel(TRect(3, 3, 21, 4), "Zu suchender ~T~ext", input));
  d->Insert(new THistory(TRect(51, 3, 54, 4), input, kFindHistory));
  // Both boxes share one help number here, as do both buttons of the next cluster; the list still
  // needs one entry per item.
  AddCluster(d, new TCheckBoxes(TRect(4, 6, 54, 8), {kMatchCase, kWholeWords}),
             {hcFindOptions, hcFindOptions}, TRect(3, 5, 12, 6), "Optionen");
  // Direction and starting point are not offered, because FindInAllFiles sends each text to its
  // beginning before searching it.
  AddCluster(d, new TRadioButtons(TRect(4, 10, 54, 12), {"~G~lobal", "~M~arkierter Text"}),
             {hcGlobal, hcGlobal}, TRect(4, 9, 15, 10), "Suchgebiet");
  AddFindButtons(d, 14);
  d->initialFocus = input;
  return d;
}

TDialog* MakeConfirmDialog(int matchRow) {
  int top = 8;
  // The box is 8 rows high and normally covers rows 8 to 15. It gives way to a match in rows 10 to
  // 18: row 11 moves it down to 14 to 21, row 15 moves it up to 1 to 8.
  if (matchRow >= 10 && matchRow <= 18) top = matchRow > 12 ? 1 : 14;
  auto* d = new TDialog(TRect(20, top, 60, top + 8), "Best\x84tigung");
  d->Insert(new TStaticText(TRect(3, 2, 37, 3), "Dieses Vorkommen ersetzen?"));
  d->Insert(new TButton(TRect(3, 5, 13, 7), "~J~a", cmYes, bfDefault));
  d->Insert(new TButton(TRect(15, 5, 25, 7), "~N~ein", cmNo, bfNormal));
  d->Insert(new TButton(TRect(27, 5, 37, 7), "Abbruch", cmCancel, bfNormal));
  return d;
}

}  // namespace quill

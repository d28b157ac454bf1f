/*
 * Lets the user edit a copy of the macro list and choose the start-up macro without touching the
 * macros themselves. Each entry made by MacroListEntries carries its original index, which ties it
 * to its macro and to startup_ however the rows move. The entries stay in key order and row i of
 * the list box shows entry i, so a change to entries_ must be followed by Refresh. HandleEvent
 * turns button commands and a selected row into such changes, then updates which commands are
 * enabled; the caller reads the result through Entries and StartupMacro.
 */
#include "macros/macro_list_dialog.h"

#include <algorithm>

#include "common/commands.h"
#include "common/key_name.h"
#include "common/message_box.h"
#include "macros/macro_list.h"
#include "textui/button.h"
#include "textui/cluster.h"
#include "textui/desktop.h"
#include "textui/label.h"
#include "textui/program.h"
#include "textui/scroll_bar.h"
#include "textui/static_text.h"

namespace quill {
namespace {

constexpr uint16_t hcMacroListDialogCtx = 1243, hcMacroEditDialog = 1250;
constexpr uint16_t hcDeleteMacro = 184, hcEditMacro = 185, hcSetStartMacro = 186,
                   hcClearStartMacro = 187, hcFirstKeyField = 240, hcSecondKeyField = 241,
                   hcInDialogs = 339, hcDescription = 215, hcEditOK = 153, hcEditHelp = 170;
constexpr size_t kKeyColumn = 25;

// The padding counts the lead text too, so descriptions start in the same column after the
// one-character lead of a list row and the two-character lead of the start-up line. Names of 10
// characters after a one-character lead get 14 blanks; text of 25 or more is left uncut.
std::string PaddedKeys(TKeyCode first, TKeyCode second, std::string text) {
  text += KeyName(first) + KeyName(second);
  if (text.size() < kKeyColumn) text.resize(kKeyColumn, ' ');
  return text;
}

// A second key of 0 means a one-key macro, which excludes every other macro with the same first
// key. (K, 0) clashes with (K, X), but (K, X) and (K, Y) can stand together.
bool KeysClash(const TMacroListEntry& a, TKeyCode first, TKeyCode second) {
  if (a.FirstKey != first) return false;
  return a.SecondKey == second || a.SecondKey == 0 || second == 0;
}

// Must agree with the key order of TMacroList, because EditEntry searches the entries with it.
bool EntryBefore(const TMacroListEntry& a, const TMacroListEntry& b) {
  return a.FirstKey != b.FirstKey ? a.FirstKey < b.FirstKey : a.SecondKey < b.SecondKey;
}

}  // namespace

std::vector<TMacroListEntry> MacroListEntries(TMacroList& list) {
  std::vector<TMacroListEntry> entries;
  entries.reserve(static_cast<size_t>(list.Count()));
  for (int i = 0; i < list.Count(); ++i) {
    const TMacro* m = list.MacroAt(i);
    entries.push_back({m->FirstKey, m->SecondKey, m->Description(), m->InDialogs, i});
  }
  return entries;
}

std::string MacroListRow(const TMacroListEntry& e) {
  return PaddedKeys(e.FirstKey, e.SecondKey, e.InDialogs ? "\x0F" : " ") + e.Description;
}

// ---- TKeyField

TKeyField::TKeyField(const TRect& bounds, bool secondKey)
    : TInputLine(bounds, 30), second_(secondKey) {
  SetCode(0);
}

void TKeyField::SetCode(TKeyCode code) {
  code_ = code;
  data = code == 0 ? std::string("Keine") : KeyName(code);
  curPos = firstPos = selStart = selEnd = 0;
  DrawView();
}

// Low byte first: code 1E41h is stored as 41h, 1Eh. The two bytes fill one key field of
// TMacroEditData.
void TKeyField::GetData(void* rec) const {
  auto* p = static_cast<uint8_t*>(rec);
  p[0] = static_cast<uint8_t>(code_ & 0xFF);
  p[1] = static_cast<uint8_t>(code_ >> 8);
}

void TKeyField::SetData(const void* rec) {
  auto* p = static_cast<const uint8_t*>(rec);
  SetCode(static_cast<TKeyCode>(p[0] | p[1] << 8));
}

// While focused, the field takes a key press as its value instead of editing text, so a typed a is
// stored as A. Backspace is consumed in the first key's field too, but changes nothing there.
void TKeyField::HandleEvent(TEvent& event) {
  if (event.what == evKeyDown && (state & sfFocused)) {
    const TKeyCode k = event.keyDown.keyCode;
    switch (k) {
      case kbEsc:
      case kbEnter:
      case kbTab:
      case kbShiftTab:
      case kbCtrlF5: break;
      case kbBack:
        if (second_) SetCode(0);
        ClearEvent(event);
        return;
      default:
        SetCode(MacroKeyUpper(k));
        ClearEvent(event);
        return;
    }
  }
  TInputLine::HandleEvent(event);
}

// ---- "Makro bearbeiten"

TDialog* MakeMacroEditDialog() {
  // The views that carry data must be inserted in the field order of TMacroEditData: first key,
  // second key, check boxes, description. SetData and GetData walk the views in that order, and
  // labels, static text and buttons take no bytes.
  auto* d = new TDialog(TRect(0, 0, 40, 18), "Makro bearbeiten");
  d->options |= ofCentered;
  d->helpCtx = hcMacroEditDialog;
  d->Insert(new TStaticText(TRect(16, 2, 23, 3), "Aufruf:"));
  auto* first = new TKeyField(TRect(4, 5, 19, 6), false);
  first->helpCtx = hcFirstKeyField;
  d->Insert(first);
  d->Insert(new TLabel(TRect(3, 4, 12, 5), "1. Taste", first));
  auto* second = new TKeyField(TRect(21, 5, 36, 6), true);
  second->helpCtx = hcSecondKeyField;
  d->Insert(second);
  d->Insert(new TLabel(TRect(20, 4, 29, 5), "2. Taste", second));
  auto* flag = new TCheckBoxes(TRect(4, 8, 36, 9), {"In Dialogfenstern aktiv"});
  flag->helpCtx = hcInDialogs;
  d->Insert(flag);
  auto* text = new TInputLine(TRect(4, 11, 36, 12), kMaxDescriptionLength);
  text->helpCtx = hcDescription;
  d->Insert(text);
  d->Insert(new TLabel(TRect(3, 10, 16, 11), "Beschreibung", text));
  auto* ok = new TButton(TRect(3, 14, 13, 16), "OK", cmOK, bfDefault);
  ok->helpCtx = hcEditOK;
  d->Insert(ok);
  auto* help = new TButton(TRect(14, 14, 25, 16), "Hilfe", cmHelp, bfNormal);
  help->helpCtx = hcEditHelp;
  d->Insert(help);
  d->Insert(new TButton(TRect(26, 14, 37, 16), "Abbruch", cmCancel, bfNormal));
  return d;
}

// ---- "Makroliste"

TMacroListDialog::TMacroListDialog(std::vector<TMacroListEntry> entries, int startupMacro)
    : TDialog(TRect(0, 0, 78, 21), "Makroliste"),
      entries_(std::move(entries)),
      startup_(startupMacro),
      startupAtOpen_(startupMacro) {
  options |= ofCentered;
  helpCtx = hcMacroListDialogCtx;
  auto* bar = new TScrollBar(TRect(59, 3, 60, 16));
  list_ = new TListBox(TRect(3, 3, 59, 16), 1, bar);
  list_->helpCtx = hcMacroListDialog;
  Insert(bar);
  Insert(list_);
  Insert(new TLabel(TRect(2, 2, 41, 3), "  ~A~ufruftasten            Beschreibung", list_));
  startText_ = new TParamText(TRect(3, 18, 60, 19));
  Insert(startText_);
  Insert(new TLabel(TRect(2, 17, 41, 18), "Startmakro", startText_));
  struct {
    int top;
    const char* title;
    uint16_t command, help;
  } const buttons[] = {{3, "~L~\x94schen", cmListDelete, hcDeleteMacro},
                       {5, "~B~earbeiten", cmListEdit, hcEditMacro},
                       {7, "~S~tartmakro", cmListGoto, hcSetStartMacro},
                       {9, "S~M~ l\x94schen", cmMacroClearStart, hcClearStartMacro}};
  for (const auto& b : buttons) {
    auto* button = new TButton(TRect(61, b.top, 75, b.top + 2), b.title, b.command, bfNormal);
    button->helpCtx = b.help;
    Insert(button);
  }
  Insert(new TButton(TRect(61, 14, 75, 16), "O~k~", cmOK, bfDefault));
  Insert(new TButton(TRect(61, 16, 75, 18), "Abbruch", cmCancel, bfNormal));
  Insert(new TButton(TRect(61, 18, 75, 20), "~H~ilfe", cmHelp, bfNormal));
  // Refresh comes first because it may reset startup_, which UpdateButtons reads.
  Refresh();
  UpdateButtons();
  initialFocus = list_;
}

// The result -1 stands for an empty list, so callers must test for it before indexing entries_.
int TMacroListDialog::Focused() const {
  return entries_.empty() ? -1
                          : std::clamp(list_->focused, 0, static_cast<int>(entries_.size()) - 1);
}

int TMacroListDialog::EntryOf(int originalIndex) const {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].OriginalIndex == originalIndex) return static_cast<int>(i);
  return -1;
}

// Rebuilds the rows and the start-up line from entries_. The focus is read before NewList replaces
// the rows and is then limited to the last one: deleting the last of five rows moves it from 4 to
// 3.
void TMacroListDialog::Refresh() {
  const int focus = list_->focused;
  std::vector<std::string> rows;
  rows.reserve(entries_.size());
  for (const TMacroListEntry& e : entries_) rows.push_back(MacroListRow(e));
  list_->NewList(std::move(rows));
  if (!entries_.empty())
    list_->FocusItemNum(std::min(focus, static_cast<int>(entries_.size()) - 1));
  const int s = EntryOf(startup_);
  // Either no start-up macro was set or its entry is gone; -1 matches no entry, as original
  // indexes start at 0.
  if (s < 0) {
    startup_ = -1;
    startText_->SetString("  Keines");
  } else {
    const TMacroListEntry& e = entries_[static_cast<size_t>(s)];
    startText_->SetString(PaddedKeys(e.FirstKey, e.SecondKey, "  ") + e.Description);
  }
}

void TMacroListDialog::UpdateButtons() {
  for (uint16_t c : {cmListDelete, cmListEdit, cmListGoto}) {
    if (entries_.empty())
      DisableCommand(c);
    else
      EnableCommand(c);
  }
  if (startup_ >= 0)
    EnableCommand(cmMacroClearStart);
  else
    DisableCommand(cmMacroClearStart);
}

void TMacroListDialog::DeleteFocused() {
  const int i = Focused();
  if (i < 0) return;
  // Compared before the erase, while i still names the entry being deleted.
  if (entries_[static_cast<size_t>(i)].OriginalIndex == startup_) startup_ = -1;
  entries_.erase(entries_.begin() + i);
  Refresh();
}

void TMacroListDialog::EditEntry(int index) {
  if (index < 0 || index >= static_cast<int>(entries_.size())) return;
  TMacroListEntry& e = entries_[static_cast<size_t>(index)];
  TMacroEditData data;
  data.firstKey = e.FirstKey;
  data.secondKey = e.SecondKey;
  data.inDialogs = e.InDialogs ? 1 : 0;
  PutStringField(data.description, e.Description, kMaxDescriptionLength);
  // The data record lives outside the loop, so after a refusal the new dialog shows what the user
  // last entered. Nothing in entries_ changes until both checks pass, and cancelling leaves the
  // entry as it was.
  for (;;) {
    TDialog* d = MakeMacroEditDialog();
    d->SetData(&data);
    const uint16_t result = TProgram::deskTop->ExecView(d);
    if (result == cmOK) d->GetData(&data);
    delete d;
    if (result != cmOK) return;
    const std::string text = GetStringField(data.description, kMaxDescriptionLength);
    bool clash = false, sameText = false;
    for (size_t i = 0; i < entries_.size(); ++i) {
      // The entry itself is skipped, or keeping its own keys or description would count as a
      // clash.
      if (static_cast<int>(i) == index) continue;
      if (KeysClash(entries_[i], data.firstKey, data.secondKey)) clash = true;
      if (!text.empty() && entries_[i].Description == text) sameText = true;
    }
    if (clash) {
      MessageBox("Tastenkombination bereits belegt.", mfError | mfOKButton);
      continue;
    }
    if (sameText) {
      MessageBox("Dieselbe Beschreibung kann nicht zweimal vergeben werden.", mfError | mfOKButton);
      continue;
    }
    // A copy, since e refers into entries_ and the erase below would leave it naming another
    // element or none. It also carries OriginalIndex along, so startup_ still finds the macro.
    TMacroListEntry edited = e;
    edited.FirstKey = data.firstKey;
    edited.SecondKey = data.secondKey;
    edited.InDialogs = (data.inDialogs & 1) != 0;
    edited.Description = text;
    // Erased before the search, so the old keys cannot affect the new place. With first keys 10,
    // 20, 30, changing 10 to 25 leaves 20, 30 and gives place 1, which Refresh then focuses.
    entries_.erase(entries_.begin() + index);
    auto at = std::upper_bound(entries_.begin(), entries_.end(), edited, EntryBefore);
    const int place = static_cast<int>(at - entries_.begin());
    entries_.insert(at, edited);
    list_->focused = place;
    Refresh();
    return;
  }
}

void TMacroListDialog::HandleEvent(TEvent& event) {
  TDialog::HandleEvent(event);
  if (event.what == evCommand) {
    switch (event.message.command) {
      case cmListDelete: DeleteFocused(); break;
      case cmListEdit: EditEntry(Focused()); break;
      case cmListGoto:
        if (Focused() >= 0) startup_ = entries_[static_cast<size_t>(Focused())].OriginalIndex;
        Refresh();
        break;
      case cmMacroClearStart:
        startup_ = -1;
        Refresh();
        break;
      default: UpdateButtons(); return;
    }
    ClearEvent(event);
  } else if (event.what == evBroadcast && event.message.command == cmListItemSelected &&
             event.message.infoPtr == list_) {
    EditEntry(Focused());
    ClearEvent(event);
  }
  UpdateButtons();
}

}  // namespace quill

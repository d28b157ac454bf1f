// Playing: starting a run by key, menu, repeat dialog or at start-up, and its end.
#include <algorithm>
#include <charconv>

#include "common/commands.h"
#include "common/help_contexts.h"
#include "common/key_name.h"
#include "macros/macro_engine.h"
#include "textui/msg_box.h"
#include "textui/view.h"

namespace quill {
namespace {

std::string TrimmedKeyName(TKeyCode code) {
  std::string s = KeyName(code);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  return s;
}

// A repeat count as typed: digits only (blanks around them allowed), 0..9999.
bool ParseRepeatCount(const std::string& text, int& count) {
  // " 12 " is cut to "12"; "1 2" keeps its inner blank and fails the digit test, and blanks alone
  // are refused.
  size_t b = text.find_first_not_of(' ');
  size_t e = text.find_last_not_of(' ');
  if (b == std::string::npos) return false;
  const char* first = text.data() + b;
  const char* last = text.data() + e + 1;
  // from_chars would accept a minus sign, so "-5" has to be stopped here.
  if (!std::all_of(first, last, [](char c) { return c >= '0' && c <= '9'; })) return false;
  auto [end, ec] = std::from_chars(first, last, count);
  // A number too large for int comes back as an error code and is refused like one above the
  // limit.
  return ec == std::errc() && end == last && count <= kMaxRepeatCount;
}

}  // namespace

// Joins both key names with a blank; if one name is empty, the other stands alone without the
// blank.
std::string MacroKeyText(TKeyCode first, TKeyCode second) {
  std::string a = TrimmedKeyName(first), b = TrimmedKeyName(second);
  if (a.empty()) return b;
  return b.empty() ? a : a + " " + b;
}

TMacroEngine::TMacroEngine(TMacroHost& host) : host_(host), list_(std::make_unique<TMacroList>()) {}

TMacroEngine::~TMacroEngine() = default;

// Recording and playing end while the old list still exists, because current_ and startup_ point
// into it. A null list is replaced by an empty one, so list_ is never null afterwards.
void TMacroEngine::ReplaceList(std::unique_ptr<TMacroList> list) {
  if (MacroRecording) StopRecording();
  if (MacroPlaying) EndRun(true);
  current_ = startup_ = nullptr;
  list_ = list ? std::move(list) : std::make_unique<TMacroList>();
}

// Clears each pointer to the macro before the list destroys it, and ends a run or recording that
// uses it. An index out of range does nothing.
void TMacroEngine::FreeMacro(int index) {
  if (index < 0 || index >= list_->Count()) return;
  TMacro* m = list_->MacroAt(index);
  if (m == startup_) startup_ = nullptr;
  if (m == current_) {
    if (MacroPlaying) EndRun(true);
    MacroRecording = false;
    current_ = nullptr;
  }
  list_->AtFree(index);
}

// The macro is held by pointer and its index looked up when asked for, so insertions and removals
// in the list cannot make it name another macro. -1 means none.
int TMacroEngine::StartupMacro() {
  return startup_ ? list_->IndexOf(ItemOf(startup_)) : -1;
}

void TMacroEngine::SetStartupMacro(int index) {
  startup_ = index >= 0 && index < list_->Count() ? list_->MacroAt(index) : nullptr;
}

int TMacroEngine::CurrentIndex() {
  return current_ ? list_->IndexOf(ItemOf(current_)) : -1;
}

uint16_t TMacroEngine::RunContext() const {
  if (MacroPlaying) {
    if (!MacroSingleStep) return hcPlaying;
    return MacroPaused ? hcPlaybackPaused : hcMacroTrace;
  }
  return MacroRecording ? hcRecording : 0;
}

void TMacroEngine::DisableMacroCommands() {
  TView::DisableCommand(cmMacroList);
  TView::DisableCommand(cmRepeatMacro);
  TView::DisableCommand(cmRecordMacro);
}

// Sets up the state of a run; no step is played here. A repeat count below 1 counts as 1, and
// nothing starts during a recording. EndRun undoes the break prompt and the held window updates.
void TMacroEngine::StartRun(int index, int repeats) {
  if (index < 0 || index >= list_->Count() || MacroRecording) return;
  current_ = list_->MacroAt(index);
  RepeatsLeft = std::max(1, repeats);
  host_.ClearBreak();
  // The prompt stays off for the whole run; EndRun switches it on again.
  host_.SetBreakPrompt(false);
  MacroPlaying = true;
  MacroPaused = MacroStepWanted = false;
  jumpedBeyond_ = false;
  StepPointer = 1;
  traceShown_.clear();
  DisableMacroCommands();
  host_.HoldWindowUpdates((MacroFlags & mfUpdateWindows) == 0);
  if (MacroSingleStep)
    ShowStep();
  else if (!MacroAwaitingParameter)
    host_.SetStatusContext(hcPlaying);
}

// RepeatsLeft includes the pass that has just ended: with 3, the first two calls go back to step 1
// and leave 2 and then 1, and the third ends the run.
void TMacroEngine::EndOrRepeat() {
  if (RepeatsLeft <= 1) {
    EndRun(false);
    return;
  }
  --RepeatsLeft;
  StepPointer = 1;
}

// The common end of all runs; broken selects the message for an aborted one. MacroPlaying is
// cleared first, so a second call, even from within a host call below, returns at once.
void TMacroEngine::EndRun(bool broken) {
  if (!MacroPlaying) return;
  MacroPlaying = false;
  current_ = nullptr;
  MacroPaused = MacroStepWanted = false;
  jumpedBeyond_ = false;
  traceShown_.clear();
  host_.SetStatusContext(0);
  if (broken)
    host_.StatusMessage(MacroSingleStep ? "Makroverfolgung abgebrochen."
                                        : "Makroausf\x81hrung abgebrochen.");
  host_.ClearBreak();
  host_.SetBreakPrompt(true);
  // Holding back window updates lasts for one run only; the next run shows them unless the repeat
  // dialog switches them off again.
  MacroFlags |= mfUpdateWindows;
  // A traced step may have left these commands disabled, see HandleTraceEvent.
  EnableTraceCommands(true);
  host_.HoldWindowUpdates(false);
  host_.MacroEnded();
  if (MacroSingleStep && !broken) host_.StatusMessage("Letzter Schritt des Makros ausgef\x81hrt.");
}

void TMacroEngine::StopPlayer() {
  EndRun(true);
}

// May be called in the middle of a run: the run goes on from the same step, with any pause
// dropped, and only the display changes.
void TMacroEngine::ToggleStepMode() {
  MacroSingleStep = !MacroSingleStep;
  host_.StatusMessage(MacroSingleStep ? "Einzelschrittmodus f\x81r Makros eingeschaltet."
                                      : "Einzelschrittmodus f\x81r Makros ausgeschaltet.");
  if (!MacroPlaying) return;
  MacroPaused = MacroStepWanted = false;
  if (MacroSingleStep)
    ShowStep();
  else
    host_.SetStatusContext(hcPlaying);
}

void TMacroEngine::RepeatMacro() {
  if (MacroRecording || MacroPlaying) return;
  const TQueriedKey key = OwnQuery(
      "Dr\x81"
      "cken Sie die Taste des gew\x81nschten Makros!",
      false);
  const TKeyCode first = MacroKeyUpper(key.code);
  // Esc skips the search and ends quietly below, through the same branch as a key without a macro.
  int index = key.code == kbEsc ? -1 : list_->Find(first, 0);
  // This first key alone does not settle the choice, so the second key is asked for and the exact
  // pair replaces the first result.
  if (index >= 0 && list_->HasTwoKeyMacros(first)) {
    const TQueriedKey k2 = OwnQuery(
        "Dr\x81"
        "cken Sie die zweite Tastenkombination des gew\x81nschten "
        "Makros!",
        false);
    if (k2.code == kbEsc) return;
    index = list_->FindExact(first, MacroKeyUpper(k2.code));
  }
  if (index < 0) {
    if (key.code != kbEsc && key.code != kbEnter)
      OwnMessage("Kein Makro f\x81r diesen Schl\x81ssel definiert!", mfError | mfOKButton);
    return;
  }
  TMacro* m = list_->MacroAt(index);
  TRepeatData data{std::to_string(lastRepeatCount_), MacroFlags};
  for (;;) {
    const bool hook = MacroHookOn;
    // The hook is off only while the dialog is open. Its former value is put back, not simply
    // true, so a caller that had it off finds it off.
    MacroHookOn = false;
    const uint16_t result = host_.RepeatDialog(data);
    MacroHookOn = hook;
    if (result != cmOK) return;
    // Taken over before the count is checked: the flags stay chosen even if the count is faulty or
    // 0.
    MacroFlags = data.flags;
    int count = 0;
    if (!ParseRepeatCount(data.count, count)) {
      OwnMessage("Fehlerhafte Eingaben!", mfError | mfOKButton);
      continue;
    }
    // 0 is a valid answer that starts nothing and leaves the remembered count alone.
    if (count == 0) {
      RepeatsLeft = 1;
      return;
    }
    lastRepeatCount_ = count;
    // The dialog may have been long; the macro is found again by identity.
    StartRun(list_->IndexOf(ItemOf(m)), count);
    return;
  }
}

// Looks the macro up by its description; when several share one, the first in the list runs.
void TMacroEngine::RunMenuMacro(std::string_view description) {
  if (MacroRecording || MacroPlaying || description.empty()) return;
  for (int i = 0; i < list_->Count(); ++i) {
    if (list_->MacroAt(i)->Description() == description) {
      StartRun(i, 1);
      return;
    }
  }
}

void TMacroEngine::RunStartupMacro() {
  if (!startup_ || MacroRecording || MacroPlaying) return;
  StartRun(StartupMacro(), 1);
}

std::vector<TMacroMenuItem> TMacroEngine::MenuItems() {
  std::vector<TMacroMenuItem> items;
  // The limit applies to list positions, not to entries: a macro without a description among the
  // first n leaves the menu one shorter instead of letting a later one move up.
  const int n = std::min(list_->Count(), kMacroMenuEntries);
  for (int i = 0; i < n; ++i) {
    const TMacro* m = list_->MacroAt(i);
    if (m->Description().empty()) continue;
    items.push_back({i, m->Description(), MacroKeyText(m->FirstKey, m->SecondKey)});
  }
  return items;
}

}  // namespace quill

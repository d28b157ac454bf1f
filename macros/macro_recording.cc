// Recording: the key assignment with its questions, and the end of a recording.
#include "common/commands.h"
#include "common/help_contexts.h"
#include "common/key_name.h"
#include "macros/macro_engine.h"
#include "textui/msg_box.h"
#include "textui/view.h"

namespace quill {
namespace {

constexpr const char* kTaken =
    "Tastenkombination schon belegt! \x9A"
    "berschreiben?";

}  // namespace

// Asks for the key or key pair first and creates the macro only when it is settled. Esc or no key
// at a key question, or anything but yes to overwriting, ends the method without a recording.
void TMacroEngine::StartRecording() {
  if (MacroRecording || MacroPlaying) return;
  const TQueriedKey key = OwnQuery("Welcher Taste soll das Makro zugeordnet werden?", false);
  if (key.code == kbEsc || key.code == kbEnter || key.code == kbNoKey) return;
  const TKeyCode first = MacroKeyUpper(key.code);
  // A one-key macro of this key is replaced only with the user's consent.
  if (int one = list_->FindExact(first, 0); one >= 0) {
    if (OwnMessage(kTaken, mfConfirmation | mfYesNoCancel) != cmYes) return;
    FreeMacro(one);
    host_.MacroMenuChanged();
  }
  // When two-key macros already begin with this key, Enter is refused as the second answer, so no
  // one-key macro comes to share their first key.
  const bool mustHaveSecond = list_->HasTwoKeyMacros(first);
  TKeyCode second = 0;
  for (;;) {
    const TQueriedKey k =
        OwnQuery(mustHaveSecond ? "Bitte zweite Taste oder Tastenkombination eingeben!"
                                : "Zweite Taste oder Tastenkombination? (ENTER f\x81r keine)",
                 false);
    if (k.code == kbEsc || k.code == kbNoKey) return;
    if (k.code != kbEnter) {
      second = MacroKeyUpper(k.code);
      break;
    }
    if (!mustHaveSecond) break;
    if (OwnMessage("Sie m\x81ssen eine zweite Taste oder Tastenkombination eingeben!",
                   mfError | mfOKCancel) != cmOK)
      return;
  }
  if (second != 0) {
    if (int pair = list_->FindExact(first, second); pair >= 0) {
      if (OwnMessage(kTaken, mfConfirmation | mfYesNoCancel) != cmYes) return;
      FreeMacro(pair);
      host_.MacroMenuChanged();
    }
  }
  std::unique_ptr<TMacro> record = TMacro::Create(first, second);
  // The list takes over the record below; this plain pointer still names the macro afterwards and
  // is used only once the insertion has succeeded.
  TMacro* m = record.get();
  list_->ErrorFlag = 0;
  if (!record || list_->InsertMacro(std::move(record)) < 0) {
    list_->ErrorFlag = 0;
    host_.OutOfMemory();
    return;
  }
  // A macro begun inside a dialog has to work in dialogs, so the question is left out.
  if (host_.Modal() == TModalKind::Dialog) {
    m->InDialogs = true;
  } else {
    const uint16_t answer = OwnMessage("Soll das Makro auch in Dialogfenstern aktiv sein?",
                                       mfConfirmation | mfYesButton | mfNoButton);
    if (answer == cmCancel) {
      // The macro is already in the list and must be taken out again. It is not yet current_, so
      // FreeMacro touches no recording state.
      FreeMacro(list_->IndexOf(ItemOf(m)));
      return;
    }
    m->InDialogs = answer == cmYes;
  }
  // Set only after the last question, so that no earlier return leaves a recording half started.
  // Steps count from 1.
  MacroRecording = true;
  current_ = m;
  StepPointer = 1;
  DisableMacroCommands();
  host_.SetStatusContext(hcRecording);
  host_.StatusMessage("Nehme Makro mit der Tastenkombination " + MacroKeyText(first, second) +
                      " auf.");
  host_.MacroMenuChanged();
}

void TMacroEngine::StopRecording() {
  if (!MacroRecording) return;
  EndRecording(nullptr);
}

// A null failure means an ordinary end. current_ is cleared before FreeMacro is called, which
// therefore does not treat the macro as one still in use.
void TMacroEngine::EndRecording(const char* failure) {
  MacroRecording = false;
  TMacro* m = current_;
  current_ = nullptr;
  host_.SetStatusContext(0);
  // A macro without steps is removed from the list, even when the recording ended through a
  // failure.
  const bool empty = !m || m->StepCount() == 0;
  if (empty && m) {
    FreeMacro(list_->IndexOf(ItemOf(m)));
    host_.MacroMenuChanged();
  }
  if (failure) {
    // The steps recorded so far stay; the macro can be called.
    OwnMessage(std::string(failure) + "\nAufnahme beendet.", mfError | mfOKButton);
  } else if (empty) {
    host_.StatusMessage("Makroaufnahme abgebrochen. Makro nicht abrufbar.");
  } else {
    host_.StatusMessage("Makroaufnahme beendet. Makro jetzt abrufbar.");
  }
}

}  // namespace quill

/*
 * Runs a window of controls as a modal question or as a desktop window. Execute places the focus,
 * lets the window's loop run and announces the result, while HandleEvent turns Esc and Enter into
 * posted events and lets answer commands end the modal state. Data transfer and the initial focus
 * both walk the views through Controls, so insertion order decides the record layout as well as
 * which control comes first.
 */
#include "textui/dialog.h"

#include "textui/dialog_data.h"
#include "textui/frame.h"

namespace quill {

TDialog::TDialog(const TRect& bounds, std::string_view aTitle)
    : TWindow(bounds, aTitle, wnNoNumber) {
  growMode = 0;
  flags = wfMove | wfClose;
  palette = wpGrayWindow;
}

const TPalette* TDialog::GetPalette() const {
  static const TPalette palettes[3] = {
      TPalette("\x40\x41\x42\x43\x44\x45\x46\x47\x48\x49\x4A\x4B\x4C\x4D\x4E\x4F"
               "\x50\x51\x52\x53\x54\x55\x56\x57\x58\x59\x5A\x5B\x5C\x5D\x5E\x5F",
               32),
      TPalette("\x60\x61\x62\x63\x64\x65\x66\x67\x68\x69\x6A\x6B\x6C\x6D\x6E\x6F"
               "\x70\x71\x72\x73\x74\x75\x76\x77\x78\x79\x7A\x7B\x7C\x7D\x7E\x7F",
               32),
      TPalette("\x20\x21\x22\x23\x24\x25\x26\x27\x28\x29\x2A\x2B\x2C\x2D\x2E\x2F"
               "\x30\x31\x32\x33\x34\x35\x36\x37\x38\x39\x3A\x3B\x3C\x3D\x3E\x3F",
               32),
  };
  // A dialogPalette outside 0 to 2 falls back to dpGrayDialog, so the index stays inside the
  // array.
  int p = dialogPalette >= 0 && dialogPalette < 3 ? dialogPalette : dpGrayDialog;
  return &palettes[p];
}

std::vector<TView*> TDialog::Controls() const {
  // SubViews lists the front view first and a later insert lands in front, so the reversed copy
  // gives insertion order.
  const std::vector<TView*>& views = SubViews();
  return std::vector<TView*>(views.rbegin(), views.rend());
}

void TDialog::FocusFirst() {
  TView* target = initialFocus;
  // initialFocus counts only while this dialog is its direct owner; otherwise the first visible,
  // enabled, selectable control is taken, and with none the focus is left alone.
  if (!target || target->owner != this) {
    target = nullptr;
    for (TView* v : Controls()) {
      if ((v->options & ofSelectable) && (v->state & sfVisible) && !(v->state & sfDisabled)) {
        target = v;
        break;
      }
    }
  }
  if (target) target->Select();
}

uint16_t TDialog::Execute() {
  // A dialog run again (after its caller refused the values) keeps the focus where it was.
  if (!executed_) FocusFirst();
  executed_ = true;
  uint16_t result = TWindow::Execute();
  if (result != cmCancel) Message(this, evBroadcast, cmRecordHistory, nullptr);
  return result;
}

bool TDialog::Valid(uint16_t command) {
  if (command == cmCancel) return true;
  return TWindow::Valid(command);
}

void TDialog::HandleEvent(TEvent& event) {
  TWindow::HandleEvent(event);
  switch (event.what) {
    case evKeyDown:
      switch (event.keyDown.keyCode) {
        case kbEsc: {
          // The command is queued rather than acted on here, so it comes back through HandleEvent
          // and meets the modal check below.
          TEvent e = TEvent::Command(cmCancel, nullptr);
          PutEvent(e);
          ClearEvent(event);
          break;
        }
        case kbEnter:
        case kbGrayEnter: {
          TEvent e = TEvent::Command(cmDefault, nullptr, evBroadcast);
          PutEvent(e);
          ClearEvent(event);
          break;
        }
        default: break;
      }
      break;
    case evCommand:
      switch (event.message.command) {
        case cmOK:
        case cmCancel:
        case cmYes:
        case cmNo:
          // Outside a modal run, cmOK, cmYes and cmNo pass on uncleared.
          if (state & sfModal) {
            EndModal(event.message.command);
            ClearEvent(event);
          } else if (event.message.command == cmCancel && (flags & wfClose)) {
            // A dialog left on the desktop closes on Esc.
            ClearEvent(event);
            Close();  // may destroy this dialog: touch nothing afterwards
            return;
          }
          break;
        default: break;
      }
      break;
    default: break;
  }
}

size_t TDialog::DataSize() {
  size_t total = 0;
  for (TView* v : Controls())
    if (auto* d = dynamic_cast<TDataControl*>(v)) total += d->DataSize();
  return total;
}

// rec must have room for DataSize() bytes. With controls of 2 and 81 bytes, the second one writes
// at offset 2 and the total is 83.
void TDialog::GetData(void* rec) {
  auto* p = static_cast<uint8_t*>(rec);
  for (TView* v : Controls()) {
    if (auto* d = dynamic_cast<TDataControl*>(v)) {
      d->GetData(p);
      p += d->DataSize();
    }
  }
}

void TDialog::SetData(const void* rec) {
  auto* p = static_cast<const uint8_t*>(rec);
  Lock();
  for (TView* v : Controls()) {
    if (auto* d = dynamic_cast<TDataControl*>(v)) {
      d->SetData(p);
      p += d->DataSize();
    }
  }
  Unlock();
}

}  // namespace quill

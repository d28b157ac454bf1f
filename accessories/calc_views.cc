/*
 * Turns keys, menu commands and button presses into calculator commands and shows their results.
 * The key filter and the buttons broadcast a command to the owner; the display takes it, lets its
 * engine carry it out, redraws, and has the window adjust the controls. A change of base travels
 * the same way as cmCalcBase, with the base number in infoLong, and both the display and the key
 * filter pick it up. The engine calls back into the display, as its host, for modifiers,
 * clipboard, errors and the decimals dialog.
 */
#include "accessories/calc_views.h"

#include "accessories/calc_dialog.h"
#include "accessories/calc_window.h"
#include "editor/clipboard.h"
#include "editor/text_view.h"
#include "storage/text_store.h"
#include "textui/group.h"

namespace quill {

namespace {

// A view without an owner sends nothing. The event is local, so the caller does not learn whether
// a view took it.
void BroadcastToOwner(TView* view, TCommand command, int32_t info = 0) {
  if (!view->owner) return;
  TEvent e = TEvent::Command(command, view, evBroadcast);
  e.message.infoLong = info;
  view->owner->HandleEvent(e);
}

}  // namespace

// --- keyboard filter ----------------------------------------------------------------------

TCalcKeys::TCalcKeys() : TView(TRect(0, 0, 0, 0)) {
  // The filter is never focused, so it asks for keys before and after the focused view gets them.
  options |= ofPreProcess | ofPostProcess;
  eventMask = evKeyDown | evCommand | evBroadcast;
}

// The base plays no part here: 'd' always gives the hexadecimal digit D, and the caller drops it
// where the base has no such digit. As A to F are taken first, the functions below use other
// letters.
TCommand TCalcKeys::CommandOfKey(TKeyCode key) {
  switch (key) {
    case kbEsc: return cmCalcAllClear;
    case kbEnter: return cmCalcEquals;
    case kbBack: return cmCalcBack;
    case kbDel: return cmCalcClear;
    case kbShiftIns: return cmCalcPaste;
    default: break;
  }
  char c = static_cast<char>(CharCode(key));
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (c >= '0' && c <= '9') return static_cast<TCommand>(cmCalcDigit0 + (c - '0'));
  if (c >= 'A' && c <= 'F') return static_cast<TCommand>(cmCalcDigitA + (c - 'A'));
  switch (c) {
    case '*': return cmCalcMul;
    case '+': return cmCalcAdd;
    case '-': return cmCalcSub;
    case '/': return cmCalcDiv;
    case '=': return cmCalcEquals;
    case ',':
    case '.': return cmCalcPoint;
    case 'S': return cmCalcSin;
    case 'O': return cmCalcCos;
    case 'N': return cmCalcTan;
    case 'X': return cmCalcExpEntry;
    case '_': return cmCalcSign;
    default: return 0;
  }
}

void TCalcKeys::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  TCommand command = 0;
  if (event.what == evKeyDown) {
    // Keys with Alt or Ctrl belong to the menus and the window.
    if (event.keyDown.controlKeyState & (kbAltShift | kbCtrlShift)) return;
    command = CommandOfKey(event.keyDown.keyCode);
    // A key of a command the base does not have goes on (the base selector's letters).
    if (command == 0 || !CalcCommandAvailable(command, base)) return;
    ClearEvent(event);
  } else if (event.what == evCommand) {
    // The menu's block commands arrive as ordinary commands, not as keys, and are translated to
    // the calculator's own.
    if (event.message.command == cmCopyBlock) command = cmCalcCopy;
    if (event.message.command == cmPaste) command = cmCalcPaste;
    if (command == 0) return;
    ClearEvent(event);
  } else if (event.what == evBroadcast && event.message.command == cmCalcBase) {
    // The filter keeps its own copy of the base. The event is not cleared, because the display
    // needs the same broadcast.
    base = static_cast<uint8_t>(event.message.infoLong & 3);
    return;
  } else {
    return;
  }
  if (CalcCommandAvailable(command, base)) BroadcastToOwner(this, command);
}

// --- clusters ----------------------------------------------------------------------------

TCalcAngleBoxes::TCalcAngleBoxes(const TRect& bounds) : TCheckBoxes(bounds, {"A~r~c", "H~y~p"}) {}

TCalcBaseButtons::TCalcBaseButtons(const TRect& bounds)
    : TRadioButtons(bounds, {"~D~ec", "~H~ex", "~B~in", "~O~ct"}) {}

// Press and MovedTo both end here, and comparing before the assignment makes a repeated choice of
// the same item silent. The item number goes out as the base number, so the labels must keep the
// order of the bases.
void TCalcBaseButtons::Choose(int item) {
  const bool changed = static_cast<int>(value) != item;
  value = static_cast<uint32_t>(item);
  DrawView();
  if (changed) BroadcastToOwner(this, cmCalcBase, item);
}

void TCalcBaseButtons::Press(int item) {
  Choose(item);
}

void TCalcBaseButtons::MovedTo(int item) {
  Choose(item);
}

void TCalcBaseButtons::HandleEvent(TEvent& event) {
  if (event.what == evBroadcast && event.message.command == cmCalcResetBase) {
    // Set directly and not through Choose, which would broadcast another cmCalcBase.
    value = kBaseDec;
    DrawView();
    return;
  }
  TRadioButtons::HandleEvent(event);
}

// --- display -----------------------------------------------------------------------------

TCalcDisplay::TCalcDisplay(const TRect& bounds) : TInputLine(bounds, 34) {
  // The display takes no focus and shows no cursor; its commands come in as broadcasts, which the
  // mask below lets through.
  options &= ~ofSelectable;
  state &= ~sfCursorVis;
  eventMask |= evBroadcast;
  // The engine calls its host while it works, for example for the angle modifiers of a sine, so
  // the host is set before any command can arrive.
  engine.SetHost(this);
  data = engine.DisplayText();
}

// Null while the display has no owner or sits in another kind of group; the callers test for it.
TCalcWindow* TCalcDisplay::Window() const {
  return dynamic_cast<TCalcWindow*>(owner);
}

void TCalcDisplay::Draw() {
  const uint8_t color = static_cast<uint8_t>(GetColor(1));
  const int width = size.x - 2;
  // One column stays free on each side. Longer text keeps its beginning, and the cut also keeps
  // the padding count below from going negative: at width 33, "12.5" gets 29 spaces in front.
  std::string text = data.size() > static_cast<size_t>(width) ? data.substr(0, width) : data;
  text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
  TDrawBuffer b;
  b.MoveChar(0, ' ', color, size.x);
  b.MoveStr(1, text, color);
  WriteLine(0, 0, size.x, size.y, b);
}

void TCalcDisplay::Update() {
  data = engine.DisplayText();
  DrawView();
  if (exponentField) {
    exponentField->data = engine.ExponentField();
    exponentField->DrawView();
  }
}

void TCalcDisplay::HandleEvent(TEvent& event) {
  if (event.what != evBroadcast) return;  // nothing is typed into the display itself
  const TCommand c = event.message.command;
  // Left uncleared, so that the key filter can see the change as well.
  if (c == cmCalcBase) {
    engine.ChangeBase(static_cast<uint8_t>(event.message.infoLong & 3));
    Update();
    return;
  }
  if (c == cmCalcExpQuery) {
    // Clearing the event is the answer yes; TCalcExpButton::Draw reads it from the result of
    // Message.
    if (engine.State().ExpEntry) ClearEvent(event);
    return;
  }
  if (!IsCalcCommand(c)) return;
  ClearEvent(event);
  engine.Command(c);
  Update();
  // Comes after the command, since the command may have changed the base or started an error.
  if (TCalcWindow* w = Window()) w->SyncControls();
}

// Read from the boxes at the moment a function asks; without a window or boxes no modifier
// applies.
uint16_t TCalcDisplay::AngleModifiers() {
  TCalcWindow* w = Window();
  return w && w->angleBoxes ? static_cast<uint16_t>(w->angleBoxes->value & 3) : 0;
}

// The broadcast makes the window run SyncControls, which leaves only the AC button usable.
void TCalcDisplay::ErrorStarted() {
  Update();
  BroadcastToOwner(this, cmCalcError);
}

void TCalcDisplay::BaseReset() {
  // The base selector and the keys go back to decimal, and so does the display.
  BroadcastToOwner(this, cmCalcBase, kBaseDec);
  // The selector has no case of its own for cmCalcBase, so it needs this second broadcast to show
  // decimal.
  BroadcastToOwner(this, cmCalcResetBase);
}

void TCalcDisplay::AvailabilityChanged() {
  if (TCalcWindow* w = Window()) w->SyncControls();
}

bool TCalcDisplay::ClipboardPut(const std::string& line) {
  TTextView* clip = ClipboardView();
  if (!clip) return false;
  TTextStore lines;
  lines.ReplaceLine(0, line);
  if (lines.Status == tsNoMemory) return false;
  return ClipPut(*clip, lines);
}

// Only the first line of the block is used. No value means there was nothing to paste, which
// differs from an empty line.
std::optional<std::string> TCalcDisplay::ClipboardGet() {
  TTextView* clip = ClipboardView();
  if (!clip) return std::nullopt;
  std::unique_ptr<TTextStore> block = ClipGet(*clip);
  if (!block || block->Count() == 0) return std::nullopt;
  return block->GetLine(0);
}

bool TCalcDisplay::DecimalDisplayDialog(uint8_t& fixed) {
  return RunDecimalDisplayDialog(fixed);
}

// --- buttons -----------------------------------------------------------------------------

TCalcButton::TCalcButton(const TRect& bounds, std::string_view aTitle, TCommand aCommand)
    : TButton(bounds, aTitle, aCommand, bfBroadcast) {
  options &= ~ofSelectable;
}

void TCalcButton::Follow(uint8_t base, bool error) {
  enabledForBase = true;
  const bool usable = error ? command == cmCalcAllClear : CalcCommandAvailable(command, base);
  // SetState is called only if the button's state really changes.
  if (usable != !GetState(sfDisabled)) SetState(sfDisabled, !usable);
}

void TCalcButton::HandleEvent(TEvent& event) {
  // The command set knows nothing of the calculator's commands: the window decides.
  if (event.what == evBroadcast && event.message.command == cmCommandSetChanged) return;
  TButton::HandleEvent(event);
}

TCalcExpButton::TCalcExpButton(const TRect& bounds)
    : TCalcButton(bounds, "E~X~P", cmCalcExpEntry) {}

void TCalcExpButton::Draw() {
  // The button keeps no pressed state of its own but asks at each drawing, so it has to be redrawn
  // when exponent entry starts or ends. Without an owner it is drawn unpressed.
  DrawState(owner && Message(owner, evBroadcast, cmCalcExpQuery, this) != nullptr);
}

}  // namespace quill

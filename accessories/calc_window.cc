/*
 * Builds the calculator window from a table of keys and keeps its controls in step with the engine
 * inside the display. A new window creates its views and links them; a loaded one gets them from
 * the stream and finds them again by type. From then on SyncControls copies the engine's base and
 * error state to buttons, selector, modifier boxes and key filter. It runs at the end of either
 * way of creation, after commands and on errors, and never changes the engine itself.
 */
#include "accessories/calc_window.h"

#include "accessories/calc_views.h"
#include "common/commands.h"

namespace quill {

namespace {

// Used for the starting bounds and again in SizeLimits, so the two cannot drift apart.
constexpr int kWidth = 59, kHeight = 20;

// One key of the keypad. A null title marks the EXP key, which gets its own class and label; the
// height is not stored, as all keys are two lines high.
struct TKeyDef {
  int x, y, width;
  const char* title;
  TCommand command;
};

// Counts on the digit commands being numbered in sequence, as CommandOfKey does.
TCommand Digit(int d) {
  return static_cast<TCommand>(cmCalcDigit0 + d);
}
// d counts from A, not from zero: Hex(3) is the digit D, with the value 13.
TCommand Hex(int d) {
  return static_cast<TCommand>(cmCalcDigitA + d);
}

// The keypad, line by line (upper-left corner, width, label, command).
const TKeyDef kKeys[] = {
    {1, 6, 7, "~S~in", cmCalcSin},
    {8, 6, 7, "C~o~s", cmCalcCos},
    {20, 6, 5, "D", Hex(3)},
    {25, 6, 5, "E", Hex(4)},
    {30, 6, 5, "F", Hex(5)},
    {36, 6, 7, "MOD", cmCalcMod},
    {43, 6, 7, "AND", cmCalcAnd},
    {50, 6, 7, "XOR", cmCalcXor},
    {1, 8, 7, "~T~an", cmCalcTan},
    {8, 8, 7, "\xE3", cmCalcPi},
    {20, 8, 5, "A", Hex(0)},
    {25, 8, 5, "B", Hex(1)},
    {30, 8, 5, "C", Hex(2)},
    {36, 8, 7, "DIV", cmCalcIntDiv},
    {43, 8, 7, "OR", cmCalcOr},
    {50, 8, 7, "NOT", cmCalcNot},
    {1, 11, 6, "MC", cmCalcMemClear},
    {7, 11, 7, "AC", cmCalcAllClear},
    {14, 11, 5, "/", cmCalcDiv},
    {20, 11, 5, "7", Digit(7)},
    {25, 11, 5, "8", Digit(8)},
    {30, 11, 5, "9", Digit(9)},
    {36, 11, 7, nullptr, cmCalcExpEntry},
    {43, 11, 7, "Log", cmCalcLog},
    {50, 11, 7, "10^x", cmCalcTenPow},
    {1, 13, 6, "MR", cmCalcMemRecall},
    {7, 13, 7, "C", cmCalcClear},
    {14, 13, 5, "*", cmCalcMul},
    {20, 13, 5, "4", Digit(4)},
    {25, 13, 5, "5", Digit(5)},
    {30, 13, 5, "6", Digit(6)},
    {36, 13, 7, "TAB", cmCalcDecimals},
    {43, 13, 7, "Ln", cmCalcLn},
    {50, 13, 7, "e^x", cmCalcExp},
    {1, 15, 6, "M-", cmCalcMemSub},
    {7, 15, 7, "\x1B", cmCalcBack},
    {14, 15, 5, "-", cmCalcSub},
    {20, 15, 5, "1", Digit(1)},
    {25, 15, 5, "2", Digit(2)},
    {30, 15, 5, "3", Digit(3)},
    {36, 15, 7, "1/x", cmCalcReciprocal},
    {43, 15, 7, "\xFBx", cmCalcSqrt},
    {50, 15, 7, "x\xFD", cmCalcSquare},
    {1, 17, 6, "M+", cmCalcMemAdd},
    {7, 17, 7, "=", cmCalcEquals},
    {14, 17, 5, "+", cmCalcAdd},
    {20, 17, 5, "0", Digit(0)},
    {25, 17, 5, ".", cmCalcPoint},
    {30, 17, 5, "\xF1", cmCalcSign},
    {36, 17, 7, "n!", cmCalcFactorial},
    {43, 17, 7, "x\xFBy", cmCalcRoot},
    {50, 17, 7, "x^y", cmCalcPower},
};

// The gray dialog colours: the keypad and the controls draw as in a dialog.
const TPalette kCalcPalette(
    "\x20\x21\x22\x23\x24\x25\x26\x27\x28\x29\x2A\x2B\x2C\x2D\x2E\x2F"
    "\x30\x31\x32\x33\x34\x35\x36\x37\x38\x39\x3A\x3B\x3C\x3D\x3E\x3F",
    32);

}  // namespace

// Sets up the bare window without views or pointers to them. The stream loader starts here; the
// public constructor does too and then adds the views.
TCalcWindow::TCalcWindow(TLoading)
    : TIconWindow(TRect(2, 12, 2 + kWidth, 12 + kHeight), "Rechner", wnNoNumber) {
  flags = wfMove | wfClose | wfMinimize;
  palette = wpGrayWindow;
}

TCalcWindow::TCalcWindow() : TCalcWindow(TLoading{}) {
  options |= ofCentered;
  display = new TCalcDisplay(TRect(2, 2, 37, 3));
  Insert(display);
  exponentField = new TInputLine(TRect(38, 2, 45, 3), 5);
  // Only shows the exponent the engine supplies, so it takes neither focus nor cursor.
  exponentField->options &= ~ofSelectable;
  exponentField->state &= ~sfCursorVis;
  Insert(exponentField);
  // Without this link the display would update only its own line and leave the exponent field as
  // it was.
  display->exponentField = exponentField;
  baseButtons = new TCalcBaseButtons(TRect(2, 4, 45, 5));
  Insert(baseButtons);
  angleBoxes = new TCalcAngleBoxes(TRect(48, 3, 57, 5));
  Insert(angleBoxes);
  for (const TKeyDef& k : kKeys) {
    const TRect r(k.x, k.y, k.x + k.width, k.y + 2);
    Insert(k.title ? new TCalcButton(r, k.title, k.command) : new TCalcExpButton(r));
  }
  // In front of the others, so that it sees the keys first in every phase.
  keys = new TCalcKeys();
  Insert(keys);
  // Display, exponent field and keypad buttons are not selectable, so the focus starts on the base
  // selector.
  baseButtons->Select();
  // Has to come last, as it passes over controls whose pointers are not yet set.
  SyncControls();
}

// Sets the pointers again after loading and returns true only if none is missing. Views are told
// apart by class, so a second view of the same class would replace the first.
bool TCalcWindow::FindViews() {
  for (TView* v : SubViews()) {
    if (auto* k = dynamic_cast<TCalcKeys*>(v))
      keys = k;
    else if (auto* d = dynamic_cast<TCalcDisplay*>(v))
      display = d;
    else if (auto* b = dynamic_cast<TCalcBaseButtons*>(v))
      baseButtons = b;
    else if (auto* a = dynamic_cast<TCalcAngleBoxes*>(v))
      angleBoxes = a;
  }
  // The exponent field is a plain input line with no class of its own to look for; the display's
  // stored reference leads to it.
  exponentField = display ? display->exponentField : nullptr;
  return keys && display && exponentField && baseButtons && angleBoxes;
}

const TPalette* TCalcWindow::GetPalette() const {
  return &kCalcPalette;
}

void TCalcWindow::SizeLimits(TPoint& min, TPoint& max) {
  TIconWindow::SizeLimits(min, max);
  // Equal limits fix the size at 59 by 20, whatever the base class has worked out.
  min = max = {kWidth, kHeight};
}

void TCalcWindow::SyncControls() {
  // There is no state to follow until the display exists.
  if (!display) return;
  const TCalcEngine& engine = display->engine;
  const uint8_t base = engine.State().Base;
  const bool error = engine.InError();
  for (TView* v : SubViews())
    if (auto* b = dynamic_cast<TCalcButton*>(v)) {
      // In the error state only AC stays enabled; otherwise the base decides, so the keys A to F,
      // for instance, work in hexadecimal.
      b->Follow(base, error);
      b->DrawView();  // the EXP button shows whether the exponent is typed
    }
  if (baseButtons) {
    // The mask has one bit for each item: 0xF covers the four bases, 0x3 further down the two
    // modifier boxes.
    baseButtons->SetButtonState(0xF, !error);
    if (baseButtons->value != base) {
      // Written directly, so no cmCalcBase goes out and the engine is not told to change to the
      // base it already has.
      baseButtons->value = base;
      baseButtons->DrawView();
    }
  }
  // Arc and Hyp can be used only in decimal and outside the error state.
  if (angleBoxes) angleBoxes->SetButtonState(0x3, !error && base == kBaseDec);
  if (keys) keys->base = base;
  // A control that cannot be used any more gives the focus to one that can.
  if (current && !(current->options & ofSelectable)) ResetCurrent();
}

void TCalcWindow::ResetBase() {
  if (baseButtons) baseButtons->value = kBaseDec;
  if (keys) keys->base = kBaseDec;
}

void TCalcWindow::HandleEvent(TEvent& event) {
  if (event.what == evBroadcast) {
    switch (event.message.command) {
      // Clearing the broadcast tells the sender that a calculator window is there, the same way
      // the display answers the EXP query.
      case cmFindCalculator: ClearEvent(event); return;
      case cmCalcError:
        // The views get the broadcast first; the controls are adjusted afterwards to the state the
        // engine is then in.
        TIconWindow::HandleEvent(event);
        SyncControls();
        return;
      default: break;
    }
  }
  TIconWindow::HandleEvent(event);
}

}  // namespace quill

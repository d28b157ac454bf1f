// The dialog "Maus- und Tastaturoptionen": scroll bars that take effect while they move, a
// double-click test field, the button swap and a keyboard test line.
#include <algorithm>

#include "app/options_dialog_parts.h"
#include "app/options_dialogs.h"
#include "app/options_host.h"
#include "textui/modal_view.h"
#include "textui/scroll_bar.h"
#include "textui/static_text.h"

namespace quill {

using namespace options_parts;

namespace {

constexpr THelpContext hcMouseKeyboardDialog = 1234;
constexpr int kMinDoubleClick = 1, kMaxDoubleClick = 20;
constexpr int kMaxRepeatRate = 31, kMaxRepeatDelay = 3;

// Builds a horizontal bar 28 columns wide. The value is clamped for display only, so a setting
// outside the range is not changed here.
TScrollBar* InsertBar(TDialog* d, int x, int y, int minVal, int maxVal, int value,
                      THelpContext ctx) {
  auto* bar = new TScrollBar(TRect(x, y, x + 28, y + 1));
  // The page step is a quarter of the range, rounded up: 1 to 20 gives (19 + 3) / 4 = 5, 0 to 31
  // gives 8, and 0 to 3 gives 1, so it does not fall to 0 for the smallest bar.
  bar->SetParams(std::clamp(value, minVal, maxVal), minVal, maxVal, (maxVal - minVal + 3) / 4, 1);
  bar->options |= ofSelectable;
  bar->helpCtx = ctx;
  d->Insert(bar);
  return bar;
}

}  // namespace

TDoubleClickTest::TDoubleClickTest(const TRect& bounds) : TView(bounds) {
  options |= ofSelectable;
  eventMask |= evMouseDown;
}

void TDoubleClickTest::Draw() {
  // Cluster colours of the dialog: normal, and "selected" while the test is lit.
  uint8_t colour = lit ? dlgcolor::kClusterSelected : dlgcolor::kClusterNormal;
  std::string text = " Test ";
  std::string line(static_cast<size_t>(size.x), ' ');
  // The text is centred, with an odd spare column going to the right: at width 9 the 6 characters
  // start at (9 - 6) / 2 = 1. A view narrower than the text stays blank, because the subtraction
  // would go negative and the cast would turn it into a huge position.
  if (static_cast<int>(text.size()) <= size.x)
    line.replace(static_cast<size_t>((size.x - static_cast<int>(text.size())) / 2), text.size(),
                 text);
  WriteStr(0, 0, line, colour);
}

void TDoubleClickTest::HandleEvent(TEvent& event) {
  // The base class sees the event first; the double click counts only if the event is still a
  // mouse-down afterwards.
  TView::HandleEvent(event);
  if (event.what == evMouseDown && event.mouse.doubleClick) {
    lit = !lit;
    DrawView();
    ClearEvent(event);
  }
}

// start_ keeps the input settings as they were at opening. The scroll bars write into the live
// settings while they move, so Finish needs these values to undo that after a cancel.
TMouseKeyboardDialog::TMouseKeyboardDialog(TOptions& settings, TOptionsHost& host)
    : TDialog(TRect(0, 0, 66, 15), "Maus- und Tastaturoptionen"),
      options_(settings),
      host_(host),
      start_(settings.Input) {
  options |= ofCentered;
  helpCtx = hcMouseKeyboardDialog;
  const TMouseKeyboardSettings& m = settings.Input;
  doubleClick = InsertBar(this, 3, 4, kMinDoubleClick, kMaxDoubleClick, m.DoubleClickDelay, 410);
  InsertLabel(this, 2, 2, "Maus ~D~oppelklick", doubleClick);
  Insert(new TStaticText(TRect(3, 3, 31, 4), "Schnell    Mittel    Langsam"));
  test = new TDoubleClickTest(TRect(22, 6, 31, 7));
  test->helpCtx = 409;
  Insert(test);
  InsertLabel(this, 2, 6, "Doppelklick-~T~est:", test);
  swap =
      InsertCluster<TCheckBoxes>(this, TRect(3, 8, 31, 9), {"~M~auskn\x94pfe vertauschen"}, {340});
  // The cluster has a single box, so bit 0 of its value is the whole state; Finish reads the same
  // bit back.
  swap->value = m.SwapButtons ? 1 : 0;
  rate = InsertBar(this, 35, 4, 0, kMaxRepeatRate, m.RepeatRate, 411);
  InsertLabel(this, 34, 2, "Tastatur~w~iederholrate", rate);
  Insert(new TStaticText(TRect(35, 3, 63, 4), "Schnell    Mittel    Langsam"));
  delay = InsertBar(this, 35, 8, 0, kMaxRepeatDelay, m.RepeatDelay, 412);
  InsertLabel(this, 34, 6, "Warte~z~eit vor Wiederholen", delay);
  Insert(new TStaticText(TRect(35, 7, 63, 8), "Kurz       Mittel       Lang"));
  keyTest = InsertInput(this, TRect(22, 10, 63, 11), 40, nullptr, 206);
  InsertLabel(this, 2, 10, "Tastaturtest~f~eld:", keyTest);
  InsertButton(this, 14, 12, "~H~ilfe", cmHelp, bfNormal);
  InsertButton(this, 28, 12, "O~K~", cmOK, bfDefault);
  InsertButton(this, 42, 12, "Abbruch", cmCancel, bfNormal);
  FocusFirst();
}

void TMouseKeyboardDialog::HandleEvent(TEvent& event) {
  // The broadcast is not checked for its sender: any bar that moves stores and applies all three
  // values. The casts lose nothing, since the bars end at 20, 31 and 3. The button swap is left
  // out and waits for Finish.
  if (event.what == evBroadcast && event.message.command == cmScrollBarChanged) {
    TMouseKeyboardSettings& m = options_.Input;
    m.DoubleClickDelay = static_cast<uint16_t>(doubleClick->value);
    m.RepeatRate = static_cast<uint8_t>(rate->value);
    m.RepeatDelay = static_cast<uint8_t>(delay->value);
    ApplyMouseSettings(options_);
    host_.SetTypematic(m.RepeatRate, m.RepeatDelay);
  }
  // The broadcast is passed on uncleared, so the dialog's own handling still gets it.
  TDialog::HandleEvent(event);
}

// Call this once after the modal run, while the dialog still exists. On OK only the button swap is
// left to take over, as the bars have already stored their values; any other command restores all
// the input settings. Both ways end by applying them, so that mouse and keyboard match what is
// stored.
void TMouseKeyboardDialog::Finish(uint16_t command) {
  TMouseKeyboardSettings& m = options_.Input;
  if (command == cmOK) {
    m.SwapButtons = (swap->value & 1) != 0;
  } else {
    m = start_;
  }
  ApplyMouseSettings(options_);
  host_.SetTypematic(m.RepeatRate, m.RepeatDelay);
}

bool RunMouseKeyboardOptions(TOptions& options, TOptionsHost& host) {
  TModalView<TMouseKeyboardDialog> d(options, host);
  uint16_t command = d.Run();
  d->Finish(command);
  return command == cmOK;
}

}  // namespace quill

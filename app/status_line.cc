#include "app/status_line.h"

#include "app/status_defs.h"
#include "common/command_registry.h"
#include "common/commands.h"
#include "common/hints.h"
#include "common/time_views.h"
#include "platform/clock.h"
#include "textui/event.h"
#include "textui/program.h"

namespace quill {
namespace {

// The function key a label offers ("~F5~ Zoom", "~Alt-F1~ ..."), or none.
TKeyCode LabelledKey(std::string_view text) {
  static constexpr struct {
    std::string_view label;
    TKeyCode key;
  } kLabels[] = {{"~F1~ ", kbF1}, {"~F5~ ", kbF5}, {"~Alt-F1~ ", kbAltF1}};
  for (const auto& l : kLabels)
    if (text.substr(0, l.label.size()) == l.label) return l.key;
  return kbNoKey;
}

}  // namespace

std::vector<TStatusDef> EditorStatusDefs() {
  std::vector<TStatusDef> defs;
  // The subsystems' own ranges first: the first range that holds a context wins.
  for (const TStatusRangeDef& r : Commands().StatusRanges()) {
    TStatusDef d;
    d.min = r.min;
    d.max = r.max;
    for (const TStatusKey& k : r.keys) d.items.push_back(TStatusItem{k.text, k.key, k.command});
    defs.push_back(std::move(d));
  }
  for (const TStatusRange& r : StatusDefinitions()) {
    TStatusDef d;
    d.min = r.min;
    d.max = r.max;
    for (const TStatusKeyDef& k : r.keys) {
      // A label that names a key and sends a command answers that key as well, as its text
      // promises (F5 in the help window, for example).
      TKeyCode key = k.key == kbNoKey && k.command != 0 ? LabelledKey(k.text) : k.key;
      d.items.push_back(TStatusItem{k.text, key, k.command});
    }
    defs.push_back(std::move(d));
  }
  return defs;
}

TEditorStatusLine::TEditorStatusLine(const TRect& bounds)
    : TStatusLine(bounds, EditorStatusDefs()), registryVersion_(Commands().Version()) {}

uint16_t TEditorStatusLine::CurrentContext() {
  return StatusContextOverride != 0 ? StatusContextOverride : TStatusLine::CurrentContext();
}

std::string TEditorStatusLine::Hint(uint16_t aHelpCtx) {
  THelpContext c = StatusContextOverride != 0 ? StatusContextOverride : aHelpCtx;
  std::string_view text = HintText(c);
  if (text.empty()) return {};
  return FormatText(text, HintParams(), 255);
}

TEditorStatusLine::~TEditorStatusLine() {
  TimeViews().Leave(this);
}

bool TEditorStatusLine::CheckExpiry() {
  if (!messageActive_) return false;
  // By the ticks that passed, so that a message shown at midnight ends too.
  if (ElapsedTicks(messageStamp_, TickCount()) < messageTicks_) return false;
  messageActive_ = false;
  messageDimmed_ = true;
  TimeViews().Leave(this);
  return true;
}

void TEditorStatusLine::StartTimer(uint32_t ticks) {
  messageStamp_ = TickCount();
  messageTicks_ = ticks;
  // The second tick ends the message when its time has passed, also while nothing happens.
  TimeViews().Enter(this);
}

void TEditorStatusLine::Update() {
  // A subsystem installed after the line was made may have added its ranges.
  if (registryVersion_ != Commands().Version()) {
    registryVersion_ = Commands().Version();
    defs = EditorStatusDefs();
    FindItems();
    DrawView();
  }
  bool expired = CheckExpiry();
  uint16_t before = helpCtx;
  TStatusLine::Update();
  if (expired && helpCtx == before) DrawView();
}

void TEditorStatusLine::Draw() {
  CheckExpiry();
  // The context Update found last, as the keys the base class draws.
  const THelpContext ctx = helpCtx;
  const TStatusDef* def = FindDef(ctx);
  std::string hint = Hint(ctx);
  bool defHasKeys = def != nullptr && !def->items.empty();
  if (!messageActive_ && (hint.empty() || defHasKeys)) {
    TStatusLine::Draw();
    return;
  }
  const std::string& text = messageActive_ ? message_ : hint;
  const bool fresh = messageActive_ && !messageDimmed_;
  WriteChar(0, 0, ' ', fresh ? 4 : 2, size.x);
  WriteStr(1, 0, text.substr(0, size.x > 1 ? size.x - 1 : 0), fresh ? 4 : 1);
}

void TEditorStatusLine::BeginMessage(const char* format) {
  message_ = FormatText(format ? format : "", HintParams(), kMaxMessage);
  messageActive_ = true;
  messageDimmed_ = false;
  StartTimer(kBeginTicks);
  DrawView();
}

void TEditorStatusLine::Progress() {
  static const char kSpinner[4] = {'-', '\\', '\xB3', '/'};
  spinner_ = (spinner_ + 1) & 3;
  if (!message_.empty()) message_.back() = kSpinner[spinner_];
  StartTimer(kProgressTicks);
  messageDimmed_ = true;
  DrawView();
}

void TEditorStatusLine::EndMessage() {
  if (!messageActive_) return;
  messageActive_ = false;
  messageDimmed_ = true;
  TimeViews().Leave(this);
  DrawView();
}

void TEditorStatusLine::HandleEvent(TEvent& event) {
  if (event.what == evCommand || event.what == evBroadcast) {
    switch (event.message.command) {
      case cmLoadBegin:
        BeginMessage(static_cast<const char*>(event.message.infoPtr));
        ClearEvent(event);
        break;
      case cmLoadProgress:
        Progress();
        ClearEvent(event);
        break;
      case cmLoadEnd:
        EndMessage();
        ClearEvent(event);
        break;
      case cmSecondTick:
        if (CheckExpiry()) DrawView();
        ClearEvent(event);
        break;
      default: break;
    }
  }
  if (event.what != evNothing) TStatusLine::HandleEvent(event);
  // F1 asks for help in every context, also where the definition offers no key for it (the
  // controls of a dialog): the help of the focused view appears. A window being moved or
  // resized is left alone.
  if (event.what == evKeyDown && event.keyDown.keyCode == kbF1 && CommandEnabled(cmHelp) &&
      CurrentContext() != hcDragging)
    event = TEvent::Command(cmHelp);
  if (CheckExpiry()) DrawView();
}

}  // namespace quill

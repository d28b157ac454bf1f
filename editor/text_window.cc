/*
 * Builds the framed window around one text view and keeps its title, number and icon in step with
 * the text behind it. The view's Store ties windows together: those sharing one are twins, and
 * opening or closing one of them retitles the others. Construction goes through sub-views, twin
 * number, title and then icon, as the later steps read what the earlier ones set. The clipboard
 * window leaves this path at Close, which hides it and frees its number instead of deleting it.
 */
#include "editor/text_window.h"

#include <algorithm>

#include "common/commands.h"
#include "common/message_box.h"
#include "common/program_events.h"
#include "editor/closed_window.h"
#include "editor/text_indicator.h"
#include "editor/text_view.h"
#include "editor/window_title.h"
#include "platform/dos_files.h"
#include "storage/text_store.h"
#include "textui/desktop.h"
#include "textui/frame.h"
#include "textui/program.h"
#include "textui/scroll_bar.h"

namespace quill {

// Compares stores by address only and never looks inside, so Close can still pass the pointer
// after its own window is gone. The result is a separate list, empty without a desktop.
std::vector<TTextWindow*> TextWindowsOf(const void* store) {
  std::vector<TTextWindow*> result;
  if (!TProgram::deskTop) return result;
  for (TView* v : TProgram::deskTop->SubViews()) {
    auto* w = dynamic_cast<TTextWindow*>(v);
    if (w && w->View && w->View->Store == store) result.push_back(w);
  }
  return result;
}

// A number counts as taken while its window is visible, minimized or represented by a visible
// icon; a window that is merely hidden gives it up. With 1, 2 and 4 taken the result is 3.
int SmallestFreeWindowNumber() {
  bool used[10] = {};
  if (TProgram::deskTop) {
    for (TView* v : TProgram::deskTop->SubViews()) {
      auto* w = dynamic_cast<TWindow*>(v);
      if (!w || w->number < 1 || w->number > 9) continue;
      // A hidden window's number stays taken while its icon shows it.
      const bool iconShown = w->icon && (w->icon->state & sfVisible);
      if ((w->state & sfVisible) || iconShown || (w->state & sfMinimized)) used[w->number] = true;
    }
  }
  for (int n = 1; n <= 9; ++n)
    if (!used[n]) return n;
  return 0;
}

// Leaves View, the bars and the icon unset; LoadTextWindow fills them in from the stream.
TTextWindow::TTextWindow(const TRect& bounds, int aNumber) : TIconWindow(bounds, "", aNumber) {}

TTextWindow::TTextWindow(const TRect& bounds, const std::string& fileName, bool clipboard)
    : TIconWindow(bounds, "", clipboard ? 0 : SmallestFreeWindowNumber()) {
  options |= ofTileable;
  IsClipboard = clipboard;
  InitSubViews(clipboard ? std::string(kClipboardName) : fileName);
  // Comes last because IconTitle reads the store, FullName and TwinNumber that InitSubViews sets.
  CreateIcon(IconTitle());
}

void TTextWindow::InitSubViews(const std::string& fileName) {
  const TRect r = GetExtent();
  VScrollBar = new TScrollBar(TRect(r.b.x - 1, 1, r.b.x, r.b.y - 1));
  VScrollBar->growMode = gfGrowLoX | gfGrowHiX | gfGrowHiY;
  // The right edge is at least 17, so a narrow window still gets a bar one column wide: width 80
  // gives columns 16 to 77, width 10 gives column 16 alone.
  HScrollBar = new TScrollBar(TRect(16, r.b.y - 1, std::max(17, r.b.x - 2), r.b.y));
  HScrollBar->growMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
  Indicator = new TTextIndicator(TRect(1, r.b.y - 1, 14, r.b.y));
  TRect inner = r;
  inner.Grow(-1, -1);
  View = new TTextView(inner, fileName, VScrollBar, HScrollBar, Indicator);
  if (IsClipboard) View->SetClipboardView(true);
  Insert(View);
  Insert(VScrollBar);
  Insert(HScrollBar);
  Insert(Indicator);
  View->Select();
  FullName = View->FileName();
  AssignTwinNumber();
  UpdateTitle();
  // A second window on the store makes the first one show its twin number too. This window is not
  // on the desktop yet, hence its own UpdateTitle call above.
  if (View->Store)
    for (TTextWindow* w : TextWindowsOf(View->Store)) w->UpdateTitle();
}

TTextWindow::~TTextWindow() = default;

// Takes one more than the highest number among the other twins, so gaps are not filled: beside 1
// and 3 the window becomes 4. Skipping itself matters when it is already on the desktop, as in a
// restore.
void TTextWindow::AssignTwinNumber() {
  if (!View || !View->Store) return;
  int highest = 0;
  for (TTextWindow* w : TextWindowsOf(View->Store))
    if (w != this) highest = std::max<int>(highest, w->TwinNumber);
  TwinNumber = static_cast<uint8_t>(highest + 1);
}

void TTextWindow::UpdateTitle() {
  std::string t;
  if (IsClipboard) {
    t = kClipboardName;
  } else if (View && View->Store) {
    // 0 stands for no twin number, so a text shown once carries none although TwinNumber is 1.
    const int twin = View->Store->RefCount >= 2 ? TwinNumber : 0;
    t = TextWindowTitle(View->Store->FileName, CurrentDirectory(), size.x, twin);
  } else {
    t = TextWindowTitle(FullName, CurrentDirectory(), size.x, 0);
  }
  // Frame and icon are redrawn only when the text really changed, which keeps the frequent calls
  // from ChangeBounds cheap.
  if (t != ShortTitle) {
    ShortTitle = t;
    title = t;
    if (frame) frame->DrawView();
    UpdateIcon();
  }
}

// Example for a twin with a 20-character ShortTitle and maxSize 12: the last 2 characters are set
// aside, the first 18 are shortened to at most 10, and the two parts are joined again.
std::string TTextWindow::GetTitle(int maxSize) {
  if (maxSize < 0) maxSize = 0;
  if (static_cast<int>(ShortTitle.size()) <= maxSize) return ShortTitle;
  // Less room than the title rule allowed: the name loses more leading directories and the
  // twin number stays.
  const bool twin = !IsClipboard && View && View->Store && View->Store->RefCount >= 2;
  const size_t suffix = twin && ShortTitle.size() >= 2 ? 2 : 0;
  const int room = std::max(0, maxSize - static_cast<int>(suffix));
  std::string name = ShortenName(ShortTitle.substr(0, ShortTitle.size() - suffix), room);
  // Cuts hard when ShortenName could not get the name down to the room.
  if (static_cast<int>(name.size()) > room) name.resize(static_cast<size_t>(room));
  return name + ShortTitle.substr(ShortTitle.size() - suffix);
}

std::string TTextWindow::IconTitle() {
  if (IsClipboard) return kClipboardName;
  const std::string& name = View && View->Store ? View->Store->FileName : FullName;
  const bool twin = View && View->Store && View->Store->RefCount >= 2;
  return TextIconTitle(name, twin ? TwinNumber : 0);
}

const TPalette* TTextWindow::GetPalette() const {
  // The blue window's eight entries, then message line, page end normal and page end marked.
  static const TPalette textPalette("\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F\x48\x51\x52", 11);
  return &textPalette;
}

bool TTextWindow::Valid(uint16_t command) {
  if (command == cmValid) return View && View->Valid(cmValid);
  return TIconWindow::Valid(command);
}

void TTextWindow::ChangeBounds(const TRect& bounds) {
  TIconWindow::ChangeBounds(bounds);
  // The title rule depends on size.x, so a new width can lengthen or shorten the name.
  UpdateTitle();
}

void TTextWindow::SetState(uint16_t aState, bool enable) {
  TIconWindow::SetState(aState, enable);
}

void TTextWindow::HideClipboard() {
  Hide();
  if (TWindowIcon* i = Icon()) {
    i->Hide();
    // Cleared before MoveHome, which picks the icon's row from its number.
    i->number = 0;
    i->MoveHome();
  }
  number = 0;
  if (frame) frame->DrawView();
}

void TTextWindow::ShowClipboard() {
  TWindowIcon* i = Icon();
  // A clipboard shown as an icon keeps the number the user sees on it.
  if (i && (i->state & sfVisible) && i->number != 0) {
    number = i->number;
  } else {
    number = SmallestFreeWindowNumber();
    if (i) i->number = number;
  }
  if (state & sfMinimized) SetState(sfMinimized, false);
  Show();
  Select();
}

// Asks the view first, then records and announces the closing while the window still exists, and
// only then deletes it and closes the gap in the twin numbers.
void TTextWindow::Close() {
  if (IsClipboard) {
    HideClipboard();
    return;
  }
  if (View && View->Store) {
    TEvent e = TEvent::Command(cmCloseQuery);
    View->HandleEvent(e);
    if (e.what == evNothing) return;  // the close was refused
  }
  const bool valid = View && View->Valid(cmValid);
  if (valid) WriteClosedWindow(*this);
  // Name, store and twin number are copied to locals because no member may be touched after delete
  // this.
  const std::string name = View && View->Store ? View->Store->FileName : FullName;
  const void* store = View ? View->Store : nullptr;
  const int twin = TwinNumber;
  if (valid) {
    TWindowClosing closing;
    closing.window = this;
    closing.position = View->GetPosition();
    closing.position.FileName = name;
    closing.modified = View->Store && View->Store->Modified;
    Events().windowClosing.Emit(closing);
  }
  delete this;
  for (TTextWindow* w : TextWindowsOf(store)) {
    // Closing twin 1 of 1, 2 and 3 turns the others into 1 and 2. The retitling also drops the
    // number when one window remains.
    if (w->TwinNumber > twin) --w->TwinNumber;
    w->UpdateTitle();
  }
  PlaySoundEvent("FENSTERZU");
}

void TTextWindow::HandleEvent(TEvent& event) {
  if (event.what == evCommand && event.message.command == cmUndoClose) {
    ClearEvent(event);
    UndoCloseWindow();  // may put a window in front of this one: touch nothing afterwards
    return;
  }
  if (event.what == evBroadcast &&
      (event.message.command == cmFileNameChanged || event.message.command == cmStoreRenamed)) {
    // The base class and the sub-views see the broadcast first; FullName is then taken from the
    // store, so that it stays right as the fallback name.
    TIconWindow::HandleEvent(event);
    if (View && View->Store) FullName = View->Store->FileName;
    UpdateTitle();
    return;
  }
  TIconWindow::HandleEvent(event);
}

}  // namespace quill

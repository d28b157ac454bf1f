/*
 * Saves the editor's windows, views, indicators and icons to a stream and rebuilds them from it.
 * Each loader must read exactly the fields its store function writes, in the same order and
 * widths, since the data carries no field names. A loader returns its object even when reading
 * failed; the failure shows in the stream's status or in a view that opened no text. Links between
 * views travel as peer pointers, while a text window finds its parts again among its sub-views.
 */
#include "editor/view_stream.h"

#include <algorithm>

#include "editor/text_indicator.h"
#include "editor/text_view.h"
#include "editor/text_window.h"
#include "editor/window_icon.h"
#include "editor/window_title.h"
#include "storage/text_store.h"
#include "textui/scroll_bar.h"
#include "textui/stream_registry.h"
#include "textui/stream_views.h"

namespace quill {

uint8_t StreamFindFlags[2] = {0, 0};

namespace {

// A length-prefixed string in a field of `width` bytes (length byte included).
void WriteFixed(TStream& s, const std::string& text, size_t width) {
  // One byte goes to the length, so a field of 80 holds 79 characters and longer text is cut.
  // "abc" becomes the byte 3, the three letters and 76 zeros. The width must stay within 256 for
  // the length to fit its byte.
  const size_t n = std::min(text.size(), width - 1);
  std::string field(width, '\0');
  field[0] = static_cast<char>(n);
  std::copy_n(text.data(), n, field.begin() + 1);
  s.Write(field.data(), width);
}

std::string ReadFixed(TStream& s, size_t width) {
  std::string field(width, '\0');
  s.Read(field.data(), width);
  // The cast to uint8_t keeps lengths above 127 from turning negative where char is signed, and
  // the limit keeps a damaged length inside the field: 200 in a field of 80 counts as 79.
  const size_t n = std::min(static_cast<size_t>(static_cast<uint8_t>(field[0])), width - 1);
  return field.substr(1, n);
}

void WritePos(TStream& s, const TTextPos& p) {
  s.WriteU16(static_cast<uint16_t>(p.line));
  s.WriteU16(static_cast<uint16_t>(p.col));
}

TTextPos ReadPos(TStream& s) {
  TTextPos p;
  p.line = s.ReadU16();
  p.col = s.ReadU16();
  return p;
}

void StoreTextView(TStream& s, const TTextView& v) {
  StoreViewForm(s, v);
  s.WriteU16(static_cast<uint16_t>(v.CurLine));
  s.WriteU16(static_cast<uint16_t>(v.CurCol));
  s.WriteU16(static_cast<uint16_t>(v.TopLine));
  s.WriteU16(static_cast<uint16_t>(v.LeftCol));
  PutPeerViewPtr(s, v.VScrollBar);
  PutPeerViewPtr(s, v.HScrollBar);
  PutPeerViewPtr(s, v.Indicator);
  // A name the 80-byte field cannot hold is left out: the view loads as invalid and its
  // window is dropped, rather than a cut name being opened later.
  const bool nameFits = v.FileName().size() <= 79;
  WriteFixed(s, nameFits ? v.FileName() : std::string(), 80);
  WriteFixed(s, v.OrigLine, 255);
  // The spare byte carries the program's block mode (1: column blocks), so that a desktop
  // brings its column blocks back as they were shown.
  s.WriteU8(BlockMode() == TBlockMode::Columns ? kSpareColumnBlocks : 0);
  // The qualifier picks the state's flag, since TTextView has a function named Valid as well.
  s.WriteU8(v.TTextViewState::Valid && nameFits ? 1 : 0);
  s.WriteU8(v.PrevShift ? 1 : 0);
  WritePos(s, v.Anchor);
  for (uint16_t r : v.SearchRange) s.WriteU16(r);
  s.WriteU8(StreamFindFlags[0]);
  s.WriteU8(StreamFindFlags[1]);
  WritePos(s, v.BlockBegin);
  WritePos(s, v.BlockEnd);
  s.WriteU8(v.BlockShown ? 1 : 0);
  s.WriteU8(v.VerticalMove ? 1 : 0);
  s.WriteU8(v.IndentHold ? 1 : 0);
  s.WriteU16(static_cast<uint16_t>(v.DesiredCol));
  s.WriteU16(static_cast<uint16_t>(v.IndentHoldLine));
}

// Reads the whole record before opening the file, so the stream stands at the next object even
// when the text cannot be opened. The stored positions wait in locals until the line count is
// known.
TTextView* LoadTextView(TStream& s) {
  auto* v = new TTextView(TRect(0, 0, 1, 1));
  if (!LoadViewForm(s, *v)) return v;
  // These are separate declarators, not function arguments, so the reads are certain to run from
  // left to right.
  const int curLine = s.ReadU16(), curCol = s.ReadU16();
  const int topLine = s.ReadU16(), leftCol = s.ReadU16();
  GetPeerViewPtrAs(s, v->VScrollBar);
  GetPeerViewPtrAs(s, v->HScrollBar);
  GetPeerViewPtrAs(s, v->Indicator);
  const std::string name = ReadFixed(s, 80);
  const std::string origLine = ReadFixed(s, 255);
  v->Spare = s.ReadU8();
  const bool wasValid = s.ReadU8() != 0;
  v->PrevShift = s.ReadU8() != 0;
  v->Anchor = ReadPos(s);
  for (uint16_t& r : v->SearchRange) r = s.ReadU16();
  // The flags are program-wide, so the view loaded last decides them.
  StreamFindFlags[0] = s.ReadU8();
  StreamFindFlags[1] = s.ReadU8();
  const TTextPos blockBegin = ReadPos(s), blockEnd = ReadPos(s);
  const bool blockShown = s.ReadU8() != 0;
  v->VerticalMove = s.ReadU8() != 0;
  v->IndentHold = s.ReadU8() != 0;
  const int desiredCol = s.ReadU16(), indentHoldLine = s.ReadU16();
  // No file name holds a NUL: the system would open the name cut at it, another file.
  if (name.find('\0') != std::string::npos) s.Error(TStreamStatus::stFormatError);
  // Returned without a text; the caller gets a view that never opened its file.
  if (!s.Ok() || !wasValid) return v;
  v->SetClipboardView(name == kClipboardName);
  if (!v->OpenFile(name, TTextView::TOpenReport::Loading)) return v;
  const int count = v->LineCount();
  v->CurLine = curLine >= 1 && curLine <= count ? curLine : 1;
  v->CurCol = std::clamp(curCol, 1, kMaxViewCol);
  v->TopLine = std::max(1, topLine);
  v->LeftCol = std::clamp(leftCol, 1, kMaxViewCol);
  v->BlockBegin = blockBegin;
  v->BlockEnd = blockEnd;
  // An end on the line after the last one is accepted, as a block can take in the whole last line.
  // With 50 lines an end at 51 is shown and one at 52 is not.
  v->BlockShown = blockShown && blockBegin.line >= 1 && blockEnd.line <= count + 1;
  v->DesiredCol = std::clamp(desiredCol, 1, kMaxViewCol);
  v->IndentHoldLine = indentHoldLine;
  // Needs the final CurLine, so it follows the range checks.
  v->LoadWorkLine();
  v->FetchLine();
  if (!origLine.empty() && v->CurLine == curLine) v->OrigLine = origLine;
  return v;
}

void StoreIndicator(TStream& s, const TTextIndicator& v) {
  StoreViewForm(s, v);
}

TTextIndicator* LoadIndicator(TStream& s) {
  auto* v = new TTextIndicator(TRect(0, 0, 1, 1));
  LoadViewForm(s, *v);
  return v;
}

// The sub-views go out with the window form; only the window's own three fields follow.
void StoreTextWindow(TStream& s, const TTextWindow& w) {
  StoreWindowForm(s, w);
  s.WriteU8(w.IsClipboard ? 1 : 0);
  s.WriteString(w.FullName);
  s.WriteU8(w.TwinNumber);
}

TTextWindow* LoadTextWindow(TStream& s) {
  // Bounds and number are placeholders until LoadWindowForm supplies the stored ones.
  auto* w = new TTextWindow(TRect(0, 0, 1, 1), 0);
  if (!LoadWindowForm(s, *w)) return w;
  w->options |= ofTileable;  // also for desktops written before text windows tiled
  w->IsClipboard = s.ReadU8() != 0;
  w->FullName = s.ReadString();
  w->TwinNumber = s.ReadU8();
  // The member pointers are not in the stream, so the parts are recognized by type and the two
  // bars by their direction.
  for (TView* v : w->SubViews()) {
    if (auto* tv = dynamic_cast<TTextView*>(v)) w->View = tv;
    if (auto* ind = dynamic_cast<TTextIndicator*>(v)) w->Indicator = ind;
    if (auto* bar = dynamic_cast<TScrollBar*>(v))
      (bar->Vertical() ? w->VScrollBar : w->HScrollBar) = bar;
  }
  // Everything below relies on View, so a window without one is reported as a format error.
  if (!w->View) {
    s.Error(TStreamStatus::stFormatError);
    return w;
  }
  w->View->SetClipboardView(w->IsClipboard);
  // The clipboard window shows the clipboard's own text, whatever name its view carried.
  if (w->IsClipboard && w->View->Store && w->View->FileName() != kClipboardName)
    w->View->OpenFile(kClipboardName, TTextView::TOpenReport::Loading);
  // Waits until the clipboard flag, the name and the twin number are all in place, as the title
  // depends on them.
  w->UpdateTitle();
  return w;
}

void StoreWindowIcon(TStream& s, const TWindowIcon& i) {
  StoreWindowForm(s, i);
  s.WriteString(i.IconTitleText);
  PutPeerViewPtr(s, i.Window());
}

TWindowIcon* LoadWindowIcon(TStream& s) {
  auto* i = new TWindowIcon("", nullptr);
  if (!LoadWindowForm(s, *i)) return i;
  i->IconTitleText = s.ReadString();
  TWindowIcon* self = i;
  // Ties both directions at once, window to icon and icon to window. A view that is no window, or
  // the icon itself, is refused; a null link is accepted and leaves the icon without a partner.
  GetPeerViewPtr(s, [self](TView* v) {
    auto* w = dynamic_cast<TWindow*>(v);
    if (v && (!w || w == self)) return false;
    self->icon = w;
    if (w) w->icon = self;
    return true;
  });
  return i;
}

}  // namespace

// The load and store functions are local, so streams reach them through these registrations.
void RegisterEditorStreamTypes() {
  RegisterType<TTextView, TView>(kTextViewStreamType, "TTextView", LoadTextView, StoreTextView);
  RegisterType<TTextWindow, TView>(kTextWindowStreamType, "TTextWindow", LoadTextWindow,
                                   StoreTextWindow);
  RegisterType<TTextIndicator, TView>(kIndicatorStreamType, "TTextIndicator", LoadIndicator,
                                      StoreIndicator);
  RegisterType<TWindowIcon, TView>(kWindowIconStreamType, "TWindowIcon", LoadWindowIcon,
                                   StoreWindowIcon);
}

}  // namespace quill

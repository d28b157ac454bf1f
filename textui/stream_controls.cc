// Stream forms of the dialog controls and validators.
#include "textui/button.h"
#include "textui/cluster.h"
#include "textui/dialog.h"
#include "textui/frame.h"
#include "textui/history.h"
#include "textui/input_line.h"
#include "textui/label.h"
#include "textui/list_box.h"
#include "textui/scroll_bar.h"
#include "textui/scroller.h"
#include "textui/static_text.h"
#include "textui/stream_registry.h"
#include "textui/stream_views.h"
#include "textui/validator.h"

namespace quill {
namespace {

// Bounds the item count of a list box before any item is read, so that a damaged count cannot make
// the loader collect up to 65535 strings.
constexpr size_t kMaxStreamItems = 4096;

// --- validators -------------------------------------------------------------------------------

TFilterValidator* LoadFilterValidator(TStream& s) {
  // After a failed read the string is empty and a validator is still returned; the stream status
  // alone tells the caller.
  return new TFilterValidator(s.ReadString());
}
void StoreFilterValidator(TStream& s, const TFilterValidator& v) {
  s.WriteString(v.ValidChars());
}

TRangeValidator* LoadRangeValidator(TStream& s) {
  // Reading it is still needed to bring the stream to min.
  s.ReadString();  // the character set follows from the range
  int32_t min = s.ReadI32();
  int32_t max = s.ReadI32();
  // Equal bounds pass, so a range of one value is valid; 5 to 4 is not.
  if (min > max) s.Error(TStreamStatus::stFormatError);
  return new TRangeValidator(min, max);
}
void StoreRangeValidator(TStream& s, const TRangeValidator& v) {
  s.WriteString(v.ValidChars());
  s.WriteI32(v.min);
  s.WriteI32(v.max);
}

// --- dialog -------------------------------------------------------------------------------------

TDialog* LoadDialog(TStream& s) {
  // Like the control loaders below, this starts from an empty object, fills it from the stream and
  // returns it even after a failure, possibly half filled, so the stream status must be checked
  // before use.
  auto* d = new TDialog(TRect(), "");
  if (LoadWindowForm(s, *d)) {
    d->dialogPalette = s.ReadU8();
    // The value comes from an unsigned byte, so only the upper end needs a test.
    if (d->dialogPalette > dpGrayDialog) s.Error(TStreamStatus::stFormatError);
  }
  return d;
}
void StoreDialog(TStream& s, const TDialog& d) {
  StoreWindowForm(s, d);
  s.WriteU8(static_cast<uint8_t>(d.dialogPalette));
}

// --- controls ----------------------------------------------------------------------------------

TInputLine* LoadInputLine(TStream& s) {
  auto* l = new TInputLine(TRect(), 0);
  LoadInputLineForm(s, *l);
  return l;
}
void StoreInputLine(TStream& s, const TInputLine& l) {
  StoreInputLineForm(s, l);
}

TButton* LoadButton(TStream& s) {
  auto* b = new TButton(TRect(), "", 0, bfNormal);
  LoadButtonForm(s, *b);
  return b;
}
void StoreButton(TStream& s, const TButton& b) {
  StoreButtonForm(s, b);
}

}  // namespace

// Fields are read in the exact order StoreButtonForm writes them. Nothing in the form marks where
// a field starts, so a change to one of the two must be made in both. This holds for each Load and
// Store pair below.
bool LoadButtonForm(TStream& s, TButton& b) {
  if (!LoadViewForm(s, b)) return false;
  b.title = s.ReadString();
  b.command = s.ReadU16();
  b.flags = s.ReadU8();
  b.amDefault = s.ReadU8() != 0;
  return s.Ok();
}
void StoreButtonForm(TStream& s, const TButton& b) {
  StoreViewForm(s, b);
  s.WriteString(b.title);
  s.WriteU16(b.command);
  s.WriteU8(b.flags);
  s.WriteU8(b.amDefault ? 1 : 0);
}

// Strings are appended, not replaced, so the cluster must come in with an empty list; the loaders
// below pass {} for it.
bool LoadClusterForm(TStream& s, TCluster& c) {
  if (!LoadViewForm(s, c)) return false;
  c.value = s.ReadU32();
  c.sel = s.ReadI16();
  c.enableMask = s.ReadU32();
  uint16_t count = s.ReadU16();
  // One test covers both a failed read and a count over 32: Error keeps an earlier code, so
  // stFormatError is recorded only when the reads themselves went well.
  if (!s.Ok() || count > 32) {
    s.Error(TStreamStatus::stFormatError, count);
    return false;
  }
  for (uint16_t i = 0; i < count && s.Ok(); ++i) c.strings.push_back(s.ReadString());
  uint16_t helpCount = s.ReadU16();
  // Fewer help contexts than strings are allowed, more are not.
  if (!s.Ok() || helpCount > count) {
    s.Error(TStreamStatus::stFormatError, helpCount);
    return false;
  }
  for (uint16_t i = 0; i < helpCount && s.Ok(); ++i) c.itemHelpCtx.push_back(s.ReadU16());
  // With 3 strings sel may be 0 to 2. An empty cluster has no upper limit to test against, so its
  // sel need only not be negative.
  if (c.sel < 0 || (count > 0 && c.sel >= count)) s.Error(TStreamStatus::stFormatError);
  return s.Ok();
}
void StoreClusterForm(TStream& s, const TCluster& c) {
  StoreViewForm(s, c);
  s.WriteU32(c.value);
  s.WriteI16(static_cast<int16_t>(c.sel));
  s.WriteU32(c.enableMask);
  // Clipped to the limit LoadClusterForm accepts: 40 strings are stored as 32, and the help
  // contexts are then held to the same 32.
  size_t count = c.strings.size() > 32 ? 32 : c.strings.size();
  s.WriteU16(static_cast<uint16_t>(count));
  for (size_t i = 0; i < count; ++i) s.WriteString(c.strings[i]);
  size_t helpCount = c.itemHelpCtx.size() > count ? count : c.itemHelpCtx.size();
  s.WriteU16(static_cast<uint16_t>(helpCount));
  for (size_t i = 0; i < helpCount; ++i) s.WriteU16(c.itemHelpCtx[i]);
}

namespace {

TCheckBoxes* LoadCheckBoxes(TStream& s) {
  auto* c = new TCheckBoxes(TRect(), {});
  LoadClusterForm(s, *c);
  return c;
}
void StoreCheckBoxes(TStream& s, const TCheckBoxes& c) {
  StoreClusterForm(s, c);
}
TRadioButtons* LoadRadioButtons(TStream& s) {
  auto* c = new TRadioButtons(TRect(), {});
  LoadClusterForm(s, *c);
  return c;
}
void StoreRadioButtons(TStream& s, const TRadioButtons& c) {
  StoreClusterForm(s, c);
}
TMultiCheckBoxes* LoadMultiCheckBoxes(TStream& s) {
  auto* c = new TMultiCheckBoxes(TRect(), {}, 2, cfOneBit, " X");
  if (!LoadClusterForm(s, *c)) return c;
  c->selRange = s.ReadU8();
  c->flags = s.ReadU16();
  c->states = s.ReadString();
  // The high byte of flags is the number of bits an item takes, and all items must fit in 32 bits:
  // 16 items of 2 bits pass, 17 would need 34.
  int width = c->flags >> 8;
  if (c->selRange == 0 || width == 0 || (c->flags & 0xFF) == 0 || c->Count() * width > 32)
    s.Error(TStreamStatus::stFormatError);
  return c;
}
void StoreMultiCheckBoxes(TStream& s, const TMultiCheckBoxes& c) {
  StoreClusterForm(s, c);
  s.WriteU8(c.selRange);
  s.WriteU16(c.flags);
  s.WriteString(c.states);
}

TStaticText* LoadStaticText(TStream& s) {
  auto* t = new TStaticText(TRect(), "");
  if (LoadViewForm(s, *t)) t->text = ReadLongString(s);
  return t;
}
void StoreStaticText(TStream& s, const TStaticText& t) {
  StoreViewForm(s, t);
  WriteLongString(s, t.text);
}
TParamText* LoadParamText(TStream& s) {
  auto* t = new TParamText(TRect());
  if (LoadViewForm(s, *t)) t->text = ReadLongString(s);
  return t;
}
void StoreParamText(TStream& s, const TParamText& t) {
  StoreStaticText(s, t);
}

TLabel* LoadLabel(TStream& s) {
  auto* l = new TLabel(TRect(), "", nullptr);
  if (!LoadViewForm(s, *l)) return l;
  l->text = ReadLongString(s);
  GetPeerViewPtrAs(s, l->link);
  return l;
}
// The text part comes from StoreStaticText, so a field added there would shift the link that
// LoadLabel reads next.
void StoreLabel(TStream& s, const TLabel& l) {
  StoreStaticText(s, l);
  PutPeerViewPtr(s, l.link);
}

THistory* LoadHistory(TStream& s) {
  auto* h = new THistory(TRect(), nullptr, 0);
  if (!LoadViewForm(s, *h)) return h;
  GetPeerViewPtrAs(s, h->link);
  h->historyId = s.ReadU8();
  return h;
}
void StoreHistory(TStream& s, const THistory& h) {
  StoreViewForm(s, h);
  PutPeerViewPtr(s, h.link);
  s.WriteU8(h.historyId);
}

// Shared by plain list viewers and, through LoadListBoxT, by both list boxes, which put their
// items after it.
bool LoadListViewerForm(TStream& s, TListViewer& v) {
  if (!LoadViewForm(s, v)) return false;
  GetPeerViewPtrAs(s, v.hScrollBar);
  GetPeerViewPtrAs(s, v.vScrollBar);
  v.numCols = s.ReadI16();
  v.topItem = s.ReadI16();
  v.focused = s.ReadI16();
  v.range = s.ReadI16();
  v.indent = s.ReadI16();
  // For a range of 10, focused and topItem may be 0 to 9. With range 0 the upper test is skipped,
  // so that an empty list with both at 0 is accepted.
  if (v.numCols < 1 || v.numCols > 64 || v.range < 0 || v.topItem < 0 || v.focused < 0 ||
      v.indent < 0 || (v.range > 0 && (v.focused >= v.range || v.topItem >= v.range)))
    s.Error(TStreamStatus::stFormatError);
  return s.Ok();
}
void StoreListViewerForm(TStream& s, const TListViewer& v) {
  StoreViewForm(s, v);
  PutPeerViewPtr(s, v.hScrollBar);
  PutPeerViewPtr(s, v.vScrollBar);
  s.WriteI16(static_cast<int16_t>(v.numCols));
  s.WriteI16(static_cast<int16_t>(v.topItem));
  s.WriteI16(static_cast<int16_t>(v.focused));
  s.WriteI16(static_cast<int16_t>(v.range));
  s.WriteI16(static_cast<int16_t>(v.indent));
}

TListViewer* LoadListViewer(TStream& s) {
  auto* v = new TListViewer(TRect(), 1, nullptr, nullptr);
  LoadListViewerForm(s, *v);
  return v;
}
void StoreListViewer(TStream& s, const TListViewer& v) {
  StoreListViewerForm(s, v);
}

// Builds either kind of list box from one form: the viewer fields, an item count, then the items.
template <class Box>
Box* LoadListBoxT(TStream& s) {
  auto* b = new Box(TRect(), 1, nullptr);
  if (!LoadListViewerForm(s, *b)) return b;
  uint16_t count = s.ReadU16();
  // The count repeats the range from the viewer form and must agree with it, or focused and
  // topItem, checked against range, could point past the items.
  if (!s.Ok() || count > kMaxStreamItems || count != b->range) {
    s.Error(TStreamStatus::stFormatError, count);
    return b;
  }
  std::vector<std::string> items;
  for (uint16_t i = 0; i < count && s.Ok(); ++i) items.push_back(s.ReadString());
  // Kept aside so that the stored position holds whatever NewList does to these fields.
  int focused = b->focused, top = b->topItem;
  // Naming TListBox picks its own NewList even where Box has another.
  b->TListBox::NewList(std::move(items));
  b->focused = focused;
  b->topItem = top;
  return b;
}
void StoreListBox(TStream& s, const TListBox& b) {
  StoreListViewerForm(s, b);
  // LoadListBoxT accepts the box only if this equals the range stored above and is at most 4096.
  s.WriteU16(static_cast<uint16_t>(b.List().size()));
  for (const std::string& item : b.List()) s.WriteString(item);
}
void StoreSortedListBox(TStream& s, const TSortedListBox& b) {
  StoreListBox(s, b);
}

TScroller* LoadScroller(TStream& s) {
  auto* v = new TScroller(TRect(), nullptr, nullptr);
  if (!LoadViewForm(s, *v)) return v;
  GetPeerViewPtrAs(s, v->hScrollBar);
  GetPeerViewPtrAs(s, v->vScrollBar);
  v->delta.x = s.ReadI32();
  v->delta.y = s.ReadI32();
  v->limit.x = s.ReadI32();
  v->limit.y = s.ReadI32();
  if (v->limit.x < 0 || v->limit.y < 0 || v->delta.x < 0 || v->delta.y < 0)
    s.Error(TStreamStatus::stFormatError);
  return v;
}
void StoreScroller(TStream& s, const TScroller& v) {
  StoreViewForm(s, v);
  PutPeerViewPtr(s, v.hScrollBar);
  PutPeerViewPtr(s, v.vScrollBar);
  s.WriteI32(v.delta.x);
  s.WriteI32(v.delta.y);
  s.WriteI32(v.limit.x);
  s.WriteI32(v.limit.y);
}

}  // namespace

// The positions are checked before the validator is read, so a bad line returns at once and leaves
// the validator's bytes unread.
bool LoadInputLineForm(TStream& s, TInputLine& l) {
  if (!LoadViewForm(s, l)) return false;
  l.maxLen = s.ReadU8();
  l.data = s.ReadString();
  l.curPos = s.ReadI16();
  l.firstPos = s.ReadI16();
  l.selStart = s.ReadI16();
  l.selEnd = s.ReadI16();
  const int len = static_cast<int>(l.data.size());
  // A position may stand just after the last character: for "abc" 3 passes and 4 does not.
  auto inRange = [len](int v) { return v >= 0 && v <= len; };
  if (len > l.maxLen || !inRange(l.curPos) || !inRange(l.firstPos) || !inRange(l.selStart) ||
      !inRange(l.selEnd) || l.selStart > l.selEnd) {
    s.Error(TStreamStatus::stFormatError);
    return false;
  }
  // The line takes ownership of what Get returns.
  l.validator.reset(Get<TValidator>(s));
  return s.Ok();
}

void StoreInputLineForm(TStream& s, const TInputLine& l) {
  StoreViewForm(s, l);
  // Stored in one byte, so a longer limit such as 300 becomes 255, the most a stored string can
  // hold.
  s.WriteU8(static_cast<uint8_t>(l.maxLen > 255 ? 255 : l.maxLen));
  s.WriteString(l.data);
  s.WriteI16(static_cast<int16_t>(l.curPos));
  s.WriteI16(static_cast<int16_t>(l.firstPos));
  s.WriteI16(static_cast<int16_t>(l.selStart));
  s.WriteI16(static_cast<int16_t>(l.selEnd));
  // The line keeps its validator; Put gets a null pointer when there is none.
  Put<TValidator>(s, l.validator.get());
}

// Ties each type to its id, name, loader and storer. Run it before streaming dialogs, as Get and
// Put report an error for an unregistered type. Validators go under TValidator, the base that Get
// asks for in LoadInputLineForm; the rest go under TView.
void RegisterDialogStreamTypes() {
  RegisterViewStreamTypes();
  RegisterType<TFilterValidator, TValidator>(streamtype::kFilterValidator, "TFilterValidator",
                                             LoadFilterValidator, StoreFilterValidator);
  RegisterType<TRangeValidator, TValidator>(streamtype::kRangeValidator, "TRangeValidator",
                                            LoadRangeValidator, StoreRangeValidator);
  RegisterType<TDialog, TView>(streamtype::kDialog, "TDialog", LoadDialog, StoreDialog);
  RegisterType<TInputLine, TView>(streamtype::kInputLine, "TInputLine", LoadInputLine,
                                  StoreInputLine);
  RegisterType<TButton, TView>(streamtype::kButton, "TButton", LoadButton, StoreButton);
  RegisterType<TCheckBoxes, TView>(streamtype::kCheckBoxes, "TCheckBoxes", LoadCheckBoxes,
                                   StoreCheckBoxes);
  RegisterType<TRadioButtons, TView>(streamtype::kRadioButtons, "TRadioButtons", LoadRadioButtons,
                                     StoreRadioButtons);
  RegisterType<TMultiCheckBoxes, TView>(streamtype::kMultiCheckBoxes, "TMultiCheckBoxes",
                                        LoadMultiCheckBoxes, StoreMultiCheckBoxes);
  RegisterType<TStaticText, TView>(streamtype::kStaticText, "TStaticText", LoadStaticText,
                                   StoreStaticText);
  RegisterType<TParamText, TView>(streamtype::kParamText, "TParamText", LoadParamText,
                                  StoreParamText);
  RegisterType<TLabel, TView>(streamtype::kLabel, "TLabel", LoadLabel, StoreLabel);
  RegisterType<THistory, TView>(streamtype::kHistory, "THistory", LoadHistory, StoreHistory);
  RegisterType<TListViewer, TView>(streamtype::kListViewer, "TListViewer", LoadListViewer,
                                   StoreListViewer);
  RegisterType<TListBox, TView>(streamtype::kListBox, "TListBox", LoadListBoxT<TListBox>,
                                StoreListBox);
  RegisterType<TSortedListBox, TView>(streamtype::kSortedListBox, "TSortedListBox",
                                      LoadListBoxT<TSortedListBox>, StoreSortedListBox);
  RegisterType<TScroller, TView>(streamtype::kScroller, "TScroller", LoadScroller, StoreScroller);
}

}  // namespace quill

// The stream forms of the calculator (desktop file): the window in the window form, its views
// in their base forms plus what they add; the display carries the whole arithmetic state.
#include <cmath>
#include <cstring>

#include "accessories/calc_views.h"
#include "accessories/calc_window.h"
#include "textui/stream_registry.h"
#include "textui/stream_views.h"

namespace quill {

namespace {

constexpr uint16_t kWindowType = 1030, kKeysType = 1031, kAngleType = 1032, kBaseType = 1033,
                   kDisplayType = 1034, kButtonType = 1035, kExpButtonType = 1036;

// An 80-bit real as the x87 keeps it: 64-bit mantissa, then sign and exponent.
void WriteReal(TStream& s, long double v) {
  // The copy takes long double at its size in memory, padding included; only the first ten bytes
  // reach the stream.
  uint8_t bytes[16] = {};
  std::memcpy(bytes, &v, sizeof v < 16 ? sizeof v : 16);
  s.Write(bytes, 10);
}

long double ReadReal(TStream& s) {
  uint8_t bytes[16] = {};
  s.Read(bytes, 10);
  long double v = 0;
  std::memcpy(&v, bytes, sizeof v < 16 ? sizeof v : 16);
  // Infinities, NaNs and the encodings the x87 does not accept are no calculator values.
  if (!std::isfinite(v)) {
    s.Error(TStreamStatus::stFormatError);
    return 0;
  }
  return v;
}

// A string[255]: the length byte and 255 characters.
void WriteFixedString(TStream& s, const std::string& text) {
  // Zeroed first, so that the characters behind the text are written as zeros. Longer text is cut
  // at 255, the most the length byte can hold.
  uint8_t field[256] = {};
  const size_t n = text.size() > 255 ? 255 : text.size();
  field[0] = static_cast<uint8_t>(n);
  std::memcpy(field + 1, text.data(), n);
  s.Write(field, 256);
}

// Takes all 256 bytes whatever the length byte says, so the next field starts at its proper place.
// maxLength is the limit of the single field; a longer text sets the stream error and comes back
// empty.
std::string ReadFixedString(TStream& s, size_t maxLength) {
  uint8_t field[256] = {};
  s.Read(field, 256);
  if (field[0] > maxLength) {
    s.Error(TStreamStatus::stFormatError, field[0]);
    return {};
  }
  return std::string(reinterpret_cast<const char*>(field + 1), field[0]);
}

// The operators a stored display may name. The two ranges rest on the order of the command
// numbers, so a command added between their ends would be accepted here too.
bool ValidOperator(uint16_t op) {
  return op == cmCalcNoOp || op == cmCalcEquals || (op >= cmCalcAdd && op <= cmCalcDiv) ||
         op == cmCalcRoot || op == cmCalcPower || op == cmCalcAnd ||
         (op >= cmCalcOr && op <= cmCalcIntDiv);
}

// The TLoading constructor inserts no views, so the window holds just those from the stream. After
// a failure the window is still returned, and the error stands in the stream's status.
TCalcWindow* LoadWindow(TStream& s) {
  auto* w = new TCalcWindow(TCalcWindow::TLoading{});
  if (!LoadWindowForm(s, *w)) return w;
  if (!w->FindViews()) {
    s.Error(TStreamStatus::stFormatError);
    return w;
  }
  // Needs the pointers FindViews has just set; it brings buttons, selector and key filter in line
  // with the loaded engine state.
  w->SyncControls();
  return w;
}
void StoreWindow(TStream& s, const TCalcWindow& w) {
  StoreWindowForm(s, w);
}

TCalcKeys* LoadKeys(TStream& s) {
  auto* k = new TCalcKeys();
  if (LoadViewForm(s, *k)) k->base = s.ReadU8();
  // If the view form fails, base still has its decimal default and passes this test.
  if (k->base > kBaseOct) s.Error(TStreamStatus::stFormatError);
  return k;
}
void StoreKeys(TStream& s, const TCalcKeys& k) {
  StoreViewForm(s, k);
  s.WriteU8(k.base);
}

TCalcAngleBoxes* LoadAngles(TStream& s) {
  auto* c = new TCalcAngleBoxes(TRect());
  // The constructor has already put in its labels; they go before the cluster form is loaded into
  // the object.
  c->strings.clear();
  LoadClusterForm(s, *c);
  return c;
}
void StoreAngles(TStream& s, const TCalcAngleBoxes& c) {
  StoreClusterForm(s, c);
}

TCalcBaseButtons* LoadBases(TStream& s) {
  auto* c = new TCalcBaseButtons(TRect());
  c->strings.clear();
  // The selector's value is the base number itself, so anything above the last base is refused.
  if (LoadClusterForm(s, *c) && c->value > kBaseOct) s.Error(TStreamStatus::stFormatError);
  return c;
}
void StoreBases(TStream& s, const TCalcBaseButtons& c) {
  StoreClusterForm(s, c);
}

// The fields must be read in exactly the order and widths StoreDisplay writes them; a field added
// to one has to be added to the other at the same place.
TCalcDisplay* LoadDisplay(TStream& s) {
  auto* d = new TCalcDisplay(TRect());
  if (!LoadInputLineForm(s, *d)) return d;
  TCalcState& st = d->engine.State();
  st.Status = s.ReadU16();
  st.Memory = ReadReal(s);
  st.Y = ReadReal(s);
  st.X = ReadReal(s);
  st.PendingOp = s.ReadU16();
  st.LastOp = s.ReadU16();
  st.SavedOp = s.ReadU16();
  st.SavedY = ReadReal(s);
  st.Entry = ReadFixedString(s, 29);
  st.LastKey = s.ReadU16();
  st.StartFresh = s.ReadU8() != 0;
  st.NewEntry = s.ReadU8() != 0;
  // The display refers to a neighbour in the same window. FindViews later takes the window's own
  // exponentField from this pointer.
  GetPeerViewPtrAs(s, d->exponentField);
  // 34 is also the length limit the display's constructor sets, and 5 fits the sign and four
  // digits that FormatCalcFloating writes.
  st.Mantissa = ReadFixedString(s, 34);
  st.ExponentText = ReadFixedString(s, 5);
  st.Shown = ReadReal(s);
  st.Base = s.ReadU8();
  st.BaseChanged = s.ReadU8() != 0;
  st.FixedDecimals = s.ReadU8();
  st.ExpEntry = s.ReadU8() != 0;
  // Checked once all fields are read. The base later serves as a table index and the operators
  // choose a case in the engine, so values outside the known ones set the stream error.
  const bool valid = ValidOperator(st.PendingOp) && ValidOperator(st.LastOp) &&
                     ValidOperator(st.SavedOp) && st.Base <= kBaseOct &&
                     (st.FixedDecimals <= 18 || st.FixedDecimals == kFloatingDisplay);
  if (!valid) s.Error(TStreamStatus::stFormatError);
  // The display text itself travels in the input line form, not among the state fields, so the
  // engine gets it back from there.
  d->engine.SetDisplayText(d->data);
  return d;
}
void StoreDisplay(TStream& s, const TCalcDisplay& d) {
  StoreInputLineForm(s, d);
  const TCalcState& st = d.engine.State();
  s.WriteU16(st.Status);
  WriteReal(s, st.Memory);
  WriteReal(s, st.Y);
  WriteReal(s, st.X);
  s.WriteU16(st.PendingOp);
  s.WriteU16(st.LastOp);
  s.WriteU16(st.SavedOp);
  WriteReal(s, st.SavedY);
  WriteFixedString(s, st.Entry);
  s.WriteU16(st.LastKey);
  s.WriteU8(st.StartFresh ? 1 : 0);
  s.WriteU8(st.NewEntry ? 1 : 0);
  PutPeerViewPtr(s, d.exponentField);
  WriteFixedString(s, st.Mantissa);
  WriteFixedString(s, st.ExponentText);
  WriteReal(s, st.Shown);
  s.WriteU8(st.Base);
  s.WriteU8(st.BaseChanged ? 1 : 0);
  s.WriteU8(st.FixedDecimals);
  s.WriteU8(st.ExpEntry ? 1 : 0);
}

template <class B>
B* LoadKeyButton(TStream& s, B* b) {
  // Both button classes share this layout: the button form, then one byte. The empty bounds, title
  // and command given to the constructors only serve until the form is loaded.
  if (LoadButtonForm(s, *b)) b->enabledForBase = s.ReadU8() != 0;
  return b;
}
TCalcButton* LoadButton(TStream& s) {
  return LoadKeyButton(s, new TCalcButton(TRect(), "", 0));
}
TCalcExpButton* LoadExpButton(TStream& s) {
  return LoadKeyButton(s, new TCalcExpButton(TRect()));
}
void StoreButton(TStream& s, const TCalcButton& b) {
  StoreButtonForm(s, b);
  s.WriteU8(b.enabledForBase ? 1 : 0);
}
void StoreExpButton(TStream& s, const TCalcExpButton& b) {
  StoreButton(s, b);
}

}  // namespace

// Ties each class to a number, a name and its load and store pair. The EXP button needs its own
// entry although its data are the same, because loading must create the class with its own Draw.
void RegisterCalculatorStreamTypes() {
  RegisterType<TCalcWindow, TView>(kWindowType, "TCalcWindow", LoadWindow, StoreWindow);
  RegisterType<TCalcKeys, TView>(kKeysType, "TCalcKeys", LoadKeys, StoreKeys);
  RegisterType<TCalcAngleBoxes, TView>(kAngleType, "TCalcAngleBoxes", LoadAngles, StoreAngles);
  RegisterType<TCalcBaseButtons, TView>(kBaseType, "TCalcBaseButtons", LoadBases, StoreBases);
  RegisterType<TCalcDisplay, TView>(kDisplayType, "TCalcDisplay", LoadDisplay, StoreDisplay);
  RegisterType<TCalcButton, TView>(kButtonType, "TCalcButton", LoadButton, StoreButton);
  RegisterType<TCalcExpButton, TView>(kExpButtonType, "TCalcExpButton", LoadExpButton,
                                      StoreExpButton);
}

}  // namespace quill

/*
 * Builds the editor options dialog and carries its values through a 13-byte record into the
 * options. RunEditorOptions fills the record, SetData and GetData move it as bytes, and the pack
 * functions translate between those bytes and the struct. Their field order has to match the order
 * in which MakeEditorOptionsDialog inserts the cluster and input lines. Numbers travel as text and
 * become integers only after OK, when the two columns are compared.
 */
#include "app/options_dialogs.h"

#include <algorithm>
#include <cctype>

#include "app/options_dialog_parts.h"
#include "textui/button.h"
#include "textui/cluster.h"
#include "textui/desktop.h"
#include "textui/input_line.h"
#include "textui/label.h"
#include "textui/program.h"
#include "textui/validator.h"

namespace quill {

namespace {

// A decimal number of the dialog's text, or fallback.
uint16_t NumberOr(const std::string& text, uint16_t fallback) {
  // At most five characters keeps v at 99999 or less, so the loop cannot overflow; "65535" is
  // taken, while "65536" passes the loop and then gives the fallback.
  if (text.empty() || text.size() > 5) return fallback;
  unsigned v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return fallback;
    v = v * 10 + static_cast<unsigned>(c - '0');
  }
  return v > 0xFFFF ? fallback : static_cast<uint16_t>(v);
}

// Moves p past the whole field, length byte plus capacity, however short the text is, so the next
// field starts at its fixed offset.
void PutString(uint8_t*& p, const std::string& s, size_t capacity) {
  PutStringField(p, s, capacity);
  p += capacity + 1;
}

std::string GetString(const uint8_t*& p, size_t capacity) {
  std::string s = GetStringField(p, capacity);
  p += capacity + 1;
  return s;
}

constexpr THelpContext hcCancelButton = 152, hcEditorOptionsDialog = 1235;

}  // namespace

using namespace options_parts;

// The caller's buffer needs 2 + 3 + 4 + 4 = 13 bytes; the word goes low byte first, 0x0123 as 23
// 01.
void PackEditorOptionsRecord(const TEditorOptionsRecord& r, uint8_t* bytes) {
  bytes[0] = static_cast<uint8_t>(r.EditorWord);
  bytes[1] = static_cast<uint8_t>(r.EditorWord >> 8);
  uint8_t* p = bytes + 2;
  PutString(p, r.TabSize, 2);
  PutString(p, r.StartColumn, 3);
  PutString(p, r.EndColumn, 3);
}

TEditorOptionsRecord UnpackEditorOptionsRecord(const uint8_t* bytes) {
  TEditorOptionsRecord r;
  r.EditorWord = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
  const uint8_t* p = bytes + 2;
  r.TabSize = GetString(p, 2);
  r.StartColumn = GetString(p, 3);
  r.EndColumn = GetString(p, 3);
  return r;
}

TDialog* MakeEditorOptionsDialog() {
  auto* d = new TDialog(TRect(0, 0, 46, 20), "Optionen f\x81r Editorfenster");
  d->options |= ofCentered;
  d->helpCtx = hcEditorOptionsDialog;
  // Items and help contexts pair by position, so both lists change together. The literals are
  // split after \x81 and \x99 where a hex digit follows, since "\x81cken" would read the c as part
  // of the escape.
  InsertCluster<TCheckBoxes>(
      d, TRect(2, 2, 44, 12),
      {"~E~inf\x81gemodus beim \x99"
       "ffnen der Fenster",
       "Automatisches Ein~r~\x81"
       "cken",
       "Automatische ~T~abulatoren",
       "Automatisches ~A~usr\x81"
       "cken",
       "~C~ursor immer im Text", "~B~lockcursor bei Einf\x81gemodus",
       "Se~i~tenende andersfarbig darstellen", "Zei~l~enende andersfarbig darstellen",
       "~D~ateiende markieren", "Automatischer ~Z~eilenumbruch"},
      {313, 314, 315, 316, 317, 318, 319, 320, 321, 322});
  TInputLine* tab =
      InsertInput(d, TRect(23, 13, 29, 14), 2, new TRangeValidator(kMinTabSize, kMaxTabSize), 200);
  InsertLabel(d, 2, 13, "Tabulator~g~r\x94sse  :", tab);
  TInputLine* start = InsertInput(d, TRect(23, 15, 29, 16), 3,
                                  new TRangeValidator(kMinStartColumn, kMaxStartColumn), 203);
  InsertLabel(d, 2, 15, "A~n~fangsspalte    :", start);
  TInputLine* end = InsertInput(d, TRect(23, 17, 29, 18), 3,
                                new TRangeValidator(kMinEndColumn, kMaxEndColumn), 204);
  InsertLabel(d, 2, 17, "End~s~palte        :", end);
  InsertButton(d, 32, 13, "~H~ilfe", cmHelp, bfNormal);
  InsertButton(d, 32, 15, "O~K~", cmOK, bfDefault);
  InsertButton(d, 32, 17, "Abbruch", cmCancel, bfNormal, hcCancelButton);
  d->FocusFirst();
  return d;
}

bool RunEditorOptions(TOptions& options, TOptionsHost& host) {
  options.PackWords();
  TEditorOptionsRecord record{options.EditorWord, std::to_string(options.TabSize),
                              std::to_string(options.StartColumn),
                              std::to_string(options.EndColumn)};
  uint8_t bytes[kEditorOptionsRecordSize];
  bool taken = false;
  // RunDialog destroys the dialog, so each pass builds a new one; record keeps the rejected
  // entries and shows them again.
  for (;;) {
    PackEditorOptionsRecord(record, bytes);
    TDialog* d = MakeEditorOptionsDialog();
    d->SetData(bytes);
    // NOTE: "Abbruch" leaves the options as they were, so there is nothing to check then.
    if (RunDialog(d, bytes) != cmOK) break;
    record = UnpackEditorOptionsRecord(bytes);
    uint16_t start = NumberOr(record.StartColumn, options.StartColumn);
    // The end column is capped before the comparison, so the test sees the value that would be
    // stored. Equal columns are refused too.
    uint16_t end = std::min(NumberOr(record.EndColumn, options.EndColumn), kMaxLineLength);
    if (start >= end) {
      host.ShowError("Die Anfangsspalte muss kleiner als die Endspalte sein!");
      continue;
    }
    options.EditorWord = record.EditorWord & kEditorWordMask;
    options.TabSize = NumberOr(record.TabSize, options.TabSize);
    options.StartColumn = start;
    options.EndColumn = end;
    taken = true;
    break;
  }
  // Reached after "Abbruch" as well, so the host is notified and redrawn on both ways out.
  options.UnpackWords();
  host.OptionsChanged(options);
  host.Redraw();
  return taken;
}

}  // namespace quill

/*
 * Edits a 32-bit number as text and checks it in two stages. HandleEvent filters single characters
 * during typing without judging the whole; Valid parses the text with Value, compares the result
 * with the range and, on failure, reports it and selects the line again. SetValue goes the other
 * way, from number to text, and GetData and SetData pass the number through a four-byte record.
 */
#include "accessories/number_input_line.h"

#include <cstdio>
#include <cstring>

#include "common/message_box.h"
#include "textui/group.h"
#include "textui/label.h"

namespace quill {

namespace {

std::string Hex(int32_t v) {
  char buf[16];
  // Negated in 64 bits because the opposite of INT32_MIN does not fit in 32: it shows as
  // "-$80000000", and -255 as "-$FF".
  std::snprintf(buf, sizeof buf, v < 0 ? "-$%X" : "$%X",
                v < 0 ? static_cast<unsigned>(-static_cast<int64_t>(v)) : static_cast<unsigned>(v));
  return buf;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

// nlShowHex brings nlHexInput along, or Value would refuse the "$" that SetValue writes. The
// starting value is the one in the range nearest to 0: 5 for 5..10, -3 for -10..-3.
TNumberInputLine::TNumberInputLine(const TRect& bounds, int aMaxLen, int32_t aMin, int32_t aMax,
                                   uint8_t aFlags)
    : TInputLine(bounds, aMaxLen),
      min(aMin),
      max(aMax),
      flags(static_cast<uint8_t>((aFlags & nlShowHex) ? aFlags | nlHexInput : aFlags)) {
  options |= ofValidate;
  SetValue(min > 0 ? min : (max < 0 ? max : 0));
}

// Reads "-$10" as -16 if nlHexInput is set. On failure value stays untouched; min and max are not
// checked here.
bool TNumberInputLine::Value(int32_t& value) const {
  std::string t = data;
  while (!t.empty() && t.back() == ' ') t.pop_back();
  while (!t.empty() && t.front() == ' ') t.erase(0, 1);
  if (t.empty()) {
    if (!(flags & nlEmptyZero)) return false;
    value = 0;
    return true;
  }
  size_t i = 0;
  const bool negative = t[0] == '-';
  if (negative) ++i;
  int base = 10;
  if (i < t.size() && t[i] == '$' && (flags & nlHexInput)) {
    base = 16;
    ++i;
  }
  if (i >= t.size()) return false;
  int64_t v = 0;
  for (; i < t.size(); ++i) {
    const int d = HexDigit(t[i]);
    if (d < 0 || d >= base) return false;
    v = v * base + d;
    // Stops long input before v can overflow 64 bits. "$FFFFFFFF" passes here but fails the 32-bit
    // test below, so it is not read as -1.
    if (v > 0xFFFFFFFFll) return false;
  }
  if (negative) v = -v;
  if (v < INT32_MIN || v > INT32_MAX) return false;
  value = static_cast<int32_t>(v);
  return true;
}

void TNumberInputLine::SetValue(int32_t value) {
  if (value < min) value = min;
  if (value > max) value = max;
  data = (flags & nlShowHex) ? Hex(value) : std::to_string(value);
  if (static_cast<int>(data.size()) > maxLen) data.resize(static_cast<size_t>(maxLen));
  SelectAll(true);
}

void TNumberInputLine::GetData(void* rec) const {
  int32_t v = 0;
  // Text that is no number is delivered as min, while a number outside the range is passed on as
  // it is.
  if (!Value(v)) v = min;
  std::memcpy(rec, &v, 4);
}

void TNumberInputLine::SetData(const void* rec) {
  int32_t v = 0;
  std::memcpy(&v, rec, 4);
  SetValue(v);
}

std::string TNumberInputLine::RangeMessage() const {
  std::string label;
  if (owner)
    for (TView* v : owner->SubViews())
      if (auto* l = dynamic_cast<TLabel*>(v); l && l->link == this)
        for (char c : l->text)
          if (c != '~') label += c;
  while (!label.empty() && label.back() == ' ') label.pop_back();
  auto bound = [this](int32_t v) {
    std::string s = std::to_string(v);
    if (flags & nlHexInput) s += " (" + Hex(v) + ")";
    return s;
  };
  return "\"" + label + "\"\nWert nicht zwischen " + bound(min) + " und " + bound(max);
}

bool TNumberInputLine::Valid(uint16_t command) {
  if (command == cmCancel || command == cmValid) return true;
  int32_t v = 0;
  if (Value(v) && v >= min && v <= max) return true;
  MessageBox("%s", {RangeMessage()}, mfError | mfOKButton);
  Select();
  SelectAll(true);
  return false;
}

void TNumberInputLine::HandleEvent(TEvent& event) {
  if (event.what == evKeyDown && (state & sfFocused)) {
    const char c = static_cast<char>(CharOf(event));
    // Control codes and keys without a character go to TInputLine unfiltered, or editing keys
    // would be swallowed here.
    const bool control = static_cast<uint8_t>(c) < 0x20 || (event.keyDown.keyCode & 0xFF) == 0;
    if (!control) {
      const bool hexText = data.find('$') != std::string::npos;
      const char up = (c >= 'a' && c <= 'f') ? static_cast<char>(c - 32) : c;
      bool ok = c >= '0' && c <= '9';
      ok |= c == '$' && (flags & nlHexInput) && !hexText;
      ok |= c == '-' && min < 0 && (curPos == 0 || selStart == 0);
      // The letters count as digits only once the text holds a "$", in either case.
      ok |= up >= 'A' && up <= 'F' && hexText;
      if (!ok) {
        ClearEvent(event);
        return;
      }
    }
  }
  TInputLine::HandleEvent(event);
}

}  // namespace quill

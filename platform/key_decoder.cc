/*
 * Turns the byte stream of a terminal into key, mouse, paste, focus and break events. Feed appends
 * bytes to a buffer and Run parses it from the front, leaving an unfinished sequence there for the
 * next call; Poll settles what has waited too long, and WaitMs tells the caller when that is due.
 * Replies from the terminal set fields and produce no event. Times passed in must come from one
 * clock that does not run backwards, as they are subtracted unsigned.
 */
#include "platform/key_decoder.h"

#include <array>

#include "platform/clock.h"
#include "platform/terminal_keys.h"

namespace quill {
namespace {

constexpr size_t kMaxCsiLength = 64;
// A paste whose end marker never comes is delivered after this much silence.
constexpr int kPasteSilenceMs = 2000;
constexpr std::string_view kPasteEnd = "\x1b[201~";

// Up to 8 fields of up to 4 colon-separated numbers; -1 where a number is absent.
struct TCsiParams {
  std::array<std::array<int, 4>, 8> v;
  int count = 0;
  TCsiParams() {
    for (auto& f : v) f.fill(-1);
  }
  // An absent field and an empty number both give def: for "1;" count is 2, yet Get(1, 0, 1)
  // returns 1. The field is checked against count, but sub must be 0 to 3.
  int Get(int field, int sub = 0, int def = -1) const {
    if (field >= count) return def;
    int x = v[field][sub];
    return x < 0 ? def : x;
  }
};

// A ninth field ends the parse with count at 8. "97:65;5" gives v[0] = {97, 65, -1, -1} and
// v[1][0] = 5.
TCsiParams ParseParams(std::string_view s) {
  TCsiParams p;
  if (s.empty()) return p;
  int field = 0, sub = 0;
  p.count = 1;
  for (char c : s) {
    if (c == ';') {
      if (++field >= static_cast<int>(p.v.size())) break;
      p.count = field + 1;
      sub = 0;
    } else if (c == ':') {
      if (sub + 1 < static_cast<int>(p.v[0].size())) ++sub;
    } else if (c >= '0' && c <= '9') {
      int& x = p.v[field][sub];
      if (x < 0) x = 0;
      // Digits past the eighth significant one are ignored: x grows to 99999999 at most, which
      // fits an int.
      if (x < 10000000) x = x * 10 + (c - '0');
    }
  }
  return p;
}

// Modifier bits from a terminal's 1-based modifier parameter; lock and super bits fall away.
int Mods(int param) {
  // 5 gives 4, which is Ctrl; 6 gives 5, Ctrl with Shift; 0 and 1 give none.
  return param > 1 ? (param - 1) & 7 : 0;
}

TInputEvent KeyEvent(TKeyCode code, uint16_t shift) {
  return TInputEvent::Key(code, shift);
}

TInputEvent SimpleEvent(TInputKind kind) {
  TInputEvent e;
  e.kind = kind;
  return e;
}

// Ctrl-A..Ctrl-Z carry the scan code of their letter.
TKeyCode CtrlLetterCode(uint8_t c) {
  return PcKeyCode(TTermKey::Char, static_cast<char32_t>('a' + c - 1), kTermCtrl);
}

}  // namespace

// If ESC has outlasted escWaitMs when "a" arrives, it is settled first and yields Esc, then a;
// appended at once, the two would read as Alt-A. A paste is left out, as a gap inside it does not
// end it here.
void TKeyDecoder::Feed(std::string_view bytes, uint64_t nowMs, std::vector<TInputEvent>& out) {
  // What waited past its time belongs to an earlier key, not to these bytes.
  if (!inPaste_ && Pending() &&
      nowMs - pendingSinceMs_ >= static_cast<uint64_t>(settings_.escWaitMs))
    Run(nowMs, out, true);
  buf_.append(bytes);
  Run(nowMs, out, false);
}

void TKeyDecoder::Poll(uint64_t nowMs, std::vector<TInputEvent>& out) {
  if (!Pending()) return;
  uint64_t waited = nowMs - pendingSinceMs_;
  if (inPaste_) {
    if (waited < static_cast<uint64_t>(kPasteSilenceMs)) return;
    paste_.append(buf_);
    buf_.clear();
    EndPaste(out);
    return;
  }
  if (waited >= static_cast<uint64_t>(settings_.escWaitMs)) Run(nowMs, out, true);
}

// Uses the same limits as Poll, so 0 means that Poll will act now and -1 that nothing waits. With
// a limit of 50 and 30 ms gone it returns 20.
int TKeyDecoder::WaitMs(uint64_t nowMs) const {
  if (!Pending()) return -1;
  uint64_t limit = inPaste_ ? kPasteSilenceMs : settings_.escWaitMs;
  uint64_t waited = nowMs - pendingSinceMs_;
  return waited >= limit ? 0 : static_cast<int>(limit - waited);
}

// Each pass handles one item at pos_ or stops, and the consumed bytes are erased together at the
// end. The paste check comes first in the loop because a sequence in this buffer may switch paste
// mode on, and what follows it is then text.
void TKeyDecoder::Run(uint64_t nowMs, std::vector<TInputEvent>& out, bool flushing) {
  nowMs_ = nowMs;
  pos_ = 0;
  for (;;) {
    if (inPaste_) {
      ParsePaste(out);
      if (inPaste_) break;
    }
    if (pos_ >= buf_.size()) break;
    if (ParseOne(out, flushing) == TParse::Incomplete) {
      if (!flushing) break;
      // A cut-off sequence at the end of the wait is dropped.
      pos_ = buf_.size();
      break;
    }
  }
  buf_.erase(0, pos_);
  pos_ = 0;
  // A character cut off in the middle must not swallow the next bytes that arrive.
  if (flushing) utf8_.Reset();
  // The wait restarts with each run, so it measures the silence since the latest bytes, not the
  // age of the first one.
  if (Pending()) pendingSinceMs_ = nowMs;
}

void TKeyDecoder::ParsePaste(std::vector<TInputEvent>& out) {
  size_t end = buf_.find(kPasteEnd, pos_);
  if (end == std::string::npos) {
    // Keep a tail that may be the start of the end marker.
    size_t keep = std::min(buf_.size() - pos_, kPasteEnd.size() - 1);
    // With 20 bytes left and no marker, keep is 5 and 15 are moved; with 3 left, none are. A
    // marker split between two reads is thus still found whole by the next search.
    size_t take = buf_.size() - pos_ - keep;
    paste_.append(buf_, pos_, take);
    pos_ += take;
    return;
  }
  paste_.append(buf_, pos_, end - pos_);
  pos_ = end + kPasteEnd.size();
  EndPaste(out);
}

// Converts the paste as a whole, so a UTF-8 character split between reads is joined first.
// "a\r\nb\nc" becomes "a\rb\rc", and an empty paste still delivers an event.
void TKeyDecoder::EndPaste(std::vector<TInputEvent>& out) {
  inPaste_ = false;
  std::string text = Utf8StringToCp437(paste_);
  paste_.clear();
  // Line ends become CR, as the Enter key types them.
  std::string norm;
  norm.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r') {
      norm += '\r';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if (c == '\n') {
      norm += '\r';
    } else {
      norm += c;
    }
  }
  TInputEvent e = SimpleEvent(TInputKind::Paste);
  e.paste = std::move(norm);
  out.push_back(std::move(e));
}

// Handles one item at pos_. Incomplete means that nothing was consumed, so Run can try again from
// the same byte; Done may also mean that bytes were dropped without an event.
TKeyDecoder::TParse TKeyDecoder::ParseOne(std::vector<TInputEvent>& out, bool flushing) {
  uint8_t c = static_cast<uint8_t>(buf_[pos_]);
  // A byte below 80h also goes to the decoder while a character is unfinished, since it has to end
  // that character.
  if (utf8_.Pending() || c >= 0x80) {
    char32_t cp = 0;
    Consume(1);
    if (utf8_.Feed(c, cp) == TUtf8Decoder::TStep::Done) {
      if (cp < 0x80) {
        // A byte that broke a sequence is decoded on its own.
        --pos_;
        return TParse::Done;
      }
      EmitText(cp, 0, out);
    }
    return TParse::Done;
  }
  if (c == 0x1B) return ParseEscape(out, flushing);
  Consume(1);
  if (c >= 0x20 && c < 0x7F) {
    EmitText(c, 0, out);
    return TParse::Done;
  }
  switch (c) {
    case 0x00: out.push_back(KeyEvent(kbCtrlSpace, kbCtrlShift)); break;
    case 0x08: out.push_back(KeyEvent(kbCtrlH, kbCtrlShift)); break;
    case 0x09: out.push_back(KeyEvent(kbTab, 0)); break;
    case 0x0D: out.push_back(KeyEvent(kbEnter, 0)); break;
    case 0x7F: out.push_back(KeyEvent(kbBack, 0)); break;
    case 0x1C:
      if (kitty_)
        out.push_back(KeyEvent(kbCtrlBackslash, kbCtrlShift));
      else
        out.push_back(SimpleEvent(TInputKind::Break));
      break;
    case 0x1D: out.push_back(KeyEvent(kbCtrlRBracket, kbCtrlShift)); break;
    case 0x1E: out.push_back(KeyEvent(0x071E, kbCtrlShift)); break;
    case 0x1F: out.push_back(KeyEvent(0x0C1F, kbCtrlShift)); break;
    // Only 01h to 1Ah without 08h, 09h and 0Dh can get here, which is the range CtrlLetterCode
    // needs; 0Ah becomes Ctrl-J.
    default: out.push_back(KeyEvent(CtrlLetterCode(c), kbCtrlShift)); break;
  }
  return TParse::Done;
}

// An ESC may be the Esc key, an Alt prefix or the start of a sequence, and the next bytes or the
// end of the wait decide. The openers [, P and O are tried before Alt, so Alt-Shift-O is
// recognised only when nothing follows in time.
TKeyDecoder::TParse TKeyDecoder::ParseEscape(std::vector<TInputEvent>& out, bool flushing) {
  if (pos_ + 1 >= buf_.size()) {
    if (!flushing) return TParse::Incomplete;
    Consume(1);
    out.push_back(KeyEvent(kbEsc, 0));
    return TParse::Done;
  }
  uint8_t n = static_cast<uint8_t>(buf_[pos_ + 1]);
  if (n == '[') return ParseCsi(out, flushing);
  if (n == 'P') {
    // A status report starts "ESC P 0 $" or "ESC P 1 $"; anything else is Alt-Shift-P. A
    // report cut after its first bytes waits as a lone ESC does.
    const size_t have = buf_.size() - pos_;
    const bool digit = have > 2 && (buf_[pos_ + 2] == '0' || buf_[pos_ + 2] == '1');
    // "ESC P" and "ESC P 1" wait, while "ESC P 5" goes on at once to the Alt code below, and the 5
    // is decoded as a key of its own.
    if (!flushing && (have == 2 || (digit && have == 3))) return TParse::Incomplete;
    if (digit && have > 3 && buf_[pos_ + 3] == '$') return ParseStatusReport(flushing);
  }
  if (n == 'O') {
    // SS3: ESC O [modifier digit] final.
    size_t fin = pos_ + 2;
    if (fin >= buf_.size()) {
      if (!flushing) return TParse::Incomplete;
      Consume(2);
      EmitText('O', kTermAlt | kTermShift, out);
      return TParse::Done;
    }
    int mods = 0;
    if (buf_[fin] >= '1' && buf_[fin] <= '9') {
      mods = Mods(buf_[fin] - '0');
      if (++fin >= buf_.size()) {
        if (!flushing) return TParse::Incomplete;
        Consume(fin - pos_);
        return TParse::Done;
      }
    }
    char f = buf_[fin];
    Consume(fin + 1 - pos_);
    uint16_t shift = ShiftStateOf(mods);
    auto key = [&](TTermKey k) { out.push_back(KeyEvent(PcKeyCode(k, 0, mods), shift)); };
    switch (f) {
      case 'P': key(TTermKey::F1); break;
      case 'Q': key(TTermKey::F2); break;
      case 'R': key(TTermKey::F3); break;
      case 'S': key(TTermKey::F4); break;
      case 'A': key(TTermKey::Up); break;
      case 'B': key(TTermKey::Down); break;
      case 'C': key(TTermKey::Right); break;
      case 'D': key(TTermKey::Left); break;
      case 'H': key(TTermKey::Home); break;
      case 'F': key(TTermKey::End); break;
      case 'E': key(TTermKey::Begin); break;
      case 'M': key(TTermKey::KeypadEnter); break;
      // rxvt's Ctrl+arrows.
      case 'a': out.push_back(KeyEvent(kbCtrlUp, kbCtrlShift)); break;
      case 'b': out.push_back(KeyEvent(kbCtrlDown, kbCtrlShift)); break;
      case 'c': out.push_back(KeyEvent(kbCtrlRight, kbCtrlShift)); break;
      case 'd': out.push_back(KeyEvent(kbCtrlLeft, kbCtrlShift)); break;
      // The numeric pad in application mode.
      case 'j': out.push_back(KeyEvent(0x372A, shift)); break;
      case 'k': out.push_back(KeyEvent(kbGrayPlus, shift)); break;
      case 'm': out.push_back(KeyEvent(kbGrayMinus, shift)); break;
      case 'o': out.push_back(KeyEvent(0xE02F, shift)); break;
      default:
        // m and o were taken above, so p to y remain for the digits: p gives 0 and y gives 9,
        // while l is a comma and n a point.
        if (f >= 'l' && f <= 'y')
          EmitText(f == 'l' ? ',' : f == 'n' ? '.' : f - 'p' + '0', mods, out);
        break;
    }
    return TParse::Done;
  }
  if (n >= 0x80) {
    // Alt with a character beyond ASCII: ESC and its UTF-8 bytes.
    TUtf8Decoder dec;
    char32_t cp = 0;
    // Each try scans from the byte after ESC with a fresh decoder, so utf8_ is not touched by an
    // unfinished character: ESC C3h waits, and once A9h follows, both bytes yield Alt with é.
    for (size_t i = pos_ + 1; i < buf_.size(); ++i) {
      TUtf8Decoder::TStep step = dec.Feed(static_cast<uint8_t>(buf_[i]), cp);
      if (step == TUtf8Decoder::TStep::Pending) continue;
      if (step == TUtf8Decoder::TStep::Done && cp >= 0x80) {
        Consume(i + 1 - pos_);
        EmitText(cp, kTermAlt, out);
        return TParse::Done;
      }
      break;
    }
    if (dec.Pending() && !flushing) return TParse::Incomplete;
    // Malformed: Esc on its own, the bytes are decoded (and dropped) afresh.
  }
  // Only the first ESC is consumed: "ESC ESC [ A" gives Esc and then Up.
  if (n == 0x1B || n >= 0x80) {
    // Esc followed by another sequence or a character of its own.
    Consume(1);
    out.push_back(KeyEvent(kbEsc, 0));
    return TParse::Done;
  }
  // Alt as an ESC prefix.
  Consume(2);
  // The keys in this switch have Alt codes of their own. NUL also gets the Ctrl bit, because
  // Ctrl-Space is what sends it.
  const uint16_t alt = kbAltShift;
  switch (n) {
    case 0x7F:
    case 0x08: out.push_back(KeyEvent(kbAltBack, alt)); return TParse::Done;
    case 0x0D: out.push_back(KeyEvent(kbAltEnter, alt)); return TParse::Done;
    case 0x09: out.push_back(KeyEvent(kbAltTab, alt)); return TParse::Done;
    case 0x00: out.push_back(KeyEvent(kbAltSpace, alt | kbCtrlShift)); return TParse::Done;
    default: break;
  }
  if (n < 0x20) {
    if (n >= 0x01 && n <= 0x1A)
      EmitText(static_cast<char32_t>('a' + n - 1), kTermAlt | kTermCtrl, out);
    return TParse::Done;
  }
  int mods = kTermAlt;
  if (n >= 'A' && n <= 'Z') mods |= kTermShift;
  EmitText(n, mods, out);
  return TParse::Done;
}

// Expects ESC, P, the digit and $ at pos_, as ParseEscape has checked. The text is scanned from
// its start on each try until the terminator is there; a report still open when flushing is
// dropped.
TKeyDecoder::TParse TKeyDecoder::ParseStatusReport(bool flushing) {
  // DCS 0/1 $ r <text> ST, where ST is ESC \ (or BEL).
  constexpr size_t kMaxReport = 128;
  size_t end = pos_ + 4;
  while (end < buf_.size() && buf_[end] != '\x07' &&
         !(buf_[end] == '\x1b' && end + 1 < buf_.size() && buf_[end + 1] == '\\') &&
         end - pos_ < kMaxReport)
    ++end;
  if (end - pos_ >= kMaxReport) {
    Consume(end - pos_);  // overlong: dropped
    return TParse::Done;
  }
  if (end >= buf_.size() || (buf_[end] == '\x1b' && end + 1 >= buf_.size())) {
    if (!flushing) return TParse::Incomplete;
    Consume(buf_.size() - pos_);
    return TParse::Done;
  }
  // Starts at the digit after P and stops before the terminator. For "ESC P 1 $ r 4 SP q" body is
  // "1$r4 q", and ps below becomes "4".
  const std::string_view body(buf_.data() + pos_ + 2, end - pos_ - 2);
  Consume(end - pos_ + (buf_[end] == '\x07' ? 1 : 2));
  ++statusReports;
  // "1$r" Ps " q": the cursor shape.
  if (body.size() >= 6 && body.substr(0, 3) == "1$r" && body.substr(body.size() - 2) == " q") {
    std::string_view ps = body.substr(3, body.size() - 5);
    int v = 0;
    bool ok = !ps.empty() && ps.size() <= 2;
    for (char c : ps) {
      ok = ok && c >= '0' && c <= '9';
      v = v * 10 + (c - '0');
    }
    if (ok) cursorStyleReport = v;
  }
  return TParse::Done;
}

// Separates a control sequence into parameters and final byte. The console and old mouse forms are
// taken first, because their extra bytes follow what would otherwise count as the final byte.
TKeyDecoder::TParse TKeyDecoder::ParseCsi(std::vector<TInputEvent>& out, bool flushing) {
  size_t i = pos_ + 2;
  if (i >= buf_.size()) {
    if (!flushing) return TParse::Incomplete;
    Consume(2);
    EmitText('[', kTermAlt, out);
    return TParse::Done;
  }
  if (buf_[i] == '[') {
    // The Linux console's F1..F5.
    if (i + 1 >= buf_.size()) return TParse::Incomplete;
    char f = buf_[i + 1];
    Consume(4);
    if (f >= 'A' && f <= 'E') out.push_back(KeyEvent(PcKeyCode(FunctionKey(f - 'A' + 1), 0, 0), 0));
    return TParse::Done;
  }
  if (buf_[i] == 'M') {
    // The old mouse report: three bytes of button, column and row, each plus 32.
    if (i + 3 >= buf_.size()) return TParse::Incomplete;
    // Bytes 32, 33, 33 give b 0 and column and row 1: a left press in the top left cell.
    int b = static_cast<uint8_t>(buf_[i + 1]) - 32;
    int x = static_cast<uint8_t>(buf_[i + 2]) - 32;
    int y = static_cast<uint8_t>(buf_[i + 3]) - 32;
    Consume(6);
    // Low bits 3 mean a release only without the motion and wheel bits; byte 35 gives b 3, a
    // release that names no button.
    bool release = (b & 3) == 3 && !(b & 64) && !(b & 32);
    EmitMouse(b, x, y, release, out);
    return TParse::Done;
  }
  size_t paramsBegin = i;
  while (i < buf_.size()) {
    uint8_t c = static_cast<uint8_t>(buf_[i]);
    // For $ to end a sequence the first byte must be a digit, so that in a reply such as "CSI ? 12
    // $ y" the scan goes on to the y.
    if (c >= 0x40 && c <= 0x7E) break;  // final byte
    // rxvt ends a shifted key with '$' (CSI 2$ is Shift-Ins).
    if (c == '$' && i > paramsBegin && buf_[paramsBegin] >= '0' && buf_[paramsBegin] <= '9') break;
    if (c < 0x20 || c > 0x3F) {
      // Not part of a control sequence: drop what came so far, decode the byte afresh.
      Consume(i - pos_);
      return TParse::Done;
    }
    if (i - pos_ >= kMaxCsiLength) {
      // Overlong: skip its parameter bytes as well.
      while (i < buf_.size() && static_cast<uint8_t>(buf_[i]) >= 0x20 &&
             static_cast<uint8_t>(buf_[i]) <= 0x3F)
        ++i;
      if (i < buf_.size() && static_cast<uint8_t>(buf_[i]) >= 0x40 &&
          static_cast<uint8_t>(buf_[i]) <= 0x7E)
        ++i;
      Consume(i - pos_);
      return TParse::Done;
    }
    ++i;
  }
  if (i >= buf_.size()) return TParse::Incomplete;
  std::string params = buf_.substr(paramsBegin, i - paramsBegin);
  char final = buf_[i];
  Consume(i + 1 - pos_);
  if (params.find_first_of(" !\"#$%&'()*+,-./") != std::string::npos) return TParse::Done;
  // From here on the rest of the buffer is text: Run sees inPaste_ and hands it to ParsePaste.
  if (final == '~' && params == "200") {
    inPaste_ = true;
    paste_.clear();
    return TParse::Done;
  }
  DispatchCsi(params, final, out);
  return TParse::Done;
}

// A leading <, =, > or ? selects the kind of message: < is a mouse report, ? a reply to a query,
// and sequences with = or > are ignored. Without one it is a key or a focus change.
void TKeyDecoder::DispatchCsi(std::string_view params, char final, std::vector<TInputEvent>& out) {
  char marker = 0;
  if (!params.empty() &&
      (params[0] == '<' || params[0] == '=' || params[0] == '>' || params[0] == '?')) {
    marker = params[0];
    params.remove_prefix(1);
  }
  TCsiParams p = ParseParams(params);
  if (marker == '<') {
    // Here m is a release that can name its button, unlike the old form. A missing column or row
    // counts as 1, the first cell.
    if (final == 'M' || final == 'm')
      EmitMouse(p.Get(0, 0, 0), p.Get(1, 0, 1), p.Get(2, 0, 1), final == 'm', out);
    return;
  }
  if (marker == '?') {
    if (final == 'u') {
      ++kittyReplies;
      kittyFlags = p.Get(0, 0, 0);
    } else if (final == 'c') {
      ++deviceAttributeReplies;
      deviceAttributes.clear();
      for (int i = 0; i < p.count; ++i) deviceAttributes.push_back(p.Get(i, 0, 0));
    }
    return;
  }
  if (marker) return;

  auto emit = [&](TTermKey k, int mods) {
    TKeyCode code = PcKeyCode(k, 0, mods);
    if (code != kbNoKey) out.push_back(KeyEvent(code, ShiftStateOf(mods)));
  };
  // The second field holds the modifiers: "CSI 1;5A" gives Mods(5) and so Ctrl-Up, and a missing
  // field gives none.
  int mods = Mods(p.Get(1, 0, 1));
  // rxvt: the final byte carries the modifiers ($ Shift, ^ Ctrl, @ both); a..d are the
  // shifted arrows.
  switch (final) {
    // The final byte is rewritten so that the number is handled by the ~ code below: "CSI 2^"
    // becomes Ins with Ctrl.
    case '$': mods = kTermShift, final = '~'; break;
    case '^': mods = kTermCtrl, final = '~'; break;
    case '@': mods = kTermCtrl | kTermShift, final = '~'; break;
    case 'a': emit(TTermKey::Up, kTermShift); return;
    case 'b': emit(TTermKey::Down, kTermShift); return;
    case 'c': emit(TTermKey::Right, kTermShift); return;
    case 'd': emit(TTermKey::Left, kTermShift); return;
    default: break;
  }
  // Keys carry at most a number and a modifier; modifyOtherKeys adds the character.
  if (p.count > 2 && !(final == '~' && p.Get(0) == 27)) return;
  switch (final) {
    case 'A': emit(TTermKey::Up, mods); return;
    case 'B': emit(TTermKey::Down, mods); return;
    case 'C': emit(TTermKey::Right, mods); return;
    case 'D': emit(TTermKey::Left, mods); return;
    case 'H': emit(TTermKey::Home, mods); return;
    case 'F': emit(TTermKey::End, mods); return;
    case 'E': emit(TTermKey::Begin, mods); return;
    case 'P': emit(TTermKey::F1, mods); return;
    case 'Q': emit(TTermKey::F2, mods); return;
    case 'R': emit(TTermKey::F3, mods); return;
    case 'S': emit(TTermKey::F4, mods); return;
    case 'Z': emit(TTermKey::Tab, mods | kTermShift); return;
    case 'I':
      if (p.count == 0) out.push_back(SimpleEvent(TInputKind::FocusIn));
      return;
    case 'O':
      if (p.count == 0) out.push_back(SimpleEvent(TInputKind::FocusOut));
      return;
    // The alternates after the key number's colon are unused, and presses and repeats both count.
    // "CSI 97;5u" is Ctrl-A.
    case 'u': {
      // kitty: code[:shifted[:base]] ; modifiers[:event]
      if (p.Get(1, 1, 1) == 3) return;  // release
      EmitCodeKey(p.Get(0, 0, 0), Mods(p.Get(1, 0, 1)), out);
      return;
    }
    case '~': break;
    default: return;
  }
  int number = p.Get(0, 0, 1);
  switch (number) {
    case 1:
    case 7: emit(TTermKey::Home, mods); return;
    case 2: emit(TTermKey::Ins, mods); return;
    case 3: emit(TTermKey::Del, mods); return;
    case 4:
    case 8: emit(TTermKey::End, mods); return;
    case 5: emit(TTermKey::PgUp, mods); return;
    case 6: emit(TTermKey::PgDn, mods); return;
    // The numbers skip 16 and 22, hence the three offsets: 15 is F5, 17 is F6, 21 is F10 and 23 is
    // F11.
    case 11:
    case 12:
    case 13:
    case 14:
    case 15: emit(FunctionKey(number - 10), mods); return;
    case 17:
    case 18:
    case 19:
    case 20:
    case 21: emit(FunctionKey(number - 11), mods); return;
    case 23:
    case 24: emit(FunctionKey(number - 12), mods); return;
    case 27:
      // modifyOtherKeys: CSI 27 ; modifiers ; code ~
      EmitCodeKey(p.Get(2, 0, 0), mods, out);
      return;
    default: return;
  }
}

void TKeyDecoder::EmitText(char32_t cp, int mods, std::vector<TInputEvent>& out) {
  TKeyCode code = PcKeyCode(TTermKey::Char, cp, mods);
  if (code != kbNoKey) out.push_back(KeyEvent(code, ShiftStateOf(mods)));
}

// Takes a key reported by number. Named and keypad keys are matched first, because the filter near
// the end discards the private-use range that the keypad numbers lie in.
void TKeyDecoder::EmitCodeKey(int code, int mods, std::vector<TInputEvent>& out) {
  auto emit = [&](TTermKey k) {
    TKeyCode pc = PcKeyCode(k, 0, mods);
    if (pc != kbNoKey) out.push_back(KeyEvent(pc, ShiftStateOf(mods)));
  };
  auto gray = [&](TKeyCode plain, char32_t ch) {
    if (mods == 0)
      out.push_back(KeyEvent(plain, 0));
    else
      EmitText(ch, mods, out);
  };
  switch (code) {
    case 13: emit(TTermKey::Enter); return;
    case 9: emit(TTermKey::Tab); return;
    case 8:
    case 127: emit(TTermKey::Backspace); return;
    case 27: emit(TTermKey::Esc); return;
    case 57361:  // Print Screen
      if (mods & kTermCtrl) out.push_back(KeyEvent(kbCtrlPrtSc, ShiftStateOf(mods)));
      return;
    case 57362:  // Pause: with Ctrl it is Ctrl-Break
      if (mods & kTermCtrl) out.push_back(SimpleEvent(TInputKind::Break));
      return;
    case '\\':
      // Without the kitty protocol the terminal has no Pause report: Ctrl-\ is Ctrl-Break,
      // in this form as in the legacy byte 1Ch.
      if (mods == kTermCtrl && !kitty_) {
        out.push_back(SimpleEvent(TInputKind::Break));
        return;
      }
      break;
    case 57409: EmitText('.', mods, out); return;
    case 57410: gray(0xE02F, '/'); return;
    case 57411: gray(0x372A, '*'); return;
    case 57412: gray(kbGrayMinus, '-'); return;
    case 57413: gray(kbGrayPlus, '+'); return;
    case 57414: emit(TTermKey::KeypadEnter); return;
    case 57415: EmitText('=', mods, out); return;
    case 57417: emit(TTermKey::Left); return;
    case 57418: emit(TTermKey::Right); return;
    case 57419: emit(TTermKey::Up); return;
    case 57420: emit(TTermKey::Down); return;
    case 57421: emit(TTermKey::PgUp); return;
    case 57422: emit(TTermKey::PgDn); return;
    case 57423: emit(TTermKey::Home); return;
    case 57424: emit(TTermKey::End); return;
    case 57425: emit(TTermKey::Ins); return;
    case 57426: emit(TTermKey::Del); return;
    case 57427: emit(TTermKey::Begin); return;
    default: break;
  }
  if (code >= 57399 && code <= 57408) {
    EmitText(static_cast<char32_t>('0' + code - 57399), mods, out);
    return;
  }
  // The private-use range holds the other functional keys (locks, media, modifiers).
  if (code < 0x20 || code == 0x7F || (code >= 0xE000 && code <= 0xF8FF) || code > 0x10FFFF) return;
  EmitText(static_cast<char32_t>(code), mods, out);
}

// Both mouse forms end here. In b the low two bits are the button, 4, 8 and 16 are Shift, Alt and
// Ctrl, 32 is motion and 64 the wheel. Column and row count from 1 and cells from 0; values below
// 1 are held at cell 0.
void TKeyDecoder::EmitMouse(int b, int col, int row, bool release, std::vector<TInputEvent>& out) {
  TInputEvent e = SimpleEvent(TInputKind::Mouse);
  TMouseInput& m = e.mouse;
  m.x = col > 0 ? col - 1 : 0;
  m.y = row > 0 ? row - 1 : 0;
  if (b & 4) m.shiftState |= kbShift;
  if (b & 8) m.shiftState |= kbAltShift;
  if (b & 16) m.shiftState |= kbCtrlShift;
  e.shiftState = m.shiftState;
  // Terminals number the middle button before the right one, while the bit set has right as 2 and
  // middle as 4, so the number cannot simply be shifted into a bit. 3 means no button.
  static constexpr uint8_t kBits[4] = {mbLeftButton, mbMiddleButton, mbRightButton, 0};
  const uint8_t bit = kBits[b & 3];
  if (b & 64) {
    if (release || (b & 3) > 1) return;  // horizontal wheels are not used
    m.action = (b & 3) == 0 ? TMouseAction::WheelUp : TMouseAction::WheelDown;
    m.buttons = heldButtons_;
  } else if (release) {
    m.action = TMouseAction::Release;
    // The old report does not say which button was released: all of them are.
    m.button = bit != 0 ? bit : heldButtons_;
    heldButtons_ &= static_cast<uint8_t>(~m.button);
    m.buttons = heldButtons_;
  } else if (b & 32) {
    m.action = TMouseAction::Move;
    // A drag adds its button and a move without one clears the set, which corrects heldButtons_
    // after a press or release that was never seen.
    if (bit != 0)
      heldButtons_ |= bit;
    else
      heldButtons_ = 0;
    m.buttons = heldButtons_;
  } else {
    if (bit == 0) return;
    m.action = TMouseAction::Press;
    m.button = bit;
    heldButtons_ |= bit;
    m.buttons = heldButtons_;
    // Ticks become milliseconds, rounded down; at 18.2 ticks a second, 9 ticks would be 494.
    const uint64_t delayMs =
        static_cast<uint64_t>(settings_.doubleClickTicks * 1000.0 / kTicksPerSecond);
    // Button, cell and time must all match the last press. nowMs_ is the time Run was given, so
    // two presses in one read are 0 ms apart.
    if (lastPressButton_ == bit && lastPressX_ == m.x && lastPressY_ == m.y &&
        nowMs_ - lastPressMs_ <= delayMs) {
      m.doubleClick = true;
      lastPressButton_ = 0;  // a third click starts afresh
    } else {
      lastPressButton_ = bit;
      lastPressX_ = m.x;
      lastPressY_ = m.y;
      lastPressMs_ = nowMs_;
    }
  }
  out.push_back(std::move(e));
}

}  // namespace quill

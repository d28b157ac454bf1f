#pragma once
// A TKeyDecoder turns the bytes a terminal sends into input events: PC key codes with shift
// state, mouse reports, pasted text and focus changes. It is a pure state machine: bytes and
// the time go in, events come out; it never reads a clock or the tty itself.
//
// It reads the legacy xterm/VT forms, SS3, the Linux console's function keys, xterm's
// modifyOtherKeys (CSI 27;m;code~) and the kitty keyboard protocol (CSI code;m u), SGR mouse
// reports and bracketed paste. Terminal replies (kitty flags, DA1, DCS status reports) are
// counted for the driver and never become keys. Unknown or broken sequences are dropped.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"
#include "platform/input_event.h"

namespace quill {

struct TKeyDecoderSettings {
  // How long a lone ESC waits for the rest of a sequence before it counts as Esc.
  int escWaitMs = 30;
  // Two presses of a button at the same cell within this many ticks make a double click.
  uint32_t doubleClickTicks = 8;
};

class TKeyDecoder {
 public:
  TKeyDecoder() = default;
  explicit TKeyDecoder(const TKeyDecoderSettings& settings) : settings_(settings) {}

  // Decodes the bytes that arrived at nowMs and appends the events they complete.
  void Feed(std::string_view bytes, uint64_t nowMs, std::vector<TInputEvent>& out);
  // Ends a sequence that waited long enough (a lone ESC becomes Esc; a cut-off sequence is
  // dropped).
  void Poll(uint64_t nowMs, std::vector<TInputEvent>& out);
  // Milliseconds until Poll has something to do, or -1 when nothing waits.
  int WaitMs(uint64_t nowMs) const;
  bool Pending() const { return !buf_.empty() || utf8_.Pending() || inPaste_; }

  const TKeyDecoderSettings& Settings() const { return settings_; }
  void SetEscWaitMs(int ms) { settings_.escWaitMs = ms < 0 ? 0 : ms; }
  void SetDoubleClickTicks(uint32_t ticks) { settings_.doubleClickTicks = ticks; }

  // With the kitty protocol active, byte 1Ch is the key Ctrl-\; without, it is Ctrl-Break.
  void SetKittyProtocol(bool on) { kitty_ = on; }
  bool KittyProtocol() const { return kitty_; }

  // Terminal replies seen so far: kitty's CSI ?Nu, the DA1 reply CSI ?...c and DCS status
  // reports (DCS 0/1 $ r ... ST); a DECRQSS report of the cursor shape (DCS 1 $ r Ps SP q ST)
  // keeps Ps.
  int kittyReplies = 0;
  int kittyFlags = 0;
  int deviceAttributeReplies = 0;
  // The parameters of the last DA1 reply (class, then the features).
  std::vector<int> deviceAttributes;
  int statusReports = 0;
  int cursorStyleReport = -1;

 private:
  enum class TParse : uint8_t { Done, Incomplete };
  TParse ParseOne(std::vector<TInputEvent>& out, bool flushing);
  TParse ParseEscape(std::vector<TInputEvent>& out, bool flushing);
  TParse ParseCsi(std::vector<TInputEvent>& out, bool flushing);
  TParse ParseStatusReport(bool flushing);
  void ParsePaste(std::vector<TInputEvent>& out);
  void EndPaste(std::vector<TInputEvent>& out);
  void Consume(size_t n) { pos_ += n; }
  void Run(uint64_t nowMs, std::vector<TInputEvent>& out, bool flushing);

  void EmitText(char32_t cp, int termMods, std::vector<TInputEvent>& out);
  void EmitCodeKey(int code, int termMods, std::vector<TInputEvent>& out);
  void EmitMouse(int b, int col, int row, bool release, std::vector<TInputEvent>& out);
  void DispatchCsi(std::string_view params, char final, std::vector<TInputEvent>& out);

  TKeyDecoderSettings settings_;
  bool kitty_ = false;
  std::string buf_;  // undecoded bytes
  size_t pos_ = 0;   // decoded prefix of buf_
  uint64_t pendingSinceMs_ = 0;
  uint64_t nowMs_ = 0;
  TUtf8Decoder utf8_;
  bool inPaste_ = false;
  std::string paste_;  // raw pasted bytes
  uint8_t heldButtons_ = 0;
  // The last press, for double clicks.
  uint8_t lastPressButton_ = 0;
  int lastPressX_ = -1, lastPressY_ = -1;
  uint64_t lastPressMs_ = 0;
};

}  // namespace quill

#pragma once
// A TTerminalDisplay drives a real VT/xterm-compatible terminal: raw mode, the alternate
// screen, mouse and paste reporting, the kitty keyboard protocol or xterm's modifyOtherKeys,
// flushes by difference, and input through TKeyDecoder. It gives the terminal back exactly as
// it found it: when destroyed, around Suspend/Resume, and through the emergency restore of
// terminal_restore.h on signals and at exit.
#include <termios.h>

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display.h"
#include "platform/key_decoder.h"
#include "platform/terminal_encoder.h"

namespace quill {

enum class TKeyProtocol : uint8_t { ModifyOtherKeys, Kitty };

struct TTerminalOptions {
  TKeyDecoderSettings keys;
  // How long the start waits for the terminal to answer its queries.
  int replyTimeoutMs = 200;
};

// The byte strings that switch the terminal's modes on and off. Entering saves the private
// modes it changes; leaving restores them and sets the cursor shape the terminal reported at
// start (DECSCUSR 0..6), or the terminal's default (-1: no report).
std::string TerminalEnterModes();
std::string TerminalProtocolOn(TKeyProtocol protocol);
std::string TerminalLeaveModes(TKeyProtocol protocol, int cursorStyle = -1);
// The queries sent at start, before the DA1 fence: kitty flags and the cursor shape.
std::string TerminalStartQueries();
// The picture protocol of a terminal: kitty graphics where the environment names a terminal
// that has it, sixel where the DA1 reply lists 4; none inside tmux or screen, which pass
// neither on.
TPictureProtocol DetectPictureProtocol(const std::vector<int>& deviceAttributes);
// Raw mode as the editor runs it, derived from the user's settings.
struct termios RawTermios(const struct termios& cooked);

class TTerminalDisplay : public TDisplay {
 public:
  // Takes the terminal on inFd/outFd (usually both the same tty). Returns null and a message
  // (CP437) when they are no terminal or cannot be set up.
  static std::unique_ptr<TTerminalDisplay> Open(int inFd, int outFd, std::string& message,
                                                const TTerminalOptions& options = {});
  static std::unique_ptr<TTerminalDisplay> Open(int ttyFd, std::string& message,
                                                const TTerminalOptions& options = {}) {
    return Open(ttyFd, ttyFd, message, options);
  }
  // Standard input and output.
  static std::unique_ptr<TTerminalDisplay> OpenStdio(std::string& message,
                                                     const TTerminalOptions& options = {});
  ~TTerminalDisplay() override;
  TTerminalDisplay(const TTerminalDisplay&) = delete;
  TTerminalDisplay& operator=(const TTerminalDisplay&) = delete;

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void Flush(const TScreenBuffer& buffer) override;
  void Invalidate() override { encoder_.Invalidate(); }
  bool ReadInput(std::vector<TInputEvent>& out, int timeoutMs) override;
  void Suspend() override;
  void Resume() override;
  void ShowUserScreen() override;
  bool ChildTerminal(int& inFd, int& outFd, struct termios& userSettings) const override {
    inFd = inFd_;
    outFd = outFd_;
    userSettings = saved_;
    return true;
  }

  TKeyProtocol KeyProtocol() const { return protocol_; }
  // The cursor shape the terminal reported at start, -1 when it did not answer.
  int FoundCursorStyle() const { return cursorStyle_; }
  TKeyDecoder& Decoder() { return decoder_; }
  void SetDoubleClickTicks(uint32_t ticks) override { decoder_.SetDoubleClickTicks(ticks); }
  bool SetBrightness(int fortieths) override;
  void Beep() override;
  TPictureProtocol PictureProtocol() const override { return pictureProtocol_; }
  void ShowPicture(std::string_view draw) override;
  void EndPicture(std::string_view remove) override;
  bool Suspended() const { return !active_; }
  // Bytes written by the last flush (0 when nothing changed).
  size_t lastFlushBytes = 0;
  // Set when the terminal went away (end of input or a write error).
  bool hungUp = false;

 private:
  TTerminalDisplay(int inFd, int outFd, const struct termios& saved,
                   const TTerminalOptions& options);
  [[nodiscard]] bool TakeTerminal(bool detect);
  void GiveBack();
  bool WriteAll(std::string_view bytes);
  bool QuerySize();
  // Waits at most timeoutMs for tty bytes or signals; decodes them into out.
  void Pump(std::vector<TInputEvent>& out, int timeoutMs);
  void WaitForReply(int& counter, int timeoutMs);

  int inFd_, outFd_;
  struct termios saved_;
  TTerminalOptions options_;
  TKeyProtocol protocol_ = TKeyProtocol::ModifyOtherKeys;
  int cursorStyle_ = -1;
  TKeyDecoder decoder_;
  TScreenEncoder encoder_;
  std::deque<TInputEvent> pending_;
  int width_ = 80, height_ = 25;
  bool active_ = false;
  TPictureProtocol pictureProtocol_ = TPictureProtocol::None;
  bool pictureShown_ = false;
};

}  // namespace quill

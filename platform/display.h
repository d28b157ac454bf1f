#pragma once
// A TDisplay is the one interface between the windowing layer and a screen: the terminal
// driver for real use, the headless driver for tests.
#include <termios.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input_event.h"
#include "platform/screen_buffer.h"

namespace quill {

// How a terminal draws pixel pictures over its cells.
enum class TPictureProtocol : uint8_t { None, Kitty, Sixel };

class TDisplay {
 public:
  virtual ~TDisplay() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // Brings the screen up to date with the buffer (contents, cursor position and shape).
  virtual void Flush(const TScreenBuffer& buffer) = 0;
  // Forgets what the screen shows, so that the next flush repaints everything.
  virtual void Invalidate() = 0;
  // Appends waiting input; waits at most timeoutMs (0: do not wait, -1: wait for input).
  // Returns true when something was appended.
  virtual bool ReadInput(std::vector<TInputEvent>& out, int timeoutMs) = 0;
  // Hands the terminal back to the user's shell (normal screen, cooked mode) and takes it again.
  virtual void Suspend() {}
  virtual void Resume() {}
  // The screen the terminal showed before the program ("DOS screen"); Alt-F5 shows it.
  virtual void ShowUserScreen() {}
  // The user's terminal for a child program: its descriptors and the line settings it had
  // before the program took it. False for a display without a terminal (tests).
  virtual bool ChildTerminal(int& inFd, int& outFd, struct termios& userSettings) const {
    (void)inFd;
    (void)outFd;
    (void)userSettings;
    return false;
  }
  // True for a scripted (test) display: when its input runs out, every event loop ends
  // (modal views with cmCancel, the program's Run returns) instead of waiting.
  virtual bool Scripted() const { return false; }
  virtual bool InputExhausted() const { return false; }
  // Two presses of a button at one cell within this many ticks make a double click (for
  // displays that time the clicks themselves).
  virtual void SetDoubleClickTicks(uint32_t ticks) { (void)ticks; }
  // Pictures over the screen: draw (bytes of PictureProtocol) goes out from the top-left cell
  // after the cells; while a picture is shown the cells are kept but not written, so nothing
  // paints over it. EndPicture sends remove (if any) and repaints every cell.
  // Dims the whole screen to fortieths of its brightness (40: as it is; the screen saver's
  // dimmer). False where the display cannot (a monochrome one).
  virtual bool SetBrightness(int fortieths) {
    (void)fortieths;
    return false;
  }
  // The bell, where a PC would sound its speaker.
  virtual void Beep() {}
  virtual TPictureProtocol PictureProtocol() const { return TPictureProtocol::None; }
  virtual void ShowPicture(std::string_view draw) { (void)draw; }
  virtual void EndPicture(std::string_view remove) { (void)remove; }
};

}  // namespace quill

#pragma once
// A TScreenEncoder turns a screen buffer into the bytes that bring a VT/xterm terminal up to
// date with it. It remembers what the terminal shows, so that a flush writes only the cells
// that changed, moves the cursor only where a run of changes does not continue, and changes
// colours only where the attribute changes. It writes nothing itself.
#include <string>

#include "platform/screen_buffer.h"

namespace quill {

class TScreenEncoder {
 public:
  // Appends the bytes for `next`, wrapped in synchronized output; nothing when nothing changed.
  void Encode(const TScreenBuffer& next, std::string& out);
  // Forgets what the terminal shows: the next Encode clears and repaints everything and sets
  // the cursor's shape and visibility again.
  void Invalidate() {
    valid_ = false;
    cursorVisible_ = cursorStyle_ = -1;
  }
  bool Valid() const { return valid_; }
  // What the terminal shows after the last Encode.
  const TScreenBuffer& Shown() const { return shown_; }
  // Brightness in fortieths (40: the colours as they are). Below 40 every colour goes out as
  // its VGA colour scaled down, in direct colour; a change repaints everything.
  void SetBrightness(int fortieths);
  int Brightness() const { return brightness_; }

 private:
  void MoveTo(int x, int y, std::string& out);
  void SetAttr(uint8_t attr, std::string& out);

  TScreenBuffer shown_;
  bool valid_ = false;
  // What is known of the terminal's state; -1 where unknown.
  int curX_ = -1, curY_ = -1;
  int attr_ = -1;
  int cursorVisible_ = -1;
  int cursorStyle_ = -1;
  int brightness_ = 40;
};

// The ANSI colour number of a DOS colour (0..15): bits 0 and 2 swap, bit 3 is brightness.
inline int AnsiColor(int dos) {
  return (dos & 0x0A) | ((dos & 1) << 2) | ((dos & 4) >> 2);
}

}  // namespace quill

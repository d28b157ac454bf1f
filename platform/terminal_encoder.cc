#include "platform/terminal_encoder.h"

#include "platform/cp437.h"

namespace quill {
namespace {

void AppendNumber(std::string& out, int n) {
  char buf[12];
  int len = 0;
  unsigned u = n < 0 ? 0u : static_cast<unsigned>(n);
  do {
    buf[len++] = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u != 0);
  while (len > 0) out += buf[--len];
}

// A gap of unchanged cells this short is cheaper to rewrite than to jump over.
constexpr int kMaxRewriteGap = 4;

// The colours of a VGA in text mode (DOS colour order), 0..255 each.
constexpr uint8_t kVgaColours[16][3] = {
    {0, 0, 0},     {0, 0, 170},     {0, 170, 0},    {0, 170, 170},  {170, 0, 0},   {170, 0, 170},
    {170, 85, 0},  {170, 170, 170}, {85, 85, 85},   {85, 85, 255},  {85, 255, 85}, {85, 255, 255},
    {255, 85, 85}, {255, 85, 255},  {255, 255, 85}, {255, 255, 255}};

void AppendDirectColour(std::string& out, int dos, int fortieths) {
  for (int i = 0; i < 3; ++i) {
    const int v = kVgaColours[dos & 15][i];
    out += ';';
    // As the dimmer sets the colour registers: value - i * value / 40.
    AppendNumber(out, v - (40 - fortieths) * v / 40);
  }
}

}  // namespace

void TScreenEncoder::MoveTo(int x, int y, std::string& out) {
  if (curY_ == y && curX_ == x) return;
  if (curY_ == y && curX_ >= 0 && x > curX_) {
    out += "\x1b[";
    if (x - curX_ > 1) AppendNumber(out, x - curX_);
    out += 'C';
  } else if (x == 0 && curX_ >= 0 && y == curY_ + 1) {
    out += "\r\n";
  } else {
    out += "\x1b[";
    AppendNumber(out, y + 1);
    if (x > 0) {
      out += ';';
      AppendNumber(out, x + 1);
    }
    out += 'H';
  }
  curX_ = x;
  curY_ = y;
}

void TScreenEncoder::SetBrightness(int fortieths) {
  fortieths = fortieths < 0 ? 0 : fortieths > 40 ? 40 : fortieths;
  if (fortieths == brightness_) return;
  brightness_ = fortieths;
  valid_ = false;
}

void TScreenEncoder::SetAttr(uint8_t attr, std::string& out) {
  if (attr_ == attr) return;
  const int fg = attr & 0x0F, bg = attr >> 4;
  const bool fgChanged = attr_ < 0 || (attr_ & 0x0F) != fg;
  const bool bgChanged = attr_ < 0 || (attr_ >> 4) != bg;
  out += "\x1b[";
  if (brightness_ < 40) {
    if (fgChanged) {
      out += "38;2";
      AppendDirectColour(out, fg, brightness_);
    }
    if (fgChanged && bgChanged) out += ';';
    if (bgChanged) {
      out += "48;2";
      AppendDirectColour(out, bg, brightness_);
    }
    out += 'm';
    attr_ = attr;
    return;
  }
  // No blinking: the high bit of the background selects the bright colours.
  if (fgChanged) AppendNumber(out, ((fg & 8) ? 90 : 30) + AnsiColor(fg & 7));
  if (fgChanged && bgChanged) out += ';';
  if (bgChanged) AppendNumber(out, ((bg & 8) ? 100 : 40) + AnsiColor(bg & 7));
  out += 'm';
  attr_ = attr;
}

void TScreenEncoder::Encode(const TScreenBuffer& next, std::string& out) {
  std::string body;
  const int w = next.Width(), h = next.Height();
  const bool full = !valid_ || shown_.Width() != w || shown_.Height() != h;
  if (full) {
    body += "\x1b[0m\x1b[2J";
    attr_ = -1;
    curX_ = curY_ = -1;
  }
  for (int y = 0; y < h; ++y) {
    const TCell* row = next.Row(y);
    const TCell* old = full ? nullptr : shown_.Row(y);
    for (int x = 0; x < w; ++x) {
      if (old != nullptr && old[x] == row[x]) continue;
      if (curY_ == y && curX_ >= 0 && x > curX_ && x - curX_ <= kMaxRewriteGap) {
        // Rewrite the unchanged gap when it costs less than a cursor move.
        bool sameAttr = true;
        for (int g = curX_; g < x; ++g) sameAttr = sameAttr && row[g].attr == attr_;
        if (sameAttr)
          for (int g = curX_; g < x; ++g) body += Cp437GlyphUtf8(row[g].ch);
        if (sameAttr) curX_ = x;
      }
      MoveTo(x, y, body);
      SetAttr(row[x].attr, body);
      body += Cp437GlyphUtf8(row[x].ch);
      // After the last column curX_ == w: the terminal waits to wrap, and only CR or an
      // absolute move leave that state predictably.
      curX_ = x + 1;
    }
  }
  if (next.cursorShape == TCursorShape::Hidden || w == 0 || h == 0) {
    if (cursorVisible_ != 0) body += "\x1b[?25l";
    cursorVisible_ = 0;
  } else {
    int cx = next.cursorX < 0 ? 0 : next.cursorX >= w ? w - 1 : next.cursorX;
    int cy = next.cursorY < 0 ? 0 : next.cursorY >= h ? h - 1 : next.cursorY;
    MoveTo(cx, cy, body);
    const int style = next.cursorShape == TCursorShape::Block ? 2 : 4;
    if (cursorStyle_ != style) {
      body += "\x1b[";
      AppendNumber(body, style);
      body += " q";
      cursorStyle_ = style;
    }
    if (cursorVisible_ != 1) body += "\x1b[?25h";
    cursorVisible_ = 1;
  }
  shown_ = next;
  valid_ = true;
  if (body.empty()) return;
  out += "\x1b[?2026h";
  out += body;
  out += "\x1b[?2026l";
}

}  // namespace quill

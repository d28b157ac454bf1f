/*
 * Shows a kept DOS screen image in two forms: scrollable inside an output window, and modally over
 * the whole application. Both paint cell by cell with the character and attribute stored in the
 * image. Neither form copies the image; the views hold references, so the source or image must
 * outlive them.
 */
#include "devtools/dos_screen_window.h"

#include <algorithm>

namespace quill {

TDosScreenView::TDosScreenView(const TRect& bounds, TScrollBar* h, TScrollBar* v,
                               const TChildOutputSource& source)
    : TChildOutputView(bounds, h, v), source_(source) {}

int TDosScreenView::LineCount() const {
  return source_.ScreenImage().rows;
}

int TDosScreenView::LineWidth() const {
  return source_.ScreenImage().cols;
}

void TDosScreenView::DrawLine(TDrawBuffer& b, int line, int from, int width, uint8_t) const {
  const TDosScreenImage& image = source_.ScreenImage();
  // The second bound stops at the image's right edge: with 80 columns, from 70 and width 20, only
  // x 0 to 9 are written and the rest of the buffer stays as it was passed in.
  for (int x = 0; x < width && from + x < image.cols; ++x) {
    const TDosCell& cell = image.At(from + x, line);
    b.MoveChar(x, static_cast<char>(cell.ch), cell.attr, 1);
  }
}

std::string TDosScreenView::CopyText(int line) const {
  const TDosScreenImage& image = source_.ScreenImage();
  return line >= 0 && line < image.rows ? image.RowText(line) : std::string();
}

TChildOutputWindow* NewDosScreenWindow(const TChildOutputSource& source) {
  return new TChildOutputWindow(
      "DOS-Ausgaben", source.ScreenImage().rows,
      [&source](const TRect& r, TScrollBar* h, TScrollBar* v) -> TChildOutputView* {
        return new TDosScreenView(r, h, v, source);
      });
}

}  // namespace quill

#include <memory>

#include "textui/program.h"

namespace quill {

TUserScreenView::TUserScreenView(const TDosScreenImage& image)
    : TGroup(TRect(0, 0, TProgram::application ? TProgram::application->size.x : image.cols,
                   TProgram::application ? TProgram::application->size.y : image.rows)),
      image_(image) {
  eventMask |= evMouseDown | evKeyDown;
}

void TUserScreenView::Draw() {
  TDrawBuffer b;
  for (int y = 0; y < size.y; ++y) {
    // Blanking the row first covers the area to the right of and below an image that is smaller
    // than the view.
    b.MoveChar(0, ' ', 0x07, size.x);
    if (y < image_.rows)
      for (int x = 0; x < size.x && x < image_.cols; ++x)
        b.MoveChar(x, static_cast<char>(image_.At(x, y).ch), image_.At(x, y).attr, 1);
    WriteLine(0, y, size.x, 1, b);
  }
  SetCursor(image_.cursorX, image_.cursorY);
  ShowCursor();
}

void TUserScreenView::HandleEvent(TEvent& event) {
  if (event.what == evKeyDown || event.what == evMouseDown) {
    // Cleared before the modal state ends, so the closing key or click is marked as used up.
    ClearEvent(event);
    EndModal(cmOK);
    return;
  }
  // Commands, broadcasts and the rest wait; nothing else reacts meanwhile.
  if (event.what == evCommand) ClearEvent(event);
}

void ShowUserScreen(const TDosScreenImage& image) {
  if (TProgram::application == nullptr) return;
  auto view = std::make_unique<TUserScreenView>(image);
  TProgram::application->ExecView(view.get());
  TProgram::application->RedrawAll();
}

}  // namespace quill

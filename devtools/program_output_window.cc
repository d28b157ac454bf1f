/*
 * Shows the stored output lines of the first program in a scrollable window. The view keeps a
 * reference to the source and asks it for the lines on each call, so it follows changes in the
 * list, and the source must outlive the view.
 */
#include "devtools/program_output_window.h"

#include <algorithm>

namespace quill {

TProgramOutputView::TProgramOutputView(const TRect& bounds, TScrollBar* h, TScrollBar* v,
                                       const TChildOutputSource& source)
    : TChildOutputView(bounds, h, v), source_(source) {}

int TProgramOutputView::LineCount() const {
  return static_cast<int>(source_.OutputLines().size());
}

int TProgramOutputView::LineWidth() const {
  size_t width = 0;
  for (const std::string& line : source_.OutputLines()) width = std::max(width, line.size());
  return static_cast<int>(width);
}

void TProgramOutputView::DrawLine(TDrawBuffer& b, int line, int from, int width,
                                  uint8_t normal) const {
  // The index is used unchecked, so line must lie between 0 and LineCount() - 1.
  const std::string& text = source_.OutputLines()[static_cast<size_t>(line)];
  // A line scrolled out to the left writes nothing into the buffer.
  if (static_cast<size_t>(from) >= text.size()) return;
  std::string_view part = std::string_view(text).substr(static_cast<size_t>(from));
  if (part.size() > static_cast<size_t>(width)) part = part.substr(0, static_cast<size_t>(width));
  b.MoveBuf(0, part, normal);
}

std::string TProgramOutputView::CopyText(int line) const {
  const auto& lines = source_.OutputLines();
  return line >= 0 && static_cast<size_t>(line) < lines.size() ? lines[static_cast<size_t>(line)]
                                                               : std::string();
}

TChildOutputWindow* NewProgramOutputWindow(const TChildOutputSource& source) {
  return new TChildOutputWindow(
      "Ausgaben des 1. Programms", source.ScreenImage().rows,
      [&source](const TRect& r, TScrollBar* h, TScrollBar* v) -> TChildOutputView* {
        // The lambda refers to the source object itself, not to this function's parameter, so it
        // may still run after the return.
        return new TProgramOutputView(r, h, v, source);
      });
}

}  // namespace quill

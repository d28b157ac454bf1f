#pragma once
// "Ausgaben des 1. Programms": the lines of ProgramOutput in a window
// (cmProgramOutputWindow).
#include "devtools/child_output_view.h"

namespace quill {

class TProgramOutputView : public TChildOutputView {
 public:
  TProgramOutputView(const TRect& bounds, TScrollBar* h, TScrollBar* v,
                     const TChildOutputSource& source);
  int LineCount() const override;
  int LineWidth() const override;
  void DrawLine(TDrawBuffer& b, int line, int from, int width, uint8_t normal) const override;
  std::string CopyText(int line) const override;

 private:
  const TChildOutputSource& source_;
};

// The window "Ausgaben des 1. Programms".
TChildOutputWindow* NewProgramOutputWindow(const TChildOutputSource& source);

}  // namespace quill

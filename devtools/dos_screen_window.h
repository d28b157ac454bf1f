#pragma once
// "DOS-Ausgaben": the kept DOS screen in a window, characters and colours as the child left
// them (cmDosOutputWindow).
#include "devtools/child_output_view.h"

namespace quill {

class TDosScreenView : public TChildOutputView {
 public:
  TDosScreenView(const TRect& bounds, TScrollBar* h, TScrollBar* v,
                 const TChildOutputSource& source);
  int LineCount() const override;
  int LineWidth() const override;
  void DrawLine(TDrawBuffer& b, int line, int from, int width, uint8_t normal) const override;
  std::string CopyText(int line) const override;

 private:
  const TChildOutputSource& source_;
};

// The window "DOS-Ausgaben".
TChildOutputWindow* NewDosScreenWindow(const TChildOutputSource& source);

}  // namespace quill

#include "textui/group.h"

namespace quill {

// "DOS-Bildschirm" (Alt-F5): the kept screen over the whole screen until a key or a mouse
// button is pressed.
class TUserScreenView : public TGroup {
 public:
  explicit TUserScreenView(const TDosScreenImage& image);
  void Draw() override;
  void HandleEvent(TEvent& event) override;

 private:
  const TDosScreenImage& image_;
};

// Shows the kept screen modally over the application.
void ShowUserScreen(const TDosScreenImage& image);

}  // namespace quill

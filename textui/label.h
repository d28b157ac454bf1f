#pragma once
// A TLabel names another control (its link): clicking it or typing its hot letter focuses the
// link, and it is highlighted while the link has the focus.
#include "textui/static_text.h"

namespace quill {

class TLabel : public TStaticText {
 public:
  TLabel(const TRect& bounds, std::string_view text, TView* link);

  void Draw() override;
  const TPalette* GetPalette() const override;
  void HandleEvent(TEvent& event) override;

  TView* link;
  bool light = false;

 private:
  void FocusLink(TEvent& event);
};

}  // namespace quill

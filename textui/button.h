#pragma once
// A TButton is a labelled push button with a shadow. Pressing it (mouse, Space, its hot
// letter, or Enter when it is the default) sends its command, or broadcasts it with bfBroadcast.
// It is disabled while its command is disabled in the program's command set.
#include <string>
#include <string_view>

#include "textui/view.h"

namespace quill {

inline constexpr uint8_t bfNormal = 0x00, bfDefault = 0x01, bfLeftJust = 0x02, bfBroadcast = 0x04,
                         bfGrabFocus = 0x08;

class TButton : public TView {
 public:
  TButton(const TRect& bounds, std::string_view title, uint16_t command, uint8_t flags);

  void Draw() override;
  void DrawState(bool down);
  const TPalette* GetPalette() const override;
  void HandleEvent(TEvent& event) override;
  void SetState(uint16_t aState, bool enable) override;
  void MakeDefault(bool enable);
  virtual void Press();

  std::string title;
  uint16_t command;
  uint8_t flags;
  bool amDefault;
};

}  // namespace quill

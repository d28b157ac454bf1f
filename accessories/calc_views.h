#pragma once
// The views of the calculator window: the invisible keyboard filter, the display line that
// holds the arithmetic, the keypad buttons, the base selector and the modifier boxes.
#include <string_view>

#include "accessories/calc_engine.h"
#include "textui/button.h"
#include "textui/cluster.h"
#include "textui/input_line.h"

namespace quill {

class TCalcWindow;

// Turns keys into calculator commands (only those usable in the current base) and the block
// commands of the menu into copy and paste. Never visible, never focused.
class TCalcKeys : public TView {
 public:
  TCalcKeys();
  void HandleEvent(TEvent& event) override;
  // The calculator command of a key, 0 for none.
  static TCommand CommandOfKey(TKeyCode key);

  uint8_t base = kBaseDec;
};

// "A~r~c" and "H~y~p".
class TCalcAngleBoxes : public TCheckBoxes {
 public:
  explicit TCalcAngleBoxes(const TRect& bounds);
};

// "~D~ec", "~H~ex", "~B~in", "~O~ct": choosing one broadcasts cmCalcBase.
class TCalcBaseButtons : public TRadioButtons {
 public:
  explicit TCalcBaseButtons(const TRect& bounds);
  void Press(int item) override;
  void MovedTo(int item) override;
  void HandleEvent(TEvent& event) override;

 private:
  void Choose(int item);
};

// The display line. It carries out the calculator commands the buttons and keys broadcast,
// shows X right-aligned, and keeps the whole arithmetic state.
class TCalcDisplay : public TInputLine, public TCalcHost {
 public:
  explicit TCalcDisplay(const TRect& bounds);
  void Draw() override;
  void HandleEvent(TEvent& event) override;

  // What the engine asks of the window.
  uint16_t AngleModifiers() override;
  void ErrorStarted() override;
  void BaseReset() override;
  void AvailabilityChanged() override;
  bool ClipboardPut(const std::string& line) override;
  std::optional<std::string> ClipboardGet() override;
  bool DecimalDisplayDialog(uint8_t& fixed) override;

  // Shows the engine's display text and exponent field.
  void Update();

  TCalcEngine engine;
  TInputLine* exponentField = nullptr;

 private:
  TCalcWindow* Window() const;
};

// A keypad button: usable in the bases where its command is, never focused. enabledForBase
// says that its state follows the base (set when the window arranged the buttons).
class TCalcButton : public TButton {
 public:
  TCalcButton(const TRect& bounds, std::string_view title, TCommand command);
  void HandleEvent(TEvent& event) override;
  // Enabled as the base and the error state say.
  void Follow(uint8_t base, bool error);

  bool enabledForBase = false;
};

// "E~X~P", drawn pressed while the exponent is typed.
class TCalcExpButton : public TCalcButton {
 public:
  explicit TCalcExpButton(const TRect& bounds);
  void Draw() override;
};

}  // namespace quill

#pragma once
// A TInputLine edits one line of text of at most maxLen characters, scrolling horizontally
// with arrows at its ends. It supports a selection (Shift+cursor keys, mouse), insert and
// overwrite mode, Ctrl-Y to clear, and the clipboard keys through hooks the program sets.
// An optional validator filters typing and checks the text when the dialog closes.
#include <functional>
#include <memory>
#include <string>

#include "textui/dialog_data.h"
#include "textui/validator.h"
#include "textui/view.h"

namespace quill {

class TInputLine : public TView, public TDataControl {
 public:
  TInputLine(const TRect& bounds, int maxLen, TValidator* validator = nullptr);

  void Draw() override;
  const TPalette* GetPalette() const override;
  void HandleEvent(TEvent& event) override;
  void SetState(uint16_t aState, bool enable) override;
  bool Valid(uint16_t command) override;

  size_t DataSize() const override { return static_cast<size_t>(maxLen) + 1; }
  void GetData(void* rec) const override;
  void SetData(const void* rec) override;

  // Replaces the text (cut to maxLen) and selects all of it.
  void SetText(std::string_view s);
  const std::string& Text() const { return data; }
  void SelectAll(bool enable);
  void SetValidator(TValidator* v) { validator.reset(v); }

  // Clipboard hooks: copy receives the selected text, paste returns the text to insert.
  static std::function<void(const std::string&)> clipboardCopy;
  static std::function<std::string()> clipboardPaste;

  std::string data;
  int maxLen;
  int curPos = 0;
  int firstPos = 0;
  int selStart = 0;
  int selEnd = 0;
  std::unique_ptr<TValidator> validator;

 private:
  bool CanScroll(int delta) const;
  int MouseDelta(const TEvent& event);
  int MousePos(const TEvent& event);
  void DeleteSelect();
  void AdjustSelectBlock();
  bool InsertText(std::string_view s);
  void MakeVisible();
  int anchor_ = 0;
};

}  // namespace quill

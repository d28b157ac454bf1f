#pragma once
// The small dialogs of the recorder and player: the key query "Tastenabfrage" and
// "Makro wiederholen".
#include <string_view>

#include "macros/macro_host.h"
#include "textui/dialog.h"

namespace quill {

// "Tastenabfrage": the prompt and nothing else; the first key pressed ends it with that key
// (a-z upper-cased unless keepCase). Closed by a command it answers Esc. While it runs, the
// dialog's and the desktop's help context is 422.
class TKeyQuery : public TDialog {
 public:
  TKeyQuery(std::string_view prompt, bool keepCase);
  void HandleEvent(TEvent& event) override;
  const TQueriedKey& Answer() const { return answer_; }

 private:
  bool keepCase_;
  TQueriedKey answer_;
};

// Runs the key query on the program's desktop.
TQueriedKey RunKeyQuery(std::string_view prompt, bool keepCase);

// "Makro wiederholen" (37 x 9); its record is the count (4 characters) and the check-box word.
TDialog* MakeRepeatDialog();
// Runs it with data; the result is the command that ended it.
uint16_t RunRepeatDialog(TRepeatData& data);

}  // namespace quill

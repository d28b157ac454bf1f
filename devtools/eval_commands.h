#pragma once
// The program's commands of message evaluation: the evaluation after the first child program,
// the settings dialogs, and the error navigation with its messages.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "devtools/error_navigation.h"
#include "devtools/eval_dialogs.h"
#include "devtools/eval_engine.h"

namespace quill {

// Evaluates the first program's output (EvaluateOutput after the output was read): the
// engine with the program's message box and status line, then the errors taken over and the
// first one shown (or the result window "Textstellen" opened, when "Fehlerpositionen in
// Fenster" is on), and the count as a temporary status-line message. Returns the outcome.
TEvalOutcome EvaluateProgramOutput(const TEvaluationSettings& settings,
                                   const std::vector<std::string>& output, uint16_t exitWord,
                                   bool errorsInWindow);

// The first program's last output as the evaluation got it (what the tester tries paths on).
struct TLastProgramOutput {
  std::vector<std::string> lines;
  uint16_t exitWord = 0;
  bool present = false;
};
TLastProgramOutput& LastProgramOutput();
// The tester's samples from it.
TEvalSamples ProgramSamples();

// Takes errors over and shows them as the end of an evaluation does.
void ShowEvaluationResult(TEvalResult&& result, bool errorsInWindow);

// cmEvalOptions: the evaluation dialog on the program's settings; true when OK took them.
bool EvalOptionsCommand(TEvaluationSettings& settings, const TEvalSamples& samples);
// cmErrorMessages: the error-message table dialog.
bool ErrorMessagesCommand();

// The temporary status-line message (cmLoadBegin with the text shown literally).
void StatusMessage(const std::string& text);

}  // namespace quill

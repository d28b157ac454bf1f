#pragma once
// The tester of the evaluation dialog: runs the settings being edited on a sample output (the
// first program's last output, the clipboard or the active editor window) and lists the
// errors they find and the messages the evaluation would show, without changing anything.
#include <cstdint>
#include <string>
#include <vector>

#include "common/options.h"
#include "devtools/eval_dialogs.h"

namespace quill {

struct TEvalTestReport {
  std::vector<std::string> entries;  // one per error found, and one per message ("» " ...)
  std::string summary;               // one line: what the evaluation concluded
  int errors = 0;
};

// Runs the evaluation on lines; file names are expanded against directory and shown relative
// to the current directory.
TEvalTestReport RunEvalTest(const TEvaluationSettings& settings,
                            const std::vector<std::string>& lines, uint16_t exitWord,
                            const std::string& directory);

// The sample sources of the tester dialog.
enum class TEvalSampleSource : uint8_t { ProgramOutput = 0, Clipboard = 1, ActiveWindow = 2 };
// The lines of a source; false when it has none.
bool EvalSampleLines(TEvalSampleSource source, const TEvalSamples& samples,
                     std::vector<std::string>& lines);

// The dialog "Suchwege ausprobieren" (modal); Make builds it (it runs once at once).
void RunEvalTesterDialog(const TEvaluationSettings& settings, const TEvalSamples& samples);
TDialog* MakeEvalTesterDialog(const TEvaluationSettings& settings, const TEvalSamples& samples);

}  // namespace quill

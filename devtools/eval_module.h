#pragma once
// Installs message evaluation, error navigation and the MAP lookup: their commands with the
// enabling rules, the view family of the error commands, the hints of their dialogs.
namespace quill {

class TProgramContext;
void InstallEvaluation(TProgramContext& context);

}  // namespace quill

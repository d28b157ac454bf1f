#pragma once
// Installs the child programs and the shell into a program context: their commands with the
// enabling rules, the menu texts of the run commands, the output windows' stream types and the
// reaction to changed settings.
namespace quill {

class TChildPrograms;
class TProgramContext;

void InstallChildPrograms(TProgramContext& context);

// The subsystem of the context in force (made on first use).
TChildPrograms& ChildPrograms();

}  // namespace quill

#pragma once
// The program file of a child program: whether it can be run (the test that stands in for
// the endings ".EXE", ".COM" and ".BAT"), the text of its run command in the menu, and the
// command line that starts it.
#include <string>
#include <string_view>
#include <vector>

#include "platform/child_process.h"

namespace quill {

enum class TProgramKind : uint8_t {
  NotSet,       // no name
  Missing,      // nothing of that name (the run reports "not found")
  NotRunnable,  // a directory, or a file that is neither executable nor a script
  Executable,   // a file with the execute permission
  Script,       // a script without it: run by its "#!" interpreter or by the shell
};

// Classifies a program file. A name without "/" is looked up in PATH.
TProgramKind ClassifyProgramFile(std::string_view name);

// A program counts as available for its run command when it is set and can be run.
inline bool ProgramAvailable(TProgramKind kind) {
  return kind == TProgramKind::Executable || kind == TProgramKind::Script;
}

// The shell that stands in for the command interpreter: SHELL, else /bin/sh.
std::string CommandShell();

// The command that runs a program with its arguments: the program itself, or for a script
// without execute permission its "#!" interpreter or the shell with the script's name first.
TChildCommand CommandForProgram(std::string_view name, TProgramKind kind,
                                std::vector<std::string> args);

// The run command's menu text: the file name without its directory, padded with blanks to
// 19 characters; empty when no program is set (the menu keeps its own text then).
std::string RunCommandMenuText(std::string_view name);

}  // namespace quill

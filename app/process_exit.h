#pragma once
// Ending the process at once (Ctrl-Break prompt, fatal run-time error): the terminal is given
// back and the temporary files are removed through the platform's restore hooks, then the
// process ends without running destructors or saving anything.
namespace quill {

[[noreturn]] void ExitImmediately(int code);

}  // namespace quill

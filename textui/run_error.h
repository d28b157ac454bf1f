#pragma once
// The program's run-time errors (213 index out of range, 214 collection overflow, 204 invalid
// pointer, ...): a programming error that ends the process through the run-time error report.
// The application installs its report with SetRunErrorHandler; without one the number goes to
// stderr and the process exits with it.
namespace quill {

inline constexpr int kRunErrorCollectionIndex = 213;
inline constexpr int kRunErrorCollectionOverflow = 214;

using TRunErrorHandler = void (*)(int code);

// The handler must not return; if it does, the default ending follows.
void SetRunErrorHandler(TRunErrorHandler handler);

[[noreturn]] void RunError(int code);

}  // namespace quill

#pragma once
// The prompt for critical errors of devices (swap-file writes, printers): the bottom line
// names the error and offers retry (Enter) or abort (Esc).
#include <string>

namespace quill {

enum class TCriticalAnswer { Retry, Abort };

// The message of an error code 0..15 with the drive letter (0 = A) in place of %c.
std::string CriticalErrorMessage(int code, int drive);

// Shows the prompt and returns the user's answer. While AppState().criticalErrorsSilent is set
// (the file dialog reading a directory) every error is answered with Abort without a prompt.
TCriticalAnswer CriticalErrorPrompt(int code, int drive);

// Codes for the Linux conditions that reach the prompt.
inline constexpr int kCriticalWriteFault = 10;
inline constexpr int kCriticalReadFault = 11;
inline constexpr int kCriticalPrinterNotReady = 14;
// errno of a failed read or write -> code of the prompt.
int CriticalCodeFromErrno(int err, bool writing);

}  // namespace quill

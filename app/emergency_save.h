#pragma once
// The emergency save: when the program is ended by SIGHUP or SIGTERM, or its terminal is lost,
// every modified text is written without questions to a recovery file: the file's name +
// ".SAV" beside it; a text without a name, or one whose directory takes no new file, goes to
// the user's configuration directory as name + date and time + ".SAV". Nothing is written for
// a text without changes. recovery_offer.h offers the copy when the file is opened again.
#include <string>
#include <vector>

namespace quill {

struct TEmergencyResult {
  std::vector<std::string> written;  // the recovery files
  std::vector<std::string> lost;     // texts that could not be written anywhere
};

// The recovery file beside a named text.
std::string RecoveryName(const std::string& fileName);

// Writes every modified text (once per text, however many windows show it).
TEmergencyResult SaveModifiedTexts();

// The emergency save, the terminal given back, a line on the normal screen for each recovery
// file, then the end by the signal (temporary files deleted by the exit hooks).
[[noreturn]] void EndAfterEmergencySave(int signal);

}  // namespace quill

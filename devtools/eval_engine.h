#pragma once
// Message evaluation: decides from the first child program's exit code or text output whether
// it ended without error and extracts the error positions with the user's search paths. The
// engine shows nothing itself; it reports its message boxes and progress to a TEvalReporter.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/options.h"
#include "devtools/error_list.h"
#include "devtools/search_path.h"

namespace quill {

class TErrorMessages;

// Bits of the "Auszuwertende Infos".
enum TEvalItem : uint16_t {
  eiFile = 1u << 0,
  eiLine = 1u << 1,
  eiColumn = 1u << 2,
  eiNumber = 1u << 3,
  eiMessage = 1u << 4,
  eiSeveral = 1u << 5,
};
inline constexpr uint16_t kEvalModeExitCode = 0, kEvalModeText = 1, kEvalModeNone = 2;
inline constexpr uint16_t kColumnFromText = 0, kColumnFromMark = 1;
inline constexpr uint16_t kNumberFromExitCode = 0, kNumberFromText = 1;

// Bounds that keep every evaluation finite: the errors one evaluation collects and the
// commands all its path runs may execute together (one run alone: kMaxSearchPathSteps).
inline constexpr int kMaxEvalErrors = 1000;
inline constexpr long kMaxEvaluationSteps = 5000000;
// A file name taken from the output may be this long (a path on this system, not 8.3).
inline constexpr size_t kMaxEvalFileName = 255;

// What an evaluation tells the user while it runs.
class TEvalReporter {
 public:
  virtual ~TEvalReporter() = default;
  // An error box with this text (CP437, shown as it is).
  virtual void ErrorBox(const std::string& text) = 0;
  // The progress mark of the status-line message, after every 25 path runs.
  virtual void Progress() {}
  // The platform's low-memory test.
  virtual bool LowMemory() const;
};

struct TEvalInput {
  const TEvaluationSettings& settings;
  const std::vector<std::string>& output;
  // Low byte: the exit code; high byte: how the program ended (0 normally).
  uint16_t exitWord = 0;
  const TErrorMessages* messages = nullptr;
  // Relative file names of the output are expanded against this directory.
  std::string directory;
};

enum class TEvalOutcome : uint8_t {
  NotEvaluated,  // mode "Keine Fehlerauswertung": nothing changes
  NoError,       // "Programm fehlerfrei beendet."
  Errors,        // the error loop finished; errors holds at least one
  Stopped,       // an error box or an aborted path ended it; the errors found so far are kept
  NoMemory,      // "Zu wenig Speicher, um die Meldungen auszuwerten!"; the list is empty
};

struct TEvalResult {
  TEvalOutcome outcome = TEvalOutcome::NotEvaluated;
  TErrorList errors;
  // The error to show first: 0 after Errors, the last one kept after Stopped,
  // kNoCurrentError when there is none.
  uint16_t current = kNoCurrentError;
};

TEvalResult EvaluateMessages(const TEvalInput& input, TEvalReporter& reporter);

// The exit word of a child from its wait status: the exit code, or for a child ended by a
// signal 128 + the signal (as shells report it) with the termination type 1 (SIGINT, as
// Ctrl-C) or 2 in the high byte.
uint16_t ExitWordOf(int waitStatus);

// The no-error exit codes: tokens separated by blank, ",", ".", ":" or ";", each 0..255.
// ok is false when a token was not such a number (the valid ones are still returned).
std::vector<uint8_t> ParseExitCodes(std::string_view text, bool& ok);

// The items the extraction takes from the cursor; false when there is none.
// A file name: the character at the cursor, then every character up to the first name
// delimiter (blank : " ' ( , and ! ) * ; < = > ? [ ] ^ { }); "-", "+", "/", ".", "_", "~"
// belong to names. No delimiter before the end of the line, or more than kMaxEvalFileName
// characters, is a failure.
bool TakeFileName(const TEvalCursor& cursor, const TEvalOutput& output, std::string& name);
// A decimal number of 0..65535 starting at the cursor.
bool TakeNumber(const TEvalCursor& cursor, const TEvalOutput& output, uint16_t& value);
// The rest of the line from the cursor's column, without trailing blanks.
std::string TakeRest(const TEvalCursor& cursor, const TEvalOutput& output);

// The evaluation's own texts.
inline constexpr char kMsgExitCodes[] =
    "Fehler beim Auslesen der Fehlercodes!\nBitte Angaben \x81"
    "berpr\x81"
    "fen.";
inline constexpr char kMsgFileName[] = "Fehler beim Suchen des Dateinamens!";
inline constexpr char kMsgLineNumber[] = "Fehler beim Suchen der Zeilennummer!";
inline constexpr char kMsgColumnNumber[] = "Fehler beim Suchen der Spaltenummer!";
inline constexpr char kMsgErrorNumber[] = "Fehler beim Suchen der Fehlernummer!";
inline constexpr char kMsgNoMemory[] = "Zu wenig Speicher, um die Meldungen auszuwerten!";
inline constexpr char kMsgNoError[] = "Programm fehlerfrei beendet.";
// Beyond the Part: the bounds.
std::string TooManyErrorsText();
// A further-error path that leads to a start an earlier error had (it stays where it is, or
// the output's 256 lines wrap round): every later error would be one found already.
inline constexpr char kMsgNoProgress[] =
    "Die Kennung f\x81r weitere Fehler findet keine neue Stelle; die Auswertung endet hier.";
// The same when the output has 256 lines or more (the paths came round them).
inline constexpr char kMsgOnly256Lines[] =
    "Die Auswertung erreicht nur die ersten 256 Zeilen der Ausgabe; die Fehler darin sind "
    "gefunden.";
std::string EvaluationLimitText();

}  // namespace quill

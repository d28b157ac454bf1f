#pragma once
// ProgramOutput: the lines of the first child program's last output, as message evaluation
// reads them. They come from the capture file when the output was redirected (at most 131
// characters a line), otherwise from the rows of the kept screen (at most 254).
//
// Reading the capture file follows the rules of a line printer: CR returns to the start of the
// line (later characters overwrite it), a line longer than 131 characters continues on the
// next one, tabs and other control characters become one blank, DEL steps back. Before those
// rules the bytes pass a terminal filter: escape sequences (colours, links, cursor movement)
// are dropped and UTF-8 characters become their code-page-437 byte (typographic quotes become
// plain ones), so gcc's coloured messages read as plain text.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "devtools/dos_screen.h"

namespace quill {

inline constexpr size_t kCaptureLineWidth = 131;
inline constexpr size_t kScreenLineWidth = 254;

// The list of lines. Each line is counted against the conventional-memory budget while it is
// held; Append refuses a line when the budget runs low.
class TProgramOutput {
 public:
  TProgramOutput() = default;
  ~TProgramOutput() { Clear(); }
  TProgramOutput(const TProgramOutput&) = delete;
  TProgramOutput& operator=(const TProgramOutput&) = delete;

  const std::vector<std::string>& Lines() const { return lines_; }
  bool Empty() const { return lines_.empty(); }
  void Clear();
  [[nodiscard]] bool Append(std::string line);

 private:
  std::vector<std::string> lines_;
  size_t charged_ = 0;
};

enum class TOutputRead : uint8_t { Ok, LowMemory, FileError };

// Turns captured bytes into lines, piece by piece.
class TCaptureLineBuilder {
 public:
  explicit TCaptureLineBuilder(TProgramOutput& out) : out_(out) { Reset(); }
  // False once a line could not be kept (low memory); nothing more is taken then.
  bool Feed(std::string_view bytes);
  bool Finish();

 private:
  void Reset();
  void Text(uint8_t b);  // after the terminal filter
  void Rule(uint8_t b);  // the line rules
  void Store(uint8_t b);
  void EndLine(bool keepEmpty);
  void FlushPending();

  TProgramOutput& out_;
  bool ok_ = true;
  // Terminal filter.
  enum class TScan : uint8_t { Ground, Esc, EscInter, Csi, String, StringEsc };
  TScan scan_ = TScan::Ground;
  std::string pending_;  // bytes of an unfinished UTF-8 character
  size_t need_ = 0;
  // Line rules.
  std::string line_;
  size_t pos_ = 0;  // 0-based P
  bool inCr_ = false;
  bool wrapped_ = false;  // the last line ended because it was full
};

// Reads the capture file into out (cleared first). On LowMemory or FileError out is empty.
TOutputRead ReadCapturedOutput(const std::string& path, TProgramOutput& out);
// The same from an open capture file, from its start.
TOutputRead ReadCapturedOutputFd(int fd, TProgramOutput& out);
// Every row of the kept screen becomes one line (all columns, at most 254 characters).
TOutputRead ReadScreenOutput(const TDosScreenImage& image, TProgramOutput& out);

}  // namespace quill

#pragma once
// The help file: topics found by help context, each with a title, text lines in CP437 and
// cross-references (a span of one line that leads to another context). The binary layout is
// described in docs/HELPFILE.md; THelpFile validates a whole file when it opens it, so a
// damaged file is refused at once and never read half.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quill {

inline constexpr char kHelpMagic[4] = {'Q', 'H', 'L', 'P'};
inline constexpr uint16_t kHelpVersion = 1;
inline constexpr uint16_t kHelpIndexContext = 1153;
// Limits a reader enforces; the compiler keeps within them.
inline constexpr size_t kHelpMaxFileSize = 8u << 20;
inline constexpr size_t kHelpMaxLineLength = 255;

struct THelpCrossRef {
  uint16_t line = 0;    // 0-based line of the topic
  uint8_t column = 0;   // 0-based column of the first character
  uint8_t length = 0;   // characters shown as the reference
  uint16_t target = 0;  // help context it leads to
  friend bool operator==(const THelpCrossRef&, const THelpCrossRef&) = default;
};

struct THelpTopic {
  std::string title;                // CP437
  std::vector<std::string> lines;   // CP437, without line ends
  std::vector<THelpCrossRef> refs;  // ordered by line, then column
  friend bool operator==(const THelpTopic&, const THelpTopic&) = default;
};

enum class THelpStatus : uint8_t { Ok, CannotOpen, TooLarge, BadFormat };

class THelpFile {
 public:
  // Reads and validates the whole file.
  explicit THelpFile(const std::string& fileName);
  // Validates a file image held in memory.
  THelpFile(const uint8_t* data, size_t size);

  THelpStatus Status() const { return status_; }
  bool Ok() const { return status_ == THelpStatus::Ok; }
  // For a refused file: what was wrong (German, for the message box).
  const std::string& ErrorText() const { return error_; }

  // The topic of a context, or nullptr when the file has none.
  const THelpTopic* GetTopic(uint16_t context) const;
  std::vector<uint16_t> Contexts() const;

 private:
  void Parse(const uint8_t* data, size_t size);
  void Fail(THelpStatus status, std::string text);

  THelpStatus status_ = THelpStatus::Ok;
  std::string error_;
  std::vector<std::shared_ptr<const THelpTopic>> topics_;
  std::map<uint16_t, size_t> byContext_;
};

// Writes a help-file image; used by the help compiler and by tests.
struct THelpEntry {
  std::vector<uint16_t> contexts;  // every context that shows this topic
  THelpTopic topic;
};
std::vector<uint8_t> BuildHelpImage(const std::vector<THelpEntry>& entries);

}  // namespace quill

#pragma once
// The error positions found by message evaluation or the MAP lookup: one TErrorInfo per error
// in a TErrorList, and the index of the error shown last (CurrentError).
#include <cstdint>
#include <string>
#include <vector>

namespace quill {

// One error. Lines and columns are 1-based positions in the file; 0 means "not given".
struct TErrorInfo {
  uint16_t Number = 0;  // error number, 0 = none
  std::string File;     // full path; empty = the active text window
  std::string Message;  // empty when none
  uint16_t Line = 0;
  uint16_t Column = 0;
  friend bool operator==(const TErrorInfo&, const TErrorInfo&) = default;
};

// CurrentError's value while there are no errors.
inline constexpr uint16_t kNoCurrentError = 0xFFFF;

// A TErrorList holds the errors of one evaluation. Every record is charged to the
// conventional-memory budget; an insertion the budget cannot take marks the list invalid.
class TErrorList {
 public:
  TErrorList() = default;
  ~TErrorList();
  TErrorList(TErrorList&& other) noexcept;
  TErrorList& operator=(TErrorList&& other) noexcept;
  TErrorList(const TErrorList&) = delete;
  TErrorList& operator=(const TErrorList&) = delete;

  int Count() const { return static_cast<int>(items_.size()); }
  bool Empty() const { return items_.empty(); }
  const TErrorInfo& At(int index) const { return items_.at(static_cast<size_t>(index)); }
  const std::vector<TErrorInfo>& Items() const { return items_; }
  bool Valid() const { return valid_; }

  // Appends a copy; false (and the list invalid) when memory does not take it.
  bool Insert(const TErrorInfo& info);
  void Clear();

  // Follows a change of the text of fileName (full path) as text views follow it: a change
  // at (line, column) (1-based) with the deltas of the cmTextChanged broadcast.
  void TextChanged(const std::string& fileName, int line, int column, int lineDelta,
                   int columnDelta);
  // Follows a text saved under a new name.
  void Renamed(const std::string& oldName, const std::string& newName);

 private:
  static size_t Cost(const TErrorInfo& info);

  std::vector<TErrorInfo> items_;
  size_t charged_ = 0;
  bool valid_ = true;
};

// The entry of the result window for an error: file + "(" + line + "): " + message.
std::string ErrorListEntry(const TErrorInfo& info);

}  // namespace quill

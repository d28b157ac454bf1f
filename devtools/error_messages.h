#pragma once
// The error-message table of message evaluation: texts for error numbers 0..255 (at most 132
// characters each, empty by default). It supplies the message of an error whose number is known
// but whose message is not taken from the output. The desktop file keeps it as a string list in
// swap memory (stream type 1018).
#include <array>
#include <string>
#include <string_view>

namespace quill {

class TStream;

inline constexpr int kErrorMessageCount = 256;
inline constexpr size_t kMaxErrorMessageLength = 132;
// The stream type of the table in the desktop file (the swap-memory string list).
inline constexpr uint16_t kErrorMessagesStreamType = 1018;

class TErrorMessages {
 public:
  // Entry n (empty outside 0..255).
  std::string_view At(int n) const;
  // Sets entry n (cut to 132 characters); numbers outside 0..255 are ignored.
  void Set(int n, std::string_view text);
  void Clear();
  bool Empty() const;

  // The desktop file's form: the stream object of type 1018 (type number, collection form
  // with 256 strings, status word, valid flag).
  void Put(TStream& s) const;
  // Reads that form; false (and the table empty) when the stream holds no valid table. A nil
  // object (type 0) reads as an empty table.
  bool Get(TStream& s);

  friend bool operator==(const TErrorMessages&, const TErrorMessages&) = default;

 private:
  std::array<std::string, kErrorMessageCount> texts_;
};

// The program's table (a service of the program context).
TErrorMessages& ErrorMessages();

}  // namespace quill

#pragma once
// How a text file's bytes become the CP437 bytes of a text: a file that is valid UTF-8 and
// holds characters beyond ASCII is decoded when code page 437 has every one of them, and
// written back as UTF-8; any other file is taken byte for byte.
#include <cstddef>
#include <cstdint>
#include <string>

namespace quill {

// The encoding of a text's file. Cp437: the bytes are the characters. Utf8: decoded at load,
// written as UTF-8. Utf8Bytes: valid UTF-8 with characters that code page 437 lacks, edited
// byte for byte (written back as it is).
enum class TTextEncoding : uint8_t { Cp437, Utf8, Utf8Bytes };

// The UTF-8 byte-order mark that some programs put at a file's start.
inline constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";

// Decodes UTF-8 that arrives in pieces into CP437 text bytes, and tells at the first fault
// whether the input is no UTF-8 at all or holds a character that code page 437 lacks.
class TUtf8TextDecoder {
 public:
  enum class TResult : uint8_t { Ok, Unmappable, Invalid };

  // Appends the CP437 form of the bytes to out (out == nullptr: only checks). Stops at the
  // first fault and keeps answering it afterwards.
  TResult Feed(const uint8_t* data, size_t count, std::string* out);
  // The end of the input: a sequence still open there is invalid.
  TResult Finish();
  // True once a character beyond ASCII went through.
  bool SawNonAscii() const { return nonAscii_; }

 private:
  TResult fault_ = TResult::Ok;
  char32_t cp_ = 0;
  char32_t min_ = 0;
  int need_ = 0;
  bool nonAscii_ = false;
};

// Checks a whole input for valid UTF-8 (any character counts), fed in pieces.
class TUtf8Validator {
 public:
  void Feed(const uint8_t* data, size_t count);
  // Valid UTF-8 up to its end, with at least one character beyond ASCII.
  bool ValidWithNonAscii();

 private:
  TUtf8TextDecoder decoder_;
  bool valid_ = true;
};

}  // namespace quill

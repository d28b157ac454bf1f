/*
 * Turns UTF-8 that arrives in pieces of any size into CP437 bytes, or only checks it. The decoder
 * carries an open sequence in cp_, need_ and min_ from one Feed to the next, so a character may
 * straddle two pieces. The validator drives the same decoder with a null out, and its answer is
 * complete only after the last piece, when ValidWithNonAscii calls Finish.
 */
#include "storage/text_encoding.h"

#include "platform/cp437.h"

namespace quill {

TUtf8TextDecoder::TResult TUtf8TextDecoder::Feed(const uint8_t* data, size_t count,
                                                 std::string* out) {
  if (fault_ != TResult::Ok) return fault_;
  size_t i = 0;
  while (i < count) {
    if (need_ == 0) {
      // A run of ASCII goes across at once.
      size_t j = i;
      while (j < count && data[j] < 0x80) ++j;
      if (out) out->append(reinterpret_cast<const char*>(data + i), j - i);
      i = j;
      if (i == count) break;
      const uint8_t b = data[i++];
      if ((b & 0xE0) == 0xC0) {
        // min_ is the smallest value that needs a sequence of this length: C0 80 decodes to 0,
        // which is below 0x80 and so is refused as overlong.
        cp_ = b & 0x1F, need_ = 1, min_ = 0x80;
      } else if ((b & 0xF0) == 0xE0) {
        cp_ = b & 0x0F, need_ = 2, min_ = 0x800;
      } else if ((b & 0xF8) == 0xF0) {
        cp_ = b & 0x07, need_ = 3, min_ = 0x10000;
      } else {
        return fault_ = TResult::Invalid;
      }
      continue;
    }
    const uint8_t b = data[i++];
    if ((b & 0xC0) != 0x80) return fault_ = TResult::Invalid;
    cp_ = (cp_ << 6) | (b & 0x3F);
    if (--need_ > 0) continue;
    // Overlong forms, surrogates and values past U+10FFFF are malformed.
    if (cp_ < min_ || cp_ > 0x10FFFF || (cp_ >= 0xD800 && cp_ <= 0xDFFF))
      return fault_ = TResult::Invalid;
    // Set before the CP437 lookup, so that a character without a CP437 byte still counts for the
    // validator.
    nonAscii_ = true;
    const int byte = Cp437TextByte(cp_);
    if (byte < 0) {
      if (out) return fault_ = TResult::Unmappable;
      continue;  // a check only: every valid character counts
    }
    if (out) out->push_back(static_cast<char>(byte));
  }
  return TResult::Ok;
}

TUtf8TextDecoder::TResult TUtf8TextDecoder::Finish() {
  if (fault_ == TResult::Ok && need_ > 0) fault_ = TResult::Invalid;
  return fault_;
}

void TUtf8Validator::Feed(const uint8_t* data, size_t count) {
  if (valid_) valid_ = decoder_.Feed(data, count, nullptr) == TUtf8TextDecoder::TResult::Ok;
}

bool TUtf8Validator::ValidWithNonAscii() {
  return valid_ && decoder_.Finish() == TUtf8TextDecoder::TResult::Ok && decoder_.SawNonAscii();
}

}  // namespace quill

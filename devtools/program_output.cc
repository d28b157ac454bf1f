/*
 * Turns a child program's output, from a capture file or a kept screen, into lines charged to the
 * memory budget. Captured blocks go through Feed; Text filters each byte, Rule and Store place it
 * in the current line, and EndLine hands finished lines to Append. The builder keeps its state
 * between blocks, so a character or escape sequence may be split across them. Finish must follow
 * the last block to deliver a line without a line end. When a line is refused, the readers empty
 * the list instead of leaving a partial result.
 */
#include "devtools/program_output.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include "platform/memory.h"
#include "storage/text_store.h"  // kMemoryReserve

namespace quill {

namespace {

// What a held line costs beside its characters.
constexpr size_t kLineOverhead = 16;
// Reading stops while less than this stays free beyond the program's reserve.
constexpr size_t kReadReserve = 256;

}  // namespace

void TProgramOutput::Clear() {
  lines_.clear();
  lines_.shrink_to_fit();
  ConvRelease(charged_);
  // Zeroing the charge lets Clear run again, as the destructor does, without releasing the same
  // amount twice.
  charged_ = 0;
}

bool TProgramOutput::Append(std::string line) {
  const size_t cost = line.size() + kLineOverhead;
  // The margin is tested first, so a line refused by it reserves nothing. A line of 131 characters
  // costs 147.
  if (MaxAvail() < kMemoryReserve + kReadReserve + cost || !ConvReserve(cost)) return false;
  charged_ += cost;
  lines_.push_back(std::move(line));
  return true;
}

void TCaptureLineBuilder::Reset() {
  // The line is kept at full width in blanks, so Store can write at any position below 131.
  line_.assign(kCaptureLineWidth, ' ');
  pos_ = 0;
}

void TCaptureLineBuilder::EndLine(bool keepEmpty) {
  // The text is taken from the whole line, not up to pos_, because a CR may have moved back:
  // "abc", CR, "X", LF gives "Xbc".
  size_t end = line_.find_last_not_of(' ');
  std::string text = end == std::string::npos ? std::string() : line_.substr(0, end + 1);
  if (ok_ && (keepEmpty || !text.empty()) && !out_.Append(std::move(text))) ok_ = false;
  Reset();
}

void TCaptureLineBuilder::Store(uint8_t b) {
  wrapped_ = false;
  line_[pos_++] = static_cast<char>(b);
  // Ending the line at once keeps pos_ a valid index for the next byte. wrapped_ is set after
  // EndLine so that a following LF is swallowed.
  if (pos_ == kCaptureLineWidth) {
    EndLine(false);
    wrapped_ = true;
  }
}

// NOTE: a line that filled all 131 places has ended already; the line end that follows it
// in the output ends no second, empty line.
void TCaptureLineBuilder::Rule(uint8_t b) {
  if (inCr_) {
    if (b == 0x0A) {
      if (wrapped_)
        wrapped_ = false;
      else
        EndLine(true);
      // inCr_ stays set here; pos_ is 0 already, so a following printable byte simply starts the
      // new line.
      return;
    }
    if (b == 0x0D) {
      pos_ = 0;
      return;
    }
    inCr_ = false;
    pos_ = 0;
    if ((b >= 0x07 && b <= 0x0C) || b == 0x1A || b == 0x7F) return;
    Store(b);
    return;
  }
  switch (b) {
    case 0x07:
    case 0x08:
    case 0x09:
    case 0x0B:
    case 0x0C: Store(' '); break;
    case 0x0A:
      if (wrapped_)
        wrapped_ = false;
      else
        EndLine(true);
      break;
    case 0x0D: inCr_ = true; break;
    case 0x1A: break;
    case 0x7F:
      // Stepping back erases nothing; the next character overwrites the old one, so "ab", DEL, "c"
      // gives "ac".
      if (pos_ > 0) --pos_;
      break;
    default: Store(b); break;
  }
}

void TCaptureLineBuilder::FlushPending() {
  std::string raw;
  // Taking the bytes out first leaves the decoder empty; the unfinished character then passes on
  // as single raw bytes.
  raw.swap(pending_);
  need_ = 0;
  for (char c : raw) Rule(static_cast<uint8_t>(c));
}

// The terminal filter: escape sequences out, UTF-8 characters to their code-page-437 byte;
// bytes that are no UTF-8 pass as they are.
void TCaptureLineBuilder::Text(uint8_t b) {
  switch (scan_) {
    case TScan::Ground:
      if (b == 0x1B) {
        FlushPending();
        scan_ = TScan::Esc;
        return;
      }
      if (need_ > 0 && (b & 0xC0) == 0x80) {
        pending_ += static_cast<char>(b);
        if (--need_ > 0) return;
        const auto* p = reinterpret_cast<const uint8_t*>(pending_.data());
        char32_t cp;
        char32_t min;
        if (pending_.size() == 2) {
          cp = (p[0] & 0x1Fu) << 6 | (p[1] & 0x3Fu);
          min = 0x80;
        } else if (pending_.size() == 3) {
          cp = (p[0] & 0x0Fu) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu);
          min = 0x800;
        } else {
          cp = (p[0] & 0x07u) << 18 | (p[1] & 0x3Fu) << 12 | (p[2] & 0x3Fu) << 6 | (p[3] & 0x3Fu);
          min = 0x10000;
        }
        // Overlong forms, surrogates and values beyond Unicode are no valid UTF-8. E0 80 80
        // decodes to 0, below the minimum 0x800, so its three bytes pass on singly.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
          FlushPending();
          return;
        }
        pending_.clear();
        if (cp >= 0x80 && cp <= 0x9F) return;  // C1 controls
        Rule(DosCharOf(cp));
        return;
      }
      FlushPending();
      // C0 and C1 could only start overlong forms, and F5 upward lies beyond Unicode. C3 waits for
      // one more byte: C3 BC gives U+00FC.
      if (b >= 0xC2 && b <= 0xF4) {
        pending_ += static_cast<char>(b);
        need_ = b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
        return;
      }
      Rule(b);
      return;
    case TScan::Esc:
      if (b == '[')
        scan_ = TScan::Csi;
      else if (b == ']' || b == 'P' || b == 'X' || b == '^' || b == '_')
        scan_ = TScan::String;
      else if (b >= 0x20 && b <= 0x2F)
        scan_ = TScan::EscInter;
      else if (b == 0x0A || b == 0x0D)
        Rule(b);
      else if (b >= 0x30 && b != 0x7F)
        scan_ = TScan::Ground;
      return;
    case TScan::EscInter:
      if (b == 0x1B)
        scan_ = TScan::Esc;
      else if (b >= 0x30 && b <= 0x7E)
        scan_ = TScan::Ground;
      return;
    case TScan::Csi:
      if (b >= 0x40 && b <= 0x7E)
        scan_ = TScan::Ground;
      else if (b == 0x1B)
        scan_ = TScan::Esc;
      else if (b == 0x0A || b == 0x0D)
        Rule(b);
      return;
    // Line ends inside such a string are dropped with it; only BEL or ESC leads out.
    case TScan::String:
      if (b == 0x07)
        scan_ = TScan::Ground;
      else if (b == 0x1B)
        scan_ = TScan::StringEsc;
      return;
    case TScan::StringEsc:
      if (b == '\\') {
        scan_ = TScan::Ground;
        return;
      }
      // An ESC without a backslash starts a new sequence, so b is examined again as the byte after
      // ESC. The state is Esc by then, so the call nests only once.
      scan_ = TScan::Esc;
      Text(b);
      return;
  }
}

bool TCaptureLineBuilder::Feed(std::string_view bytes) {
  for (char c : bytes) {
    if (!ok_) return false;
    Text(static_cast<uint8_t>(c));
  }
  return ok_;
}

bool TCaptureLineBuilder::Finish() {
  FlushPending();
  // Output that ends with a line end leaves only blanks here, and no extra empty line is added.
  EndLine(false);
  inCr_ = false;
  wrapped_ = false;
  return ok_;
}

TOutputRead ReadCapturedOutput(const std::string& path, TProgramOutput& out) {
  out.Clear();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return TOutputRead::FileError;
  TOutputRead result = ReadCapturedOutputFd(fd, out);
  ::close(fd);
  return result;
}

TOutputRead ReadCapturedOutputFd(int fd, TProgramOutput& out) {
  out.Clear();
  if (fd < 0) return TOutputRead::FileError;
  TCaptureLineBuilder builder(out);
  std::string buffer(65536, '\0');
  TOutputRead result = TOutputRead::Ok;
  off_t offset = 0;
  for (;;) {
    // Reading at an explicit offset starts at the beginning wherever the descriptor stands, and
    // leaves its position unchanged.
    ssize_t n = ::pread(fd, buffer.data(), buffer.size(), offset);
    if (n > 0) offset += n;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      result = TOutputRead::FileError;
      break;
    }
    if (n == 0) {
      if (!builder.Finish()) result = TOutputRead::LowMemory;
      break;
    }
    if (!builder.Feed(std::string_view(buffer.data(), static_cast<size_t>(n)))) {
      result = TOutputRead::LowMemory;
      break;
    }
  }
  if (result != TOutputRead::Ok) out.Clear();
  return result;
}

TOutputRead ReadScreenOutput(const TDosScreenImage& image, TProgramOutput& out) {
  out.Clear();
  // Blank rows are appended as well, so a line's index equals its screen row.
  for (int y = 0; y < image.rows; ++y) {
    std::string row = image.RowText(y);
    if (row.size() > kScreenLineWidth) row.resize(kScreenLineWidth);
    if (!out.Append(std::move(row))) {
      out.Clear();
      return TOutputRead::LowMemory;
    }
  }
  return TOutputRead::Ok;
}

}  // namespace quill

// Loading a text file into the line store: the byte rules of line ends, tabs, over-long lines
// and the end-of-file byte. Only a real line end drops a line's trailing blanks: a forced
// break keeps every byte, so that joining the pieces gives back the line of the file.
// A UTF-8 file is scanned in its CP437 form: the first pass decodes it, and the first byte
// that is no UTF-8, or a character that code page 437 lacks, starts the load again byte for
// byte.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string_view>

#include "common/file_options.h"
#include "platform/dos_files.h"
#include "platform/memory.h"
#include "storage/line_text.h"
#include "storage/store_host.h"
#include "storage/text_encoding.h"
#include "storage/text_file.h"
#include "storage/text_store.h"

namespace quill {

inline constexpr size_t kLoadBufferSize = 10000;
inline constexpr size_t kLoadPieceSize = 254;
inline constexpr int kPiecesPerProgress = 25;

// Scans the bytes of one file into the lines of a store.
class TTextFileLoader {
 public:
  enum class TDecode : uint8_t { Utf8, Bytes };
  TTextFileLoader(TTextStore& store, const TFileOptions& options, bool convertTabs, TDecode decode)
      : store_(store),
        decode_(decode),
        convertTabs_(convertTabs),
        useEof_(options.UseEofChar),
        tabSize_(static_cast<size_t>(EffectiveTabSize(options))) {
    line_.reserve(static_cast<size_t>(MaxLineLength));
  }

  // Reads the whole file; false when the load ended with an error (Status says which) or,
  // decoding UTF-8, at a byte it cannot decode (fellBack).
  bool Run(int fd);
  // The encoding found for the text after a successful Run.
  TTextEncoding Encoding();

  bool tabsConverted = false;
  bool stoppedEarly = false;
  bool fellBack = false;
  bool bom = false;

 private:
  enum class Step { Go, Stop, Fail };
  enum class TTrim : uint8_t { No, Yes };
  Step Scan(const uint8_t* data, size_t count, int fd);
  bool Emit(TTrim trim);
  bool ForcedBreak();
  void NoteLineEnd(uint8_t b, bool pairedWithPrevious);

  // The bytes to scan of one piece read: itself, or its CP437 form; null at a fault.
  const uint8_t* Decoded(const uint8_t* data, size_t& count, bool first);

  TTextStore& store_;
  TDecode decode_;
  TUtf8TextDecoder decoder_;
  TUtf8Validator validator_;
  std::string decoded_;
  bool convertTabs_;
  bool useEof_;
  size_t tabSize_;
  std::string line_;
  bool pendingEnd_ = false;
  uint8_t pendingByte_ = 0;
  int sawOneEnd_ = 0;  // line ends seen, counted up to the first two
};

bool TTextFileLoader::Emit(TTrim trim) {
  if (store_.Count() >= MaxLines) {
    store_.Error(0, tsTooManyLines);
    return false;
  }
  if (!store_.StoreLine(store_.Count(), trim == TTrim::Yes ? Trimmed(line_) : line_)) {
    if (store_.Status != tsReadError) store_.Status = tsNoMemory;
    return false;
  }
  line_.clear();
  if (MemoryShort() || !store_.Valid) {
    store_.Status = tsNoMemory;
    return false;
  }
  return true;
}

// True when the descriptor has at least one more byte to give.
static bool MoreBytes(int fd) {
  uint8_t byte;
  ssize_t n;
  do {
    n = ::read(fd, &byte, 1);
  } while (n < 0 && errno == EINTR);
  return n > 0;
}

// Bytes with a meaning of their own; 26 only counts when the end-of-file rule is on, but
// stopping a run there is harmless either way.
static inline bool IsSpecial(uint8_t b) {
  return b == 9 || b == 10 || b == 13 || b == 26;
}

// A forced break drops nothing: the blanks at the end of the piece begin the next line, as
// the store splits a long composed line. The piece then ends in a non-blank, so the file
// written again (with a line end there) reads back the same lines.
bool TTextFileLoader::ForcedBreak() {
  const size_t keep = line_.find_last_not_of(' ') + 1;
  if (keep == 0) return Emit(TTrim::No);  // a piece of blanks only stays whole
  std::string carry = line_.substr(keep);
  line_.resize(keep);
  if (!Emit(TTrim::No)) return false;
  line_ = std::move(carry);
  return true;
}

// The first line end decides how the text is written: LF alone keeps LF; CR LF, LF CR and a
// lone CR are written as CR LF.
void TTextFileLoader::NoteLineEnd(uint8_t b, bool pairedWithPrevious) {
  if (pairedWithPrevious) {
    if (sawOneEnd_ == 1 && b == 13) store_.LineEnds = TLineEnds::CrLf;  // LF CR
    return;
  }
  ++sawOneEnd_;
  if (sawOneEnd_ == 1) store_.LineEnds = b == 10 ? TLineEnds::Lf : TLineEnds::CrLf;
}

TTextFileLoader::Step TTextFileLoader::Scan(const uint8_t* data, size_t count, int fd) {
  const size_t maxLen = static_cast<size_t>(MaxLineLength);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t b = data[i];
    const bool isEnd = b == 13 || b == 10;
    if (pendingEnd_) {
      pendingEnd_ = false;
      if (isEnd && b != pendingByte_) {  // CR LF or LF CR: one line end
        NoteLineEnd(b, true);
        continue;
      }
    }
    const bool isStop = b == 26 && useEof_;
    if (line_.size() >= maxLen && !isEnd && !isStop) {
      if (!ForcedBreak()) return Step::Fail;
      store_.Status = tsWrapped;
    }
    if (isEnd) {
      NoteLineEnd(b, false);
      if (!Emit(TTrim::Yes)) return Step::Fail;
      pendingEnd_ = true;
      pendingByte_ = b;
    } else if (b == 9 && convertTabs_) {
      size_t blanks = tabSize_ - line_.size() % tabSize_;
      // The next line begins at a tab stop: blanks past the maximum length are not carried.
      blanks = std::min(blanks, maxLen - line_.size());
      line_.append(blanks, ' ');
      tabsConverted = true;
    } else if (isStop) {
      if (!Emit(TTrim::Yes)) return Step::Fail;
      stoppedEarly = i + 1 < count || MoreBytes(fd);
      return Step::Stop;
    } else {
      // A run of plain bytes goes in at once, as far as the line has room.
      size_t end = i + 1;
      const size_t limit = std::min(count, i + (maxLen - line_.size()));
      while (end < limit && !IsSpecial(data[end])) ++end;
      line_.append(reinterpret_cast<const char*>(data + i), end - i);
      i = end - 1;
    }
  }
  return Step::Go;
}

const uint8_t* TTextFileLoader::Decoded(const uint8_t* data, size_t& count, bool first) {
  if (decode_ == TDecode::Bytes) {
    validator_.Feed(data, count);
    return data;
  }
  if (first && count >= 3 && std::string_view(reinterpret_cast<const char*>(data), 3) == kUtf8Bom) {
    bom = true;
    data += 3;
    count -= 3;
  }
  decoded_.clear();
  if (decoder_.Feed(data, count, &decoded_) != TUtf8TextDecoder::TResult::Ok) {
    fellBack = true;
    return nullptr;
  }
  count = decoded_.size();
  return reinterpret_cast<const uint8_t*>(decoded_.data());
}

TTextEncoding TTextFileLoader::Encoding() {
  if (decode_ == TDecode::Utf8)
    return decoder_.SawNonAscii() || bom ? TTextEncoding::Utf8 : TTextEncoding::Cp437;
  return validator_.ValidWithNonAscii() ? TTextEncoding::Utf8Bytes : TTextEncoding::Cp437;
}

bool TTextFileLoader::Run(int fd) {
  std::string buffer(kLoadBufferSize, '\0');
  auto* data = reinterpret_cast<uint8_t*>(buffer.data());
  size_t pieces = 0;
  size_t sinceProgress = 0;
  bool first = true;
  for (;;) {
    ssize_t n = ::read(fd, data, kLoadBufferSize);
    if (n < 0) {
      if (errno == EINTR) continue;
      store_.Status = tsReadError;
      return false;
    }
    if (n == 0) break;
    size_t count = static_cast<size_t>(n);
    const uint8_t* bytes = Decoded(data, count, first);
    first = false;
    if (!bytes) return false;
    Step step = Scan(bytes, count, fd);
    if (step == Step::Fail) return false;
    if (step == Step::Stop) return true;
    sinceProgress += static_cast<size_t>(n);
    while (sinceProgress >= kLoadPieceSize) {
      sinceProgress -= kLoadPieceSize;
      if (++pieces % kPiecesPerProgress == 0) StoreHost().LoadProgress();
    }
  }
  if (decode_ == TDecode::Utf8 && decoder_.Finish() != TUtf8TextDecoder::TResult::Ok) {
    fellBack = true;
    return false;
  }
  return Emit(TTrim::Yes);
}

namespace {

// ENOENT with an existing directory is a new file; any other failure is a read error.
uint16_t OpenFailureStatus(const std::string& name, int err) {
  if (err != ENOENT) return tsReadError;
  std::string dir = SplitPath(name).dir;
  return dir.empty() || IsDirectory(dir) ? tsNewFile : tsReadError;
}

}  // namespace

void TTextStore::LoadFromFile(const std::string& name) {
  if (name.empty()) return;
  FileName = name;
  TStoreHost& host = StoreHost();
  host.LoadBegin(kMsgLoading,
                 "\x99"
                 "ffne " +
                     FileName + "  ");
  host.LoadProgress();
  Status = tsOk;
  Valid = true;
  LineEnds = TLineEnds::Unknown;
  Encoding = TTextEncoding::Cp437;
  Utf8Bom = false;
  const TFileOptions& options = FileOptions();
  // In a make file a tab is syntax: it stays a tab whatever the option says.
  const bool convertTabs = options.ConvertTabs && !IsMakeFileName(FileName);
  TTextFileLoader decoding(*this, options, convertTabs, TTextFileLoader::TDecode::Utf8);
  std::optional<TTextFileLoader> bytewise;
  TTextFileLoader* loader = &decoding;
  // Non-blocking open: a FIFO given as the name must not hang the program.
  int fd = ::open(FileName.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    Status = OpenFailureStatus(FileName, errno);
  } else {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      Status = tsReadError;
    } else if (!ConvReserve(kLoadBufferSize)) {
      Status = tsNoMemory;
    } else {
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
      FreeLines();
      if (!decoding.Run(fd) && decoding.fellBack) {
        // No UTF-8 after all, or a character code page 437 lacks: the bytes as they are.
        FreeLines();
        Status = tsOk;
        Valid = true;
        LineEnds = TLineEnds::Unknown;
        if (::lseek(fd, 0, SEEK_SET) == 0) {
          loader = &bytewise.emplace(*this, options, convertTabs, TTextFileLoader::TDecode::Bytes);
          loader->Run(fd);
        } else {
          Status = tsReadError;
        }
      }
      if (Status == tsOk || Status == tsWrapped) {
        Encoding = loader->Encoding();
        Utf8Bom = Encoding == TTextEncoding::Utf8 && loader->bom;
      }
      ConvRelease(kLoadBufferSize);
    }
    ::close(fd);
  }
  if (Status == tsOk || Status == tsWrapped) {
    if (loader->tabsConverted) Modified = true;
    if (Status == tsWrapped) {
      host.Message(kWrappedText, mfInformation | mfOKButton);
      Modified = true;
    }
    if (loader->tabsConverted && options.ReportTabConversion) {
      host.Message(kTabsConvertedText, mfInformation | mfOKButton);
    }
    if (Encoding == TTextEncoding::Utf8Bytes)
      host.Message(kUtf8UnconvertedText, mfInformation | mfOKButton);
    if (loader->stoppedEarly) {
      host.Message(kStoppedAtEofText, mfInformation | mfOKButton);
      Modified = true;
    }
  }
  if (Count() == 0) StoreLine(0, {});
  host.LoadEnd();
  CountAsLoaded();
}

}  // namespace quill

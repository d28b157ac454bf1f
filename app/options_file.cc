/*
 * Converts the options to and from a fixed-layout binary record and reads or writes that record as
 * a file. EncodeOptionsRecord fills a full-size 2.3 image through TRecordWriter, and
 * WriteOptionsFileImage puts it on disk. On the way back ReadOptionsFileImage returns the raw
 * bytes, and TakeOptionsRecord checks length and header before TRecordReader touches a field. The
 * numbers kept as text are tested one by one and a bad one ends the taking, while most binary
 * fields out of range simply leave the option as it was. Writer and reader share the offsets in
 * options_layout, so a change to a field has to be made on both sides.
 */
#include "app/options_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/config_dirs.h"
#include "platform/file_replace.h"

namespace quill {

namespace ol = options_layout;

namespace {

// The header holds zero bytes after the 0x1A, the DOS end-of-file mark, so its length must be
// given explicitly: taken as a C string it would end after 24 characters.
constexpr char kHeader23[] = "QUILL 2.3 OPTIONENDATEI\x1A\0\0\0";
constexpr char kHeader20[] = "QUILL 2.0 OPTIONENDATEI\x1A\0\0\0";

// Byte writer and reader over the fixed record.
class TRecordWriter {
 public:
  // Keeps a reference, so the vector must outlive the writer. It must also have its full size
  // already: the methods write at given offsets and never grow it.
  explicit TRecordWriter(std::vector<uint8_t>& bytes) : bytes_(bytes) {}
  void Byte(size_t at, uint8_t v) { bytes_[at] = v; }
  void Bool(size_t at, bool v) { bytes_[at] = v ? 1 : 0; }
  // Stored low byte first whatever the host's byte order: 0x1234 becomes 34 12.
  void Word(size_t at, uint16_t v) {
    bytes_[at] = static_cast<uint8_t>(v);
    bytes_[at + 1] = static_cast<uint8_t>(v >> 8);
  }
  void Long(size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes_[at + i] = static_cast<uint8_t>(v >> (8 * i));
  }
  // string[capacity]; a string too long for its field is left out, never cut.
  void String(size_t at, size_t capacity, std::string_view s) {
    // Such a string leaves a length byte of 0, which TRecordReader::String reads back as empty.
    if (s.size() > capacity) s = {};
    bytes_[at] = static_cast<uint8_t>(s.size());
    // The emptied view has a null data pointer, which must not go to memcpy even with a size of 0.
    // Bytes behind the text keep what the buffer held, zeros in a new record.
    if (!s.empty()) std::memcpy(bytes_.data() + at + 1, s.data(), s.size());
  }
  // A number with more digits than the field holds is left out like any long string, so 1000 in a
  // field of 3 is stored as empty.
  void Number(size_t at, size_t capacity, unsigned v) { String(at, capacity, std::to_string(v)); }

 private:
  std::vector<uint8_t>& bytes_;
};

class TRecordReader {
 public:
  // The span does not own the bytes, so they must outlive the reader. The methods rely on
  // TakeOptionsRecord having checked the image's length first.
  explicit TRecordReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  uint8_t Byte(size_t at) const { return bytes_[at]; }
  bool Bool(size_t at) const { return bytes_[at] != 0; }
  uint16_t Word(size_t at) const {
    return static_cast<uint16_t>(bytes_[at] | (bytes_[at + 1] << 8));
  }
  uint32_t Long(size_t at) const {
    uint32_t v = 0;
    // Goes from the highest byte down, so 78 56 34 12 gives 0x12345678, matching
    // TRecordWriter::Long.
    for (int i = 3; i >= 0; --i) v = (v << 8) | bytes_[at + i];
    return v;
  }
  // A length byte beyond the field's capacity marks a damaged field: it reads as empty.
  std::string String(size_t at, size_t capacity) const {
    size_t len = bytes_[at];
    if (len > capacity) return {};
    return std::string(reinterpret_cast<const char*>(bytes_.data() + at + 1), len);
  }
  // A decimal number of 1 to capacity digits within [lo, hi], or nothing.
  std::optional<uint16_t> Number(size_t at, size_t capacity, unsigned lo, unsigned hi) const {
    std::string text = String(at, capacity);
    // Covers a damaged length byte too, since String returns an empty text for it.
    if (text.empty()) return std::nullopt;
    unsigned v = 0;
    for (char c : text) {
      if (c < '0' || c > '9') return std::nullopt;
      // The fields read this way hold 2 or 3 characters, so v stays at 999 or below; leading zeros
      // are accepted, "007" giving 7.
      v = v * 10 + static_cast<unsigned>(c - '0');
    }
    if (v < lo || v > hi) return std::nullopt;
    return static_cast<uint16_t>(v);
  }

 private:
  std::span<const uint8_t> bytes_;
};

// A value outside [lo, hi] leaves target untouched, so the setting held before the read survives a
// bad byte. Both limits are included.
template <typename T>
void TakeInRange(T& target, T value, T lo, T hi) {
  if (value >= lo && value <= hi) target = value;
}

// Takes the packed words only. The flags unpacked from them are not updated here; that is left to
// UnpackWords.
void TakeWords(const TRecordReader& r, TOptions& o, bool fontsAllowed) {
  o.EnvironmentWord = r.Word(ol::EnvironmentWord) & kEnvironmentWordMask;
  // Without permission for fonts the bit is cleared whatever the file says.
  if (!fontsAllowed) o.EnvironmentWord &= static_cast<uint16_t>(~eoSaveFonts);
  o.EditorWord = r.Word(ol::EditorWord) & kEditorWordMask;
}

// Runs the tests in their order; each value is taken as soon as it has passed.
TOptionsCheck TakeNumbers(const TRecordReader& r, TOptions& o) {
  if (auto v = r.Number(ol::TabSize, 2, kMinTabSize, kMaxTabSize))
    o.TabSize = *v;
  else
    return TOptionsCheck::TabSize;
  // If this test fails, the new tab size is already in o, while the start column and the printer
  // numbers are still the old ones.
  if (auto v = r.Number(ol::EndColumn, 3, kMinEndColumn, kMaxLineLength))
    o.EndColumn = *v;
  else
    return TOptionsCheck::EndColumn;
  if (auto v = r.Number(ol::StartColumn, 3, kMinStartColumn, kMaxStartColumn))
    o.StartColumn = *v;
  else
    return TOptionsCheck::StartColumn;
  if (auto v = r.Number(ol::PrinterPort, 3, 0, kPrinterPortCount - 1))
    o.Printer.Port = static_cast<uint8_t>(*v);
  else
    return TOptionsCheck::PrinterPort;
  if (auto v = r.Number(ol::PrintInterval, 3, 0, 999))
    o.Printer.Interval = *v;
  else
    return TOptionsCheck::PrintInterval;
  return TOptionsCheck::Ok;
}

// Runs only after TakeNumbers has returned Ok. Nothing in here can fail: a string with a bad
// length reads as empty, and a number outside its range is skipped.
void TakeRest(const TRecordReader& r, TOptions& o, TOptionsVersion version, bool fontsAllowed) {
  o.DefaultExt = r.String(ol::DefaultExt, 3);
  if (o.DefaultExt.empty()) o.DefaultExt.assign(1, '*');
  TakeInRange(o.AutoSaveMinutes, r.Byte(ol::AutoSaveMinutes), kMinAutoSaveMinutes,
              kMaxAutoSaveMinutes);
  TPrinterSettings& p = o.Printer;
  p.LineNumbers = r.Bool(ol::PrintLineNumbers);
  p.OutputFile = r.String(ol::PrintOutputFile, 79);
  p.OwnCharset = fontsAllowed && r.Bool(ol::OwnPrinterCharset);
  p.FormFeedAtEnd = r.Bool(ol::FormFeedAtEnd);
  // The type is spelled out because the literal limits are int and T could not be deduced from
  // mixed arguments. The lower limit of 1 keeps a page of zero lines out.
  TakeInRange<uint16_t>(p.LinesPerPage, r.Word(ol::LinesPerPage), 1, 0xFFFF);
  TakeInRange<uint16_t>(p.ColumnsPerPage, r.Word(ol::ColumnsPerPage), 1, 0xFFFF);
  p.HeaderFooterItems = r.Long(ol::HeaderFooterItems);
  p.FileNameWithPath = r.Bool(ol::PrintWithPath);
  TakeInRange<uint16_t>(p.Emulation, r.Word(ol::Emulation), 0, 1);

  o.Input.DoubleClickDelay = r.Word(ol::DoubleClickDelay);
  // EncodeOptionsRecord writes rate and delay as words; with the low byte first, reading one byte
  // at the same offset gives the same value up to 255.
  o.Input.RepeatRate = r.Byte(ol::RepeatRate);
  o.Input.RepeatDelay = r.Byte(ol::RepeatDelay);
  o.Input.SwapButtons = r.Bool(ol::SwapButtons);

  // The two tables match program file and parameter line by index, so entry i of both belongs to
  // Programs[i].
  const size_t programAt[3] = {ol::ProgramFile1, ol::ProgramFile2, ol::ProgramFile3};
  const size_t paramAt[3] = {ol::ParameterLine1, ol::ParameterLine2, ol::ParameterLine3};
  for (int i = 0; i < 3; ++i) {
    o.Programs[i].ProgramFile = r.String(programAt[i], 79);
    o.Programs[i].ParameterLine = r.String(paramAt[i], 127);
  }
  o.MainFile = r.String(ol::MainFile, 79);
  o.Child.IgnoreMainExt = r.Bool(ol::IgnoreMainExt);
  o.Child.FirstBeforeSecond = r.Bool(ol::FirstBeforeSecond);
  o.Child.ErrorsInWindow = r.Bool(ol::ErrorsInWindow);
  o.Child.UseXms = r.Bool(ol::UseXms);
  o.Child.RedirectOutput = r.Bool(ol::RedirectOutput);

  TEvaluationSettings& e = o.Eval;
  TakeInRange<uint16_t>(e.Mode, r.Word(ol::EvalMode), 0, 2);
  e.NoErrorText = r.String(ol::NoErrorText, 80);
  e.NoErrorExitCodes = r.String(ol::NoErrorExitCodes, 80);
  // Keeps the six lowest bits: 0xFF becomes 0x3F.
  e.Items = r.Word(ol::EvalItems) & 0x3F;
  e.FileNamePath = r.String(ol::FileNamePath, 80);
  e.LineNumberPath = r.String(ol::LineNumberPath, 80);
  TakeInRange<uint16_t>(e.ColumnSource, r.Word(ol::ColumnSource), 0, 1);
  e.ColumnPath = r.String(ol::ColumnPath, 80);
  TakeInRange<uint16_t>(e.NumberSource, r.Word(ol::NumberSource), 0, 1);
  e.NumberPath = r.String(ol::NumberPath, 80);
  e.StartPointPath = r.String(ol::StartPointPath, 80);
  e.MessagePath = r.String(ol::MessagePath, 80);
  e.FurtherErrorId = r.String(ol::FurtherErrorId, 80);
  o.MapFile = r.String(ol::MapFile, 79);

  // A 2.0 image may be shorter than kOptionsFileSize, so the saver fields are read from 2.3 images
  // alone, for which OptionsImageComplete demands the full size. With a 2.0 image the saver
  // settings stay as they are.
  if (version == TOptionsVersion::V23) {
    TakeInRange(o.Saver.Minutes, r.Byte(ol::SaverMinutes), kMinSaverMinutes, kMaxSaverMinutes);
    TakeInRange<uint8_t>(o.Saver.Type, r.Byte(ol::SaverType), 0, kSaverTypeCount - 1);
    // Stricter than Bool: a byte of 1 means on, and 2 means off.
    o.Saver.On = r.Byte(ol::SaverOn) == 1;
  }
}

}  // namespace

// The view carries the size explicitly, zero bytes included; an unknown version gives an empty
// view, whose data must not be compared over kOptionsHeaderSize.
std::string_view OptionsHeader(TOptionsVersion version) {
  switch (version) {
    case TOptionsVersion::V23: return {kHeader23, kOptionsHeaderSize};
    case TOptionsVersion::V20: return {kHeader20, kOptionsHeaderSize};
    default: return {};
  }
}

TOptionsVersion OptionsHeaderVersion(std::span<const uint8_t> bytes) {
  // Must come first, as memcmp reads kOptionsHeaderSize bytes.
  if (bytes.size() < kOptionsHeaderSize) return TOptionsVersion::Unknown;
  for (TOptionsVersion v : {TOptionsVersion::V23, TOptionsVersion::V20}) {
    if (std::memcmp(bytes.data(), OptionsHeader(v).data(), kOptionsHeaderSize) == 0) return v;
  }
  return TOptionsVersion::Unknown;
}

bool OptionsImageComplete(std::span<const uint8_t> bytes) {
  if (bytes.size() < kOptionsFileSize20) return false;
  if (bytes.size() >= kOptionsFileSize) return true;
  return OptionsHeaderVersion(bytes) == TOptionsVersion::V20;
}

// Always produces a 2.3 image of full size, whichever version the options were read from. Each
// write goes to its own offset, and bytes that no field covers stay 0. The two words are taken
// from o as they stand, so flags have to be packed into them beforehand.
std::vector<uint8_t> EncodeOptionsRecord(const TOptions& o, std::string_view palette) {
  std::vector<uint8_t> bytes(kOptionsFileSize, 0);
  TRecordWriter w(bytes);
  std::memcpy(bytes.data(), kHeader23, kOptionsHeaderSize);
  w.Word(ol::EnvironmentWord, o.EnvironmentWord & kEnvironmentWordMask);
  w.Word(ol::EditorWord, o.EditorWord & kEditorWordMask);
  w.Number(ol::TabSize, 2, o.TabSize);
  w.Number(ol::EndColumn, 3, o.EndColumn);
  w.Number(ol::StartColumn, 3, o.StartColumn);
  w.String(ol::DefaultExt, 3, o.DefaultExt);
  w.Number(ol::PrinterPort, 3, o.Printer.Port);
  // Capped because 1000 would not fit the three digits: the field would be stored empty, and
  // TakeNumbers would then stop at PrintInterval when reading it.
  w.Number(ol::PrintInterval, 3, o.Printer.Interval > 999 ? 999u : o.Printer.Interval);
  w.Byte(ol::AutoSaveMinutes, o.AutoSaveMinutes);
  w.Bool(ol::PrintLineNumbers, o.Printer.LineNumbers);
  w.String(ol::PrintOutputFile, 79, o.Printer.OutputFile);
  w.String(ol::ProgramFile1, 79, o.Programs[0].ProgramFile);
  w.Word(ol::DoubleClickDelay, o.Input.DoubleClickDelay);
  w.Word(ol::RepeatRate, o.Input.RepeatRate);
  w.Word(ol::RepeatDelay, o.Input.RepeatDelay);
  w.Bool(ol::SwapButtons, o.Input.SwapButtons);
  // 255 is the longest text a single length byte can describe; a longer palette is stored as
  // empty.
  w.String(ol::Palette, 255, palette);
  w.String(ol::ProgramFile2, 79, o.Programs[1].ProgramFile);
  w.String(ol::ProgramFile3, 79, o.Programs[2].ProgramFile);
  w.String(ol::ParameterLine1, 127, o.Programs[0].ParameterLine);
  w.String(ol::ParameterLine2, 127, o.Programs[1].ParameterLine);
  w.String(ol::ParameterLine3, 127, o.Programs[2].ParameterLine);
  w.String(ol::MainFile, 79, o.MainFile);
  w.Bool(ol::IgnoreMainExt, o.Child.IgnoreMainExt);
  w.Bool(ol::FirstBeforeSecond, o.Child.FirstBeforeSecond);
  w.Bool(ol::ErrorsInWindow, o.Child.ErrorsInWindow);
  w.Bool(ol::UseXms, o.Child.UseXms);
  w.Bool(ol::RedirectOutput, o.Child.RedirectOutput);
  const TEvaluationSettings& e = o.Eval;
  w.Word(ol::EvalMode, e.Mode);
  w.String(ol::NoErrorText, 80, e.NoErrorText);
  w.String(ol::NoErrorExitCodes, 80, e.NoErrorExitCodes);
  w.Word(ol::EvalItems, e.Items);
  w.String(ol::FileNamePath, 80, e.FileNamePath);
  w.String(ol::LineNumberPath, 80, e.LineNumberPath);
  w.Word(ol::ColumnSource, e.ColumnSource);
  w.String(ol::ColumnPath, 80, e.ColumnPath);
  w.Word(ol::NumberSource, e.NumberSource);
  w.String(ol::NumberPath, 80, e.NumberPath);
  w.String(ol::StartPointPath, 80, e.StartPointPath);
  w.String(ol::MessagePath, 80, e.MessagePath);
  w.String(ol::FurtherErrorId, 80, e.FurtherErrorId);
  w.String(ol::MapFile, 79, o.MapFile);
  w.Bool(ol::OwnPrinterCharset, o.Printer.OwnCharset);
  w.Bool(ol::FormFeedAtEnd, o.Printer.FormFeedAtEnd);
  w.Word(ol::LinesPerPage, o.Printer.LinesPerPage);
  w.Word(ol::ColumnsPerPage, o.Printer.ColumnsPerPage);
  w.Long(ol::HeaderFooterItems, o.Printer.HeaderFooterItems);
  w.Bool(ol::PrintWithPath, o.Printer.FileNameWithPath);
  w.Word(ol::Emulation, o.Printer.Emulation);
  w.Byte(ol::SaverMinutes, o.Saver.Minutes);
  w.Byte(ol::SaverType, o.Saver.Type);
  w.Bool(ol::SaverOn, o.Saver.On);
  return bytes;
}

// With OnLoad the words are taken before the numbers are tested, so they change even when a number
// is bad; with AtStart they are taken only once all numbers have passed. A failed number test
// leaves the numbers before it taken and skips the rest. The palette is handed back in the result
// and not applied here.
TTakenOptions TakeOptionsRecord(std::span<const uint8_t> bytes, TOptions& options, TOptionsTake how,
                                bool fontsAllowed) {
  TTakenOptions result;
  if (!OptionsImageComplete(bytes)) return result;
  result.Version = OptionsHeaderVersion(bytes);
  if (result.Version == TOptionsVersion::Unknown) return result;
  TRecordReader r(bytes);
  if (how == TOptionsTake::OnLoad) TakeWords(r, options, fontsAllowed);
  result.Check = TakeNumbers(r, options);
  if (result.Check != TOptionsCheck::Ok) return result;
  if (how == TOptionsTake::AtStart) TakeWords(r, options, fontsAllowed);
  TakeRest(r, options, result.Version, fontsAllowed);
  result.Palette = r.String(ol::Palette, 255);
  return result;
}

// Returns true for any regular file that can be read, even an empty or short one; whether the
// bytes suffice is left to OptionsImageComplete. On failure bytes is empty.
bool ReadOptionsFileImage(const std::string& path, std::vector<uint8_t>& bytes) {
  bytes.clear();
  // Non-blocking so that a FIFO or device under the name cannot stall the program.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st;
  // Tests the opened descriptor, not the path, so the file checked is the one that is read even if
  // the name is replaced meanwhile.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  // At most kOptionsFileSize bytes are read, so a longer file is accepted by its beginning and a
  // huge one costs no extra memory.
  bytes.resize(kOptionsFileSize);
  size_t got = 0;
  bool ok = true;
  while (got < bytes.size()) {
    ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    // A signal may interrupt the read before any byte arrives; that is no error, so the same read
    // is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ok = false;
      break;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  // Cuts the buffer to what was really read, so padding zeros do not pass for file content.
  bytes.resize(ok ? got : 0);
  return ok;
}

bool WriteOptionsFileImage(const std::string& path, std::span<const uint8_t> bytes) {
  if (path.empty()) return false;
  // The user's configuration directory is made on its first write.
  if (!PrepareConfigFileWrite(path)) return false;
  struct stat st;
  // A directory or a file without write permission is refused before the replacement. If stat
  // fails, as it does for a file not yet there, the write goes ahead.
  if (::stat(path.c_str(), &st) == 0 && (S_ISDIR(st.st_mode) || ::access(path.c_str(), W_OK) != 0))
    return false;
  return ReplaceFileContents(path, bytes);
}

}  // namespace quill

#pragma once
// The options file: a record of fixed layout (1944 bytes, 1941 in version 2.0 files),
// little-endian numbers, length-prefixed strings. Encoding and decoding work on byte buffers
// so that they can be tested and fuzzed without files; the file functions sit on top.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/options.h"

namespace quill {

inline constexpr size_t kOptionsFileSize = 1944;
inline constexpr size_t kOptionsFileSize20 = 1941;  // without the screen-saver bytes
inline constexpr size_t kOptionsHeaderSize = 27;

// Field offsets of the record.
namespace options_layout {
inline constexpr size_t Header = 0, EnvironmentWord = 27, EditorWord = 29, TabSize = 31,
                        EndColumn = 34, StartColumn = 38, DefaultExt = 42, PrinterPort = 46,
                        PrintInterval = 50, AutoSaveMinutes = 54, PrintLineNumbers = 55,
                        PrintOutputFile = 56, ProgramFile1 = 136, DoubleClickDelay = 216,
                        RepeatRate = 218, RepeatDelay = 220, SwapButtons = 222, Palette = 223,
                        ProgramFile2 = 479, ProgramFile3 = 559, ParameterLine1 = 639,
                        ParameterLine2 = 767, ParameterLine3 = 895, MainFile = 1023,
                        IgnoreMainExt = 1103, FirstBeforeSecond = 1104, ErrorsInWindow = 1105,
                        UseXms = 1106, RedirectOutput = 1107, EvalMode = 1108, NoErrorText = 1110,
                        NoErrorExitCodes = 1191, EvalItems = 1272, FileNamePath = 1274,
                        LineNumberPath = 1355, ColumnSource = 1436, ColumnPath = 1438,
                        NumberSource = 1519, NumberPath = 1521, StartPointPath = 1602,
                        MessagePath = 1683, FurtherErrorId = 1764, MapFile = 1845,
                        OwnPrinterCharset = 1925, FormFeedAtEnd = 1926, LinesPerPage = 1927,
                        ColumnsPerPage = 1931, HeaderFooterItems = 1933, PrintWithPath = 1938,
                        Emulation = 1939, SaverMinutes = 1941, SaverType = 1942, SaverOn = 1943;
}  // namespace options_layout

enum class TOptionsVersion { Unknown, V20, V23 };

// The 27-byte header of a version ("QUILL 2.3 OPTIONENDATEI", 1Ah, three 0 bytes).
std::string_view OptionsHeader(TOptionsVersion version);
// The version whose header equals the first 27 bytes, over all 27 bytes.
TOptionsVersion OptionsHeaderVersion(std::span<const uint8_t> bytes);

// Whether a file image passes the read step: at least 1941 bytes, and the 3 screen-saver
// bytes as well unless the header is the version 2.0 header.
bool OptionsImageComplete(std::span<const uint8_t> bytes);

// The record of the options and the palette, always version 2.3 and 1944 bytes. The words
// are stored as they are (the caller packs them first). Undefined bytes are 0. A string that
// does not fit its field is stored empty rather than cut.
std::vector<uint8_t> EncodeOptionsRecord(const TOptions& options, std::string_view palette);

// Which test of the record failed first.
enum class TOptionsCheck {
  Ok,
  Header,
  TabSize,
  EndColumn,
  StartColumn,
  PrinterPort,
  PrintInterval
};

// How to take a record into the settings.
enum class TOptionsTake {
  AtStart,  // the numbers as they pass their tests; the words and the rest only if all pass
  OnLoad,   // the words at once, then the numbers as they pass; the rest only if all pass
};

struct TTakenOptions {
  TOptionsCheck Check = TOptionsCheck::Header;
  TOptionsVersion Version = TOptionsVersion::Unknown;
  std::string Palette;  // the stored palette (valid when Check is Ok)
};

// Takes a complete image (OptionsImageComplete) into options. fontsAllowed false clears
// environment bit 6 and the own printer character set. Fields outside their range are left
// at their current values rather than taken; the words are not unpacked here.
TTakenOptions TakeOptionsRecord(std::span<const uint8_t> bytes, TOptions& options, TOptionsTake how,
                                bool fontsAllowed);

// Reads up to 1944 bytes of a file. False when it cannot be opened or read.
bool ReadOptionsFileImage(const std::string& path, std::vector<uint8_t>& bytes);

// Writes bytes to path through a temporary file beside it, so that a failed write (full
// disk) leaves the old file as it was. A read-only target is not replaced.
bool WriteOptionsFileImage(const std::string& path, std::span<const uint8_t> bytes);

}  // namespace quill

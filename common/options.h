#pragma once
// The program's settings: the two option words with their unpacked flags and every other
// setting with its built-in value. One global record, Options(), holds the current values;
// the options file (options_file.h) stores it.
#include <array>
#include <cstdint>
#include <string>

#include "common/file_options.h"  // kMinTabSize, kMaxTabSize

namespace quill {

// Environment option word (dialog "Umgebungsoptionen"). Bits 14 and 15 are unused and 0.
enum TEnvironmentBit : uint16_t {
  eoLargeScreen = 1u << 0,         // 80x43/50 lines
  eoBackup = 1u << 1,              // backup copy when saving
  eoEofChar = 1u << 2,             // write 1Ah at the end of a saved file
  eoSaveOptions = 1u << 3,         // write the options file at the end and before runs
  eoSaveDesktop = 1u << 4,         // ... the desktop file
  eoSaveMacros = 1u << 5,          // ... the macro file
  eoSaveFonts = 1u << 6,           // ... the font file
  eoSaveFilesBeforeRun = 1u << 7,  // save modified texts before child programs
  eoAutoSave = 1u << 8,            // save modified texts every N minutes
  eoAskAutoSave = 1u << 9,         // ask before the automatic save
  eoConvertTabs = 1u << 10,        // tabs to blanks when loading
  eoManyWindows = 1u << 11,        // swap file first when there is no EMS/XMS
  eoReportTabs = 1u << 12,         // report the tab conversion
  eoUnixLineEnds = 1u << 13,       // write LF only
};
inline constexpr uint16_t kEnvironmentWordMask = 0x3FFF;
inline constexpr uint16_t kBuiltInEnvironmentWord = 0x1482;

// Editor option word (dialog "Optionen für Editorfenster"). Bits 10 to 15 are unused.
enum TEditorBit : uint16_t {
  edInsertMode = 1u << 0,
  edAutoIndent = 1u << 1,
  edAutoTabs = 1u << 2,
  edAutoOutdent = 1u << 3,
  edCursorInText = 1u << 4,
  edBlockCursor = 1u << 5,
  edPageEndColour = 1u << 6,
  edLineEndColour = 1u << 7,
  edMarkEof = 1u << 8,
  edWordWrap = 1u << 9,
};
inline constexpr uint16_t kEditorWordMask = 0x03FF;
inline constexpr uint16_t kBuiltInEditorWord = 0x000F;

// Each bit of the environment word as a flag of its own.
struct TEnvironmentFlags {
  bool LargeScreen = false;
  bool Backup = true;
  bool EofChar = false;
  bool SaveOptions = false;
  bool SaveDesktop = false;
  bool SaveMacros = false;
  bool SaveFonts = false;
  bool SaveFilesBeforeRun = true;
  bool AutoSave = false;
  bool AskAutoSave = false;
  bool ConvertTabs = true;
  bool ManyWindows = false;
  bool ReportTabs = true;
  bool UnixLineEnds = false;
  bool operator==(const TEnvironmentFlags&) const = default;
};

// Each bit of the editor word as a flag of its own.
struct TEditorFlags {
  bool InsertMode = true;
  bool AutoIndent = true;
  bool AutoTabs = true;
  bool AutoOutdent = true;
  bool CursorInText = false;
  bool BlockCursor = false;
  bool PageEndColour = false;
  bool LineEndColour = false;
  bool MarkEof = false;
  bool WordWrap = false;
  bool operator==(const TEditorFlags&) const = default;
};

uint16_t PackEnvironmentFlags(const TEnvironmentFlags& flags);
TEnvironmentFlags UnpackEnvironmentWord(uint16_t word);
uint16_t PackEditorFlags(const TEditorFlags& flags);
TEditorFlags UnpackEditorWord(uint16_t word);

struct TPrinterSettings {
  uint8_t Port = 0;       // 0..7: LPT1 LPT2 LPT3 COM1 COM2 COM3 COM4, 7 = output file
  uint16_t Interval = 4;  // ticks between two printed lines
  bool LineNumbers = false;
  std::string OutputFile;
  bool OwnCharset = false;
  bool FormFeedAtEnd = false;
  uint16_t LinesPerPage = 60;
  uint16_t ColumnsPerPage = 80;
  uint32_t HeaderFooterItems = 0;
  bool FileNameWithPath = false;
  uint16_t Emulation = 0;  // 0 = 9-pin, 1 = LaserJet
  bool operator==(const TPrinterSettings&) const = default;
};
inline constexpr uint8_t kPrinterPortCount = 8;
inline constexpr uint8_t kPrinterPortFile = 7;

struct TMouseKeyboardSettings {
  uint16_t DoubleClickDelay = 8;  // ticks
  uint8_t RepeatRate = 0;         // typematic rate code; kept, a terminal cannot apply it
  uint8_t RepeatDelay = 0;        // typematic delay code; kept likewise
  bool SwapButtons = false;
  bool operator==(const TMouseKeyboardSettings&) const = default;
};

struct TChildProgram {
  std::string ProgramFile;    // empty = not set
  std::string ParameterLine;  // template with "@", "$PROMPT", "$MACROPROMPT"
  bool operator==(const TChildProgram&) const = default;
};

struct TChildSwitches {
  bool IgnoreMainExt = false;
  bool FirstBeforeSecond = false;
  bool ErrorsInWindow = false;
  bool UseXms = true;
  bool RedirectOutput = false;
  bool operator==(const TChildSwitches&) const = default;
};

// Settings of the evaluation of the first child program's output.
struct TEvaluationSettings {
  uint16_t Mode = 2;  // 0 exit code, 1 text output, 2 no evaluation
  std::string NoErrorText;
  std::string NoErrorExitCodes;
  uint16_t Items = 0;
  std::string FileNamePath;
  std::string LineNumberPath;
  uint16_t ColumnSource = 0;
  std::string ColumnPath;
  uint16_t NumberSource = 0;
  std::string NumberPath;
  std::string StartPointPath;
  std::string MessagePath;
  std::string FurtherErrorId;
  bool operator==(const TEvaluationSettings&) const = default;
};

struct TScreenSaverSettings {
  uint8_t Minutes = 2;  // 1..99
  uint8_t Type = 0;     // 0 moving message, 1 dimmer, 2 black screen
  bool On = false;
  bool operator==(const TScreenSaverSettings&) const = default;
};

// Limits of the settings as the dialogs and the options file enforce them.
inline constexpr uint16_t kMaxLineLength = 254;
inline constexpr uint16_t kMinStartColumn = 1, kMaxStartColumn = 254;
inline constexpr uint16_t kMinEndColumn = 2, kMaxEndColumn = 254;
inline constexpr uint8_t kMinAutoSaveMinutes = 1, kMaxAutoSaveMinutes = 99;
inline constexpr uint8_t kMinSaverMinutes = 1, kMaxSaverMinutes = 99, kSaverTypeCount = 3;
inline constexpr size_t kMaxDefaultExtLength = 3;

// All settings of the program. The words and the flags describe the same bits: after every
// change of the words UnpackWords runs, before the words are stored or shown PackWords.
struct TOptions {
  uint16_t EnvironmentWord = kBuiltInEnvironmentWord;
  uint16_t EditorWord = kBuiltInEditorWord;
  TEnvironmentFlags Env;
  TEditorFlags Editor;

  uint16_t TabSize = 8;
  uint16_t StartColumn = 1;
  uint16_t EndColumn = 75;
  std::string DefaultExt = "*";  // "*" = none
  uint8_t AutoSaveMinutes = 5;

  TPrinterSettings Printer;
  TMouseKeyboardSettings Input;
  std::array<TChildProgram, 3> Programs;
  std::string MainFile;  // replaces "@"; empty = the active window's file
  TChildSwitches Child;
  TEvaluationSettings Eval;
  std::string MapFile;
  TScreenSaverSettings Saver;

  void PackWords();
  void UnpackWords();
  bool operator==(const TOptions&) const = default;
};

// The record with every built-in value (words packed, flags unpacked).
TOptions BuiltInOptions();

// The program's current settings.
TOptions& Options();

// The default extension as the file dialogs use it: "" when none is set ("*").
std::string DefaultExtensionOrEmpty(const TOptions& options);

// The settings of text-file loading and saving that the options carry.
TFileOptions FileOptionsOf(const TOptions& options);
}  // namespace quill

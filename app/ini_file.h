#pragma once
// The INI file "QUILLORA.INI" (the user's configuration directory, beside the executable or in
// the installed data directory, IniFilePath): up to 30 lines of key=value, read once
// at the first lookup and kept until the end. The program only reads it (and creates it with
// one comment line when it vanished between the existence test and the reading).
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

inline constexpr size_t kIniMaxLines = 30;
inline constexpr size_t kIniMaxLineLength = 80;
inline constexpr std::string_view kIniFileName = "QUILLORA.INI";
inline constexpr std::string_view kIniCreatedLine =
    ";  QUILLORA EDITOR  -  Konfigurationsdatei (ASCII)";

// The stored lines of an INI text: CR dropped anywhere, empty and ";" lines skipped (a
// comment that is the file's last line is kept, where it matches no key), each cut to 80
// characters, at most 30.
std::vector<std::string> ParseIniText(std::string_view text);

// The value of the first line whose part before the first "=" equals key exactly (a line
// without "=" is a key of all but its last character with an empty value), else def.
std::string IniLookup(const std::vector<std::string>& lines, std::string_view key,
                      std::string_view def);

// A decimal number, optionally with fraction and exponent, rounded half away from zero.
// False for any other text or a value beyond 32 bits.
bool ParseIniNumber(std::string_view text, long& value);

// One INI file.
class TIniFile {
 public:
  explicit TIniFile(std::string path);

  const std::string& Path() const { return path_; }
  std::string String(std::string_view key, std::string_view def);
  // "AN" true, "AUS" (also a missing key) false, any other value def.
  bool Switch(std::string_view key, bool def);
  // The default applies to a missing key; a value that is no number also gives def.
  long Number(std::string_view key, long def);

  // The stored lines (loads them when the file exists).
  const std::vector<std::string>& Lines();

 private:
  bool Available();

  std::string path_;
  bool loaded_ = false;
  std::vector<std::string> lines_;
};

// Reads the file into lines; creates it with kIniCreatedLine when it does not exist. False
// when it can be neither read nor created (the lines are then empty).
bool LoadIniFile(const std::string& path, std::vector<std::string>& lines);

// The program's INI file, found by IniFilePath.
TIniFile& AppIniFile();
std::string IniString(std::string_view key, std::string_view def);
bool IniSwitch(std::string_view key, bool def);
long IniNumber(std::string_view key, long def);

// The sound events' keys in event order.
inline constexpr std::array<std::string_view, 16> kSoundEventKeys = {
    "FRAGE",          "HINWEIS",          "FEHLER",     "WARNUNG",
    "PROGRAMMSTART",  "PROGRAMMENDE",     "FENSTERAUF", "FENSTERZU",
    "FENSTERANHEBEN", "FENSTERLOSLASSEN", "TIMERALARM", "DOSSHELL",
    "TASTE",          "DIALOGAUF",        "DIALOGZU",   "ZEILENUMBRUCH"};

struct TSoundSettings {
  bool Enabled = false;  // sound events on with a usable card
  unsigned Port = 0x220;
  long Irq = 7;
  long Dma = 1;
  std::array<std::string, 16> EventFiles;  // empty = silence
};

struct TIniSettings {
  TSoundSettings Sound;
  bool DosCaseTables = false;  // "DOS-ZEICHENTABELLEN"
};

// The port ("A", hexadecimal), interrupt line ("I") and DMA channel ("D") of a BLASTER
// value; false when the port or a non-zero interrupt line is missing.
bool ParseBlaster(std::string_view blaster, unsigned& port, long& irq, long& dma);

// The start-up reading of the sound settings and the case-table switch.
TIniSettings ReadIniSettings(TIniFile& ini, std::string_view blaster);

// The settings read at start-up (ReadIniAtStart: the program's INI file and $BLASTER).
TIniSettings& IniSettings();
void ReadIniAtStart();

}  // namespace quill

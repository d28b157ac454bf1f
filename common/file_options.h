#pragma once
// The settings that govern reading and writing text files, with their built-in defaults.
// The options file maps its option words onto this struct; the store reads it at each load
// and save.
#include <string>

namespace quill {

inline constexpr int kMinTabSize = 2;
inline constexpr int kMaxTabSize = 99;

struct TFileOptions {
  // "Tabulatorgr\x94sse" (editor options): tab width for the conversion on loading, 2..99.
  int TabSize = 8;
  // "Tabulatoren umwandeln": loading replaces each tab by blanks up to the next tab stop.
  bool ConvertTabs = true;
  // "Umwandlung melden": after a load that converted tabs, a message says so.
  bool ReportTabConversion = true;
  // "Dateiendezeichen verwenden": loading stops at the first byte 26; saving appends one.
  bool UseEofChar = false;
  // "UNIX-Zeilenenden schreiben": saving ends lines with LF instead of CR LF.
  bool UnixLineEnds = false;
  // "Sicherheitskopie erstellen": saving keeps the old file under the backup name.
  bool MakeBackup = true;
  // "Vorgabe-Dateiendung": offered by the save-as dialog; "*" means any, else up to three
  // characters in upper case.
  std::string DefaultExtension = "*";
};

// The program-wide settings (start with the defaults above).
TFileOptions& FileOptions();

// The tab width actually used: TabSize clamped to 2..99.
int EffectiveTabSize(const TFileOptions& options);

}  // namespace quill

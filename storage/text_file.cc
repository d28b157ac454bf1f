/*
 * Holds two program-wide flags of the save path, the rules for line ends, make files and backup
 * names, and the message texts of loading and saving. The flags are plain variables that keep
 * their value until a caller changes them. BackupName does not read the autosave flag itself: the
 * saver asks for it and passes it in. The texts for a full disk and for denied access extend the
 * general save error.
 */
#include "storage/text_file.h"

#include "common/file_options.h"
#include "platform/dos_files.h"

namespace quill {
namespace {

bool g_autosave = false;
bool g_savedMark = false;

}  // namespace

void SetAutosaveInProgress(bool on) {
  g_autosave = on;
}
bool AutosaveInProgress() {
  return g_autosave;
}
bool FileSavedSinceMark() {
  return g_savedMark;
}
void ClearFileSavedMark() {
  g_savedMark = false;
}
void MarkFileSaved() {
  g_savedMark = true;
}

// The views refer to string literals, so the saver can keep one in its rules for the whole write.
std::string_view LineEndBytes(TLineEnds ends) {
  switch (ends) {
    case TLineEnds::Lf: return "\n";
    case TLineEnds::CrLf: return "\r\n";
    case TLineEnds::Unknown: break;
  }
  return FileOptions().UnixLineEnds ? "\n" : "\r\n";
}

bool IsMakeFileName(std::string_view path) {
  TSplitPath parts = SplitPath(path);
  const std::string name = parts.name + parts.ext;
  // The first two tests match only at the start and in this spelling: "Makefile.am" passes,
  // "MAKEFILE" does not.
  if (name.rfind("Makefile", 0) == 0 || name.rfind("makefile", 0) == 0 || name == "GNUmakefile")
    return true;
  std::string ext = parts.ext;
  for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return ext == ".mk" || ext == ".mak";
}

std::string BackupName(std::string_view path, bool autosave) {
  TSplitPath parts = SplitPath(path);
  // The old extension is dropped, so a.txt and a.c in one directory share the backup a.BAK. For a
  // file already named a.BAK the result is its own name, a case the saver tests for.
  return parts.dir + parts.name + (autosave ? ".BA$" : ".BAK");
}

const char* const kWrappedText = "Zu lange Zeilen wurden umgebrochen!";
const char* const kTabsConvertedText = "Tabulatorzeichen wurden durch Leerzeichen ersetzt!";
const char* const kStoppedAtEofText = "Datei nur bis zum ersten Dateiende- zeichen gelesen.";
const char* const kUtf8UnconvertedText =
    "Die UTF-8-Datei enth\x84lt Zeichen, die der Zeichensatz nicht kennt. Sie wird "
    "unkonvertiert (Byte f\x81r Byte) bearbeitet.";
// The literal is split after \x9A because a hex escape takes in every hex digit that follows, and
// the "b" of the next word is one.
const char* const kFileExistsText =
    "Datei existiert schon. \x9A"
    "berschreiben?";
const char* const kReadOnlyQuestionTail =
    " ist schreibgesch\x81tzt. Dennoch \x81"
    "berschreiben?";
const char* const kReactivateProtectionText = "Schreibschutz wieder aktivieren?";
const char* const kBackupReadOnlyText =
    "Alte Backupdatei ist schreibgesch\x81tzt. Dennoch neue erstellen?";
const char* const kBackupErrorText = "Fehler beim Erstellen der Backupdatei!\nDennoch speichern?";
const char* const kMakingBackupText = "Erstelle Backupdatei...";
const char* const kSplitProblemTitle = "Problem";
const char* const kSplitProblemText =
    "Die maximale Zeilenl\x84nge wird \x81"
    "berschritten.";
const char* const kSplitWrapButton = "~U~mbrechen";
const char* const kSplitCutButton = "~A~bschneiden";

std::string OpenErrorText(std::string_view fileName) {
  return "Fehler beim \x99"
         "ffnen von " +
         std::string(fileName) + "!";
}

std::string SaveErrorText(std::string_view nameAndExt) {
  return "Fehler beim Abspeichern von " + std::string(nameAndExt) + "!";
}

std::string WriteErrorText(std::string_view nameAndExt) {
  return SaveErrorText(nameAndExt) + "\nDatentr\x84ger voll?";
}

std::string AccessDeniedText(std::string_view nameAndExt) {
  return SaveErrorText(nameAndExt) + "\nZugriff verweigert.";
}

}  // namespace quill

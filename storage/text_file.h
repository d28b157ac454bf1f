#pragma once
// Program-wide state that loading and saving text files look at, and the naming rules of the
// save path. The byte rules themselves are TTextStore::LoadFromFile / SaveToFile.
#include <string>
#include <string_view>

#include "storage/text_store.h"

namespace quill {

// The bytes that end a line of a text written now: "\n" or "\r\n" by the text's own line
// ends, by the option "UNIX-Zeilenenden schreiben" while they are Unknown.
std::string_view LineEndBytes(TLineEnds ends);

// Set by autosave while it runs: backups are then named ".BA$" instead of ".BAK".
void SetAutosaveInProgress(bool on);
bool AutosaveInProgress();

// Set by every successful save of a text (not by print files); the child-program runner
// reads and clears it.
bool FileSavedSinceMark();
void ClearFileSavedMark();
void MarkFileSaved();  // by the save path

// A make file, where a tab is syntax: a name part "Makefile*", "makefile*" or "GNUmakefile",
// or an extension ".mk" or ".mak" (in any case).
bool IsMakeFileName(std::string_view path);

// path with everything from its extension's dot on removed, plus ".BAK" (".BA$" for an
// autosave). Only a dot in the name part counts.
std::string BackupName(std::string_view path, bool autosave);

// The message texts of loading and saving (code page 437).
std::string OpenErrorText(std::string_view fileName);    // "Fehler beim \x99ffnen von ..!"
std::string SaveErrorText(std::string_view nameAndExt);  // "Fehler beim Abspeichern von ..!"
std::string WriteErrorText(
    std::string_view nameAndExt);  // ... + line break + "Datentr\x84ger voll?"
std::string AccessDeniedText(
    std::string_view nameAndExt);  // ... + line break + "Zugriff verweigert."
extern const char* const kWrappedText;
extern const char* const kTabsConvertedText;
extern const char* const kStoppedAtEofText;
extern const char* const kUtf8UnconvertedText;
extern const char* const kFileExistsText;
extern const char* const kReadOnlyQuestionTail;
extern const char* const kReactivateProtectionText;
extern const char* const kBackupReadOnlyText;
extern const char* const kBackupErrorText;
extern const char* const kMakingBackupText;
extern const char* const kSplitProblemTitle;
extern const char* const kSplitProblemText;
extern const char* const kSplitWrapButton;  // "~U~mbrechen" (cmYes, default)
extern const char* const kSplitCutButton;   // "~A~bschneiden" (cmNo)

}  // namespace quill

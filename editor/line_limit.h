#pragma once
// What the user is told when a text would pass the most lines a text holds (MaxLines): a file
// too long to load or to read as a block, and an insertion (block, clipboard, paste, new line)
// that would carry a text past the limit.
#include <string>

namespace quill {

class TTextView;

// "Die Datei NAME hat mehr als 16380 Zeilen und kann nicht geladen werden." While files are
// being opened it asks "Laden der Dateien abbrechen?" as well (Ja sets AbortLoading).
void ReportFileTooLong(const std::string& fileName);

// "Der Text NAME h\x84tte dann mehr als 16380 Zeilen. Es wird nichts eingef\x81gt." (the
// clipboard: "Die Zwischenablage ...").
void ReportTextTooLong(const TTextView& view);

}  // namespace quill

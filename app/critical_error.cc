/*
 * Turns a failed device operation into a question on the bottom line. An errno maps to a message
 * code, the code and a drive number give the text, and the key pressed gives retry or abort. The
 * functions keep no state of their own; the prompt only reads the application's silent flag.
 */
#include "app/critical_error.h"

#include <cerrno>

#include "app/app_state.h"
#include "app/bottom_line_prompt.h"

namespace quill {

std::string CriticalErrorMessage(int code, int drive) {
  static const char* const kMessages[16] = {
      "Diskette in Laufwerk %c ist schreibgesch\x81tzt",
      "Kritischer Fehler im Laufwerk %c aufgetreten",
      "Laufwerk %c ist nicht bereit",
      "Kritischer Fehler im Laufwerk %c aufgetreten",
      "Datenfehler in Laufwerk %c",
      "Kritischer Fehler im Laufwerk %c aufgetreten",
      "Zugriffsfehler in Laufwerk %c",
      "Unbekannter Medientyp in Laufwerk %c",
      "Sektor auf Laufwerk %c nicht gefunden",
      "Kein Papier im Drucker",
      "Schreibfehler auf Laufwerk %c",
      "Lesefehler auf Laufwerk %c",
      "Hardwarefehler auf Laufwerk %c",
      "Fehlerhafte FAT auf Laufwerk %c",
      "Zugriffsfehler (Drucker nicht bereit?)",
      "Diskette in Laufwerk %c einlegen",
  };
  // An unknown code takes entry 12, the hardware fault, so the index stays inside the table.
  std::string text = kMessages[(code >= 0 && code < 16) ? code : 12];
  size_t at = text.find("%c");
  // Entries 9 and 14 speak of the printer and hold no %c, so they pass unchanged. Drive 2 gives
  // 'C'; a drive outside 0..25 gives '?'.
  if (at != std::string::npos) {
    char letter = (drive >= 0 && drive < 26) ? static_cast<char>('A' + drive) : '?';
    text.replace(at, 2, 1, letter);
  }
  return text;
}

TCriticalAnswer CriticalErrorPrompt(int code, int drive) {
  if (AppState().criticalErrorsSilent) return TCriticalAnswer::Abort;
  TPromptAnswer a =
      BottomLinePrompt(CriticalErrorMessage(code, drive), "~Enter~ Wiederholen  ~ESC~ Abbruch");
  return a == TPromptAnswer::Enter ? TCriticalAnswer::Retry : TCriticalAnswer::Abort;
}

int CriticalCodeFromErrno(int err, bool writing) {
  switch (err) {
    case EROFS: return 0;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM: return 2;
    case EBUSY: return kCriticalPrinterNotReady;
    default: return writing ? kCriticalWriteFault : kCriticalReadFault;
  }
}

}  // namespace quill

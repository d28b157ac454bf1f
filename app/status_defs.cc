/*
 * Holds the status line's contents as one table and finds the entry for a help context. Each entry
 * covers an inclusive range of contexts and lists its items as text, key and command.
 * StatusDefinitions builds the table at its first call and hands out the same one from then on;
 * FindStatusRange walks it and returns a pointer into it. Because a lookup yields a single range,
 * nothing is inherited from neighbouring ones: a key that should work in several contexts has to
 * be listed in each of their ranges, as 424 and 425 do with the three help keys.
 */
#include "app/status_defs.h"

namespace quill {

const std::vector<TStatusRange>& StatusDefinitions() {
  // Ranges stand in ascending order and do not overlap; keep it so, because the lookup takes the
  // first match and an earlier wide range would hide a later narrow one. Some literals are split
  // after a hex escape because the escape takes in every hex digit that follows: "\x99" directly
  // before "ffnen" would also swallow both letters f. "Gr\x94sse" needs no split, since s is no
  // hex digit. Check the next letter when adding a text with such a byte.
  static const std::vector<TStatusRange> defs = {
      {0,
       0,
       {
           {"~Alt-X~ Ende", kbAltX, cmExit},
           {"~F3~ Datei \x99"
            "ffnen",
            kbF3, cmOpen},
           {"~Umschalt-F9~ DOS Shell", kbShiftF9, cmDosShell},
           {"~F10~ Menu", kbF10, cmMenu},
       }},
      {1,
       1,
       {
           {"~\x18\x19\x1A\x1B~ Bewegen", kbNoKey, 0},
           {"~Umschalt-\x18\x19\x1A\x1B~ Gr\x94sse \x84ndern", kbNoKey, 0},
           {"~\x11\xC4\xD9~ Ok", kbNoKey, cmOK},
           {"~Esc~ Abbrechen", kbNoKey, cmClose},
       }},
      {2,
       149,
       {
           {"~F1~ Hilfe", kbF1, cmHelp},
           {"~\x11\xC4\xD9~ Anw\x84hlen", kbNoKey, 0},
           {"", kbAltF1, cmPreviousHelpTopic},
           {"", kbShiftF1, cmHelpIndex},
       }},
      {150,
       199,
       {
           {"~Leertaste~/~\x11\xC4\xD9~ Knopf dr\x81"
            "cken",
            kbNoKey, 0},
       }},
      {200,
       249,
       {
           {"~F1~ Hilfe", kbF1, cmHelp},
       }},
      {250,
       299,
       {
           {"~F1~ Hilfe", kbNoKey, 0},
           {"~\x19~ Aufzeichnungen", kbNoKey, 0},
       }},
      {300,
       349,
       {
           {"~Leertaste~ umschalten", kbNoKey, 0},
       }},
      {350,
       399,
       {
           {"~\x18\x19~ Umschalten", kbNoKey, 0},
       }},
      {400,
       400,
       {
           {"~\x11\xC4\xD9~ Datei \x94"
            "ffnen",
            kbNoKey, cmOK},
       }},
      {401,
       403,
       {
           {"~\x18\x19~ Ausw\x84hlen", kbNoKey, 0},
       }},
      {404,
       405,
       {
           {"~\x18\x19\x1A\x1B~ Ausw\x84hlen", kbNoKey, 0},
       }},
      {409,
       409,
       {
           {"Doppelt anklicken", kbNoKey, 0},
       }},
      {410,
       412,
       {
           {"~\x1B\x1A~ Einstellen", kbNoKey, 0},
       }},
      {413,
       413,
       {
           {"~F2/Doppelklick~ Zeichen in zuletzt aktives Editorfenster \x81"
            "bertragen",
            kbNoKey, cmAsciiTypeChar},
           {"~F10~ Menu", kbF10, cmMenu},
       }},
      {414,
       414,
       {
           {"~\x18\x19~ Bl\x84ttern", kbNoKey, 0},
           {"~A~larmzeit eingeben", kbNoKey, cmAlarmDialog},
           {"~Alt-F3~ Schliessen", kbNoKey, cmClose},
           {"~F10~ Menu", kbF10, cmMenu},
       }},
      {415,
       415,
       {
           {"~F1~ Hilfe", kbF1, cmHelp},
           {"~ESC~ AC", kbNoKey, 0},
           {"~DEL~ C", kbNoKey, 0},
           {"~Bksp~ Korrektur", kbNoKey, 0},
           {"~_~ Vorzeichen", kbNoKey, 0},
           {"", kbAltF1, cmPreviousHelpTopic},
           {"", kbShiftF1, cmHelpIndex},
           {"", kbF10, cmMenu},
       }},
      {416,
       416,
       {
           {"~\x18\x19~ W\x84hlen", kbNoKey, 0},
           {"~Leertaste~ Aktivieren", kbNoKey, cmOK},
           {"~Del~ Schliessen", kbNoKey, cmListDelete},
       }},
      {417, 417, {}},
      {418,
       420,
       {
           {"~\x18\x19\x1A\x1B~ Zeichnen", kbNoKey, 0},
           {"~Alt-F7~ Zeichenmodus \x84ndern      ", kbAltF7, cmLineDrawKind},
           {"", kbF10, cmMenu},
       }},
      {421,
       421,
       {
           {"~Ctrl-Break~ Makrowiedergabe abbrechen", kbNoKey, 0},
       }},
      {422,
       423,
       {
           {"~ESC~ Abbruch", kbNoKey, cmClose},
       }},
      {424,
       424,
       {
           {"~F1~ Hilfe", kbF1, cmHelp},
           {"", kbAltF1, cmPreviousHelpTopic},
           {"", kbShiftF1, cmHelpIndex},
           {"~\x18\x19\x1A\x1B~ Rollen", kbNoKey, 0},
           {"~Ctrl-M~ Markieren", kbNoKey, cmProgramOutputMark},
           {"~F10~ Menu", kbF10, cmMenu},
           {"~F5~ Zoom", kbF5, cmZoom},
           {"~F6~ N\x84"
            "chstes Fenster",
            kbF6, cmNext},
       }},
      {425,
       425,
       {
           {"~F1~ Hilfe", kbF1, cmHelp},
           {"", kbAltF1, cmPreviousHelpTopic},
           {"", kbShiftF1, cmHelpIndex},
           {"~Umschalt-\x18\x19\x1A\x1B~ Markieren", kbNoKey, 0},
           {"~Ctrl-Ins~ Kopieren", kbCtrlIns, cmCopyBlock},
           {"~ESC~ Abbruch", kbEsc, cmCancel},
           {"~F10~ Menu", kbF10, cmMenu},
           {"~F5~ Zoom", kbF5, cmZoom},
       }},
      {430,
       430,
       {
           {"~\x18\x19~ Ausw\x84hlen", kbNoKey, 0},
           {"~1..9 / Leertaste~ \x99"
            "ffnen",
            kbNoKey, cmOK},
           {"~Alt-E~ Ersetzen", kbNoKey, cmListDelete},
       }},
      {440,
       440,
       {
           {"~F1~ Hilfe", kbF1, cmHelp},
           {"", kbAltF1, cmPreviousHelpTopic},
           {"", kbShiftF1, cmHelpIndex},
           {"~\x18\x19~ Ausw\x84hlen", kbNoKey, 0},
           {"~\x11\xC4\xD9~ Anzeigen", kbNoKey, cmListEdit},
           {"~Leertaste~ Zum Text gehen", kbNoKey, cmListGoto},
           {"~F10~ Menu", kbF10, cmMenu},
           {"~F5~ Zoom", kbF5, cmZoom},
           {"~F6~ N\x84"
            "chstes Fenster",
            kbF6, cmNext},
       }},
      {441,
       449,
       {
           {"~Ctrl-Break~ Abbrechen", kbNoKey, 0},
       }},
      {450,
       464,
       {
           {"~F1~ Hilfe", kbNoKey, cmHelp},
           {"~\x18\x19~ Umschalten", kbNoKey, 0},
       }},
      {465,
       470,
       {
           {"~F1~ Hilfe", kbNoKey, cmHelp},
           {"~Leertaste~ umschalten", kbNoKey, 0},
       }},
      {471,
       499,
       {
           {"~F1~ Hilfe", kbNoKey, cmHelp},
       }},
      {500,
       599,
       {
           {"~F1~ Hilfe", kbNoKey, cmHelp},
           {"~Leertaste~ umschalten", kbNoKey, 0},
       }},
      {600,
       600,
       {
           {"~\x18\x19 PageUp PageDn~ Ausw\x84hlen", kbNoKey, 0},
       }},
      {601,
       601,
       {
           {"~ESC~ Hilfe schliessen", kbNoKey, cmClose},
           {"~F1~ Hilfe zu Hilfe", kbNoKey, cmHelp},
           {"~Alt-F1~ Vorheriges Thema", kbNoKey, cmPreviousHelpTopic},
           {"", kbShiftF1, cmHelpIndex},
           {"~F5~ Zoom", kbNoKey, cmZoom},
       }},
      {602,
       602,
       {
           {"~ESC~ Hilfe schliessen", kbNoKey, cmClose},
           {"~Alt-F1~ letztes Hilfe-Thema", kbNoKey, cmPreviousHelpTopic},
           {"", kbShiftF1, cmHelpIndex},
           {"~F5~ Zoom", kbNoKey, cmZoom},
       }},
      {603,
       603,
       {
           {"~\x11\xC4\xD9~ Fenster in Normalgr\x94sse anzeigen", kbNoKey, cmMinimize},
       }},
      {604,
       604,
       {
           {"~\x18\x19\x1A\x1B~Pixel ausw\x84hlen", kbNoKey, 0},
           {"~Leertaste~ Pixel umschalten", kbNoKey, 0},
           {"~Ctrl-/Shift-Ins~ Zwischenablage", kbNoKey, 0},
       }},
      {605,
       605,
       {
           {"~\x18\x19\x1A\x1B~Zeichen ausw\x84hlen", kbNoKey, 0},
       }},
      {606,
       606,
       {
           {"~F1~ Hilfe", kbF1, cmHelp},
           {"~Alt-X~ Ende", kbAltX, cmExit},
           {"~F2~ Speichern", kbF2, cmSave},
           {"~F3~ Datei \x99"
            "ffnen",
            kbF3, cmOpen},
           {"~Umschalt-F9~ DOS Shell", kbShiftF9, cmDosShell},
           {"~F10~ Menu", kbF10, cmMenu},
       }},
      {607,
       699,
       {
           {"~ESC~ Fenster schliessen", kbEsc, cmClose},
       }},
      {700,
       700,
       {
           {"~Ctrl-F4~ Aufnahme beenden", kbNoKey, 0},
           {"", kbF10, cmMenu},
       }},
      {701,
       701,
       {
           {"~Ctrl-Break~ Abbrechen", kbNoKey, 0},
       }},
      {702,
       702,
       {
           {"~Umschalt-F4~ Makroausf\x81hrung wiederaufnehmen", kbShiftF4, cmTracePause},
       }},
      {703,
       703,
       {
           {"~F1~ ?", kbF1, cmHelp},
           {"", kbAltF1, cmPreviousHelpTopic},
           {"", kbShiftF1, cmHelpIndex},
           {"~^Brk~ Ende", kbNoKey, cmTraceEnd},
           {"~Ins~", kbIns, cmTraceInsert},
           {"~Del~", kbDel, cmTraceDelete},
           {"~\x18\x19~ Schritt", kbNoKey, 0},
           {"~F4~ Einzel", kbF4, cmTraceStep},
           {"", kbShiftF4, cmTracePause},
       }},
      {704, 799, {}},
      {800,
       849,
       {
           {"~\x18\x19~ W\x84hlen", kbNoKey, 0},
           {"~\x11\xC4\xD9~ Bearbeiten", kbEnter, cmListEdit},
           {"~Del~ L\x94schen", kbDel, cmListDelete},
       }},
      {850,
       899,
       {
           {"~F1~ Hilfe", kbF1, cmHelp},
           {"", kbAltF1, cmPreviousHelpTopic},
           {"", kbShiftF1, cmHelpIndex},
           {"~Alt-X~ Ende", kbAltX, cmExit},
           {"~F3~ Datei \x99"
            "ffnen",
            kbF3, cmOpen},
           {"~Umschalt-F9~ DOS Shell", kbShiftF9, cmDosShell},
           {"~F10~ Menu", kbF10, cmMenu},
       }},
      {900, 65535, {}},
  };
  // The static table is const and lives until the program ends, so references to it and pointers
  // to its entries stay valid between calls.
  return defs;
}

// Two kinds of result mean that there is nothing to show, and a caller has to handle both.
// Contexts 417, 704..799 and 900..65535 have a range with an empty item list, so the pointer is
// valid. Contexts 406..408, 426..429 and 431..439 lie in gaps between the ranges and give a null
// pointer. The result points into the shared table, so the caller must not delete it.
const TStatusRange* FindStatusRange(THelpContext context) {
  // The entry must be bound by reference: with a copy, &r would point to a loop variable that is
  // gone after the return. Both bounds belong to the range, so 249 still finds 200..249 and 250
  // already finds 250..299.
  for (const auto& r : StatusDefinitions())
    if (context >= r.min && context <= r.max) return &r;
  // Reached for the gaps only: 407 is above the 405 that ends one range and below the 409 that
  // starts the next, and no later range begins low enough to take it.
  return nullptr;
}

}  // namespace quill

/*
 * Looks up the one-line German hint for a help context and expands printf-like text with typed
 * parameters. A lookup tries the compile-time table first and then the command registry, so a
 * table entry hides a registered one with the same number. The text comes back raw: where it holds
 * a specifier, as 1001 does, it still has to pass through FormatText with the block from
 * HintParams, filled by then. FormatText parses each specifier into a TConversion, picks the next
 * parameter and lets Number and Pad build the output. FormatLiteral prepares text that must
 * survive that expansion unchanged.
 */
#include "common/hints.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "common/command_registry.h"
#include "common/program_context.h"

namespace quill {
namespace {

// Entries hold plain pointers to string literals, so the whole table is a compile-time constant
// and needs no start-up code. A new entry has to go in at its numeric place, not at the end.
struct THintEntry {
  THelpContext context;
  // CP437 bytes, with umlauts written as hex escapes. An escape swallows every hex digit that
  // follows it, so a literal must be split where the next letter is a to f: "\x94" "ffnen" is
  // right, while "\x94ffnen" would be read as the escape 94ff. Before other letters, as in
  // "\x84ndern", no split is needed.
  const char* text;
};

// Sorted by context.
constexpr THintEntry kHints[] = {
    {4,
     "Information \x81"
     "ber den Systemzustand"},
    {5, "Text in allen offenen Fenstern suchen ersetzen"},
    {7, "Datei aussuchen und in einem Fenster anzeigen"},
    {8,
     "Unbenanntes Editorfenster \x94"
     "ffnen"},
    {9, "Datei im aktiven Fenster speichern"},
    {10, "Datei unter einem anderen Namen speichern"},
    {11, "Alle ver\x84nderten Dateien speichern"},
    {12, "Aktives Fenster schliessen"},
    {13, "Datei im aktiven Fenster drucken"},
    {14, "Neues Standardverzeichnis ausw\x84hlen"},
    {15,
     "Vor\x81"
     "bergehend zu DOS wechseln"},
    {16, "Quillora Editor verlassen"},
    {18, "Text suchen"},
    {19, "Text suchen und mit neuem Text ersetzen"},
    {20, "Suchen oder Ersetzen wiederholen"},
    {21, "Zu Zeilennummer gehen"},
    {23,
     "N\x84"
     "chstes Fenster in den Vordergrund bewegen"},
    {24, "Vorheriges Fenster in den Vordergrund bewegen"},
    {25, "Gr\x94sse und/oder Position eines Fensters \x84ndern"},
    {26, "Zwischen Vollbild und Fensterdarstellung wechseln"},
    {27, "Fenster gleichm\x84ssig auf dem Bildschirm verteilen"},
    {28, "Fenster hintereinander aufbauen"},
    {30, "Farben ausw\x84hlen"},
    {31, "Maus- und Tastatureinstellungen angeben"},
    {32, "Editoroptionen angeben"},
    {33, "Optionen (Farben, Maus, Editor) auf Diskette schreiben"},
    {34, "Optionen (Farben, Maus, Editor) von Datentr\x84ger lesen"},
    {35, "Fenstereinstellungen auf Datentr\x84ger schreiben"},
    {36, "Fenstereinstellungen von Datentr\x84ger lesen"},
    {38, "Erstes Tochterprogramm starten"},
    {39, "Zweites Tochterprogramm starten"},
    {40, "Parameter f\x81r Tochterprozesse angeben"},
    {41, "Erstes Tochterprogramm (z.B. Compiler) angeben"},
    {42, "Zweites Tochterprogramm (z.B. Linker) angeben"},
    {43, "Quelltextdatei f\x81r \xAE@\xAF angeben"},
    {44,
     "Fenster mit Kalender, Uhr und Timer \x94"
     "ffnen"},
    {45,
     "Taschenrechner-Fenster \x94"
     "ffnen"},
    {46, "ASCII-Tabelle zeigen"},
    {47, "Drittes Tochterprogramm starten"},
    {48, "Drittes Tochterprogramm (z.B. Debugger) angeben"},
    {49,
     "Alle Fenster schliessen und Oberfl\x84"
     "che initialisieren"},
    {51,
     "\x8Enderungen an der aktuellen Linie r\x81"
     "ckg\x84ngig machen"},
    {52, "Markierten Text in die Zwischenablage verschieben"},
    {53, "Markierten Text in die Zwischenablage kopieren"},
    {54, "Text von der Zwischenablage einf\x81gen"},
    {55,
     "Zwischenablage \x94"
     "ffnen oder in den Vordergrund stellen"},
    {56, "Markierten Text l\x94schen"},
    {58, "Markierten Text in Tempor\x84rdatei schreiben und drucken"},
    {59, "Druck anhalten oder fortsetzen"},
    {60, "Alle Druckauftr\x84ge abbrechen"},
    {61, "Zwischenablage leeren"},
    {62, "Datei in den Text einf\x81gen"},
    {63, "Markierten Text in eine Datei schreiben"},
    {64,
     "Liste aller ge\x94"
     "ffneten Fenster anzeigen"},
    {65, "Umgebungsoptionen angeben"},
    {66, "Blockgrafik-Zeichenhilfe ein- bzw. ausschalten"},
    {67, "Sp\x84ter abrufbare Tastenfolge aufnehmen"},
    {68, "Aufnahme beenden"},
    {69, "Liste aller Makros mit Bearbeitungsm\x94glichkeit"},
    {70, "Drucker-Optionen bestimmen"},
    {71, "Linie zentrieren"},
    {72, "W\x94rter gleichm\x84ssig auf der Linie verteilen"},
    {73, "Block zentrieren"},
    {74, "W\x94rter gleichm\x84ssig auf den Linien verteilen"},
    {75, "Makro beliebig oft wiederholen"},
    {76,
     "Alle auf Maske passenden Dateien \x94"
     "ffnen"},
    {77, "Text spalten- bzw. zeilenweise markieren"},
    {78, "Zum vorherigen DOS-Ausgabebildschirm umschalten"},
    {79, "Tastaturcode-Fenster zeigen"},
    {80,
     "Fenster mit DOS-Ausgaben \x94"
     "ffnen"},
    {81,
     "Datei mit Liste der zuvor geschlossenen Fenster \x94"
     "ffnen"},
    {82,
     "Zuletzt geschlossenes Fenster wieder \x94"
     "ffnen"},
    {83, "Meldungen des 1. Programms auswerten"},
    {84, "Fehlercodes mit Fehlermeldungen verkn\x81pfen"},
    {85,
     "Fenster mit Ausgaben des ersten Programms \x94"
     "ffnen"},
    {86, "Letzte Fehlermeldung und -position nochmals anzeigen"},
    {87, "Vorherige Fehlermeldung und -position anzeigen"},
    {88,
     "N\x84"
     "chste Fehlermeldung und -position anzeigen"},
    {89, "Text von ANSI nach ASCII und umgekehrt konvertieren"},
    {90, "Anhand der MAP-Datei einen Laufzeitfehler anzeigen"},
    {91, "MAP-Datei zur Laufzeitfehlersuche angeben"},
    {92, "Fenster auf Symbolgr\x94sse verkleinern"},
    {93, "Symbole in einer Reihe anordnen"},
    {95, "Makros auf Datentr\x84ger Schreiben"},
    {96, "Makros von Datentr\x84ger lesen"},
    {99, "Bildschirmzeichensatz ver\x84ndern (Nur bei EGA / VGA )"},
    {100, "Aktuelle Zeichens\x84tze speichern"},
    {101, "Neue Zeichens\x84tze laden"},
    {102, "Einf\x81gen einer Zahlenfolge vorbereiten"},
    {103, "Zahl in den Text einf\x81gen und Z\x84hler erh\x94hen"},
    {104, "Text im aktiven Fenster verschl\x81sseln"},
    {105, "Text im aktiven Fenster entschl\x81sseln"},
    {106, "Druckerzeichensatz ver\x84ndern (Nur EGA oder VGA)"},
    {107, "Text in allen offenen Fenstern suchen"},
    {108, "ASCII-Code des Zeichens beim Cursor anzeigen"},
    {110, "Hilfe zur allgemeinen Bedienung der Fenster"},
    {111, "Hilfe zur Verwendung des Hilfesystems"},
    {112, "Hilfe zur Bedienung der Editorfenster"},
    {113, "Hilfe zum Aufruf von Quillora Editor"},
    {114, "Einige Infos zum aktiven Textfenster anzeigen"},
    {115, "1/5 Sekunde mit der weiteren Befehlsausf\x81hrung warten"},
    {116, "Einzelschritt- oder Normalmodus f\x81r Makros w\x84hlen"},
    {117, "Markierten Text in Grossbuchstaben umwandeln"},
    {118, "Markierten Text in Kleinbuchstaben umwandeln"},
    {119, "Klein- in Grossbuchstaben und umgekehrt umwandeln"},
    {120, "Hilfe zum Men\x81system"},
    {121, "Die markierten Zeilen werden alphabetisch geordnet"},
    {122, "Inhaltsverzeichnis der Hilfethemen anzeigen"},
    {123, "Text/Textblock auf eine bestimmte L\x84nge formatieren"},
    {125,
     "Zuvor geschlossene Datei \x94"
     "ffnen"},
    {126, "Makro ausf\x81hren"},
    {128, "Drucker anweisen, die aktuelle Seite auszuwerfen"},
    {130,
     "Neues Editorfenster mit demselben Inhalt \x94"
     "ffnen"},
    {131,
     "\x8Enderungen seit dem letzten Speichern r\x81"
     "ckg\x84ngig machen"},
    {132, "Optionen f\x81r den Bildschirmschoner einstellen"},
    {150, "Handlung ausf\x81hren"},
    {151, "Handlung nicht ausf\x81hren"},
    {152, "Schliessen und \x8Enderungen verwerfen"},
    {153, "Einstellungen akzeptieren"},
    {154, "Angew\x84hlte Datei in neuem Fenster darstellen"},
    {155, "Angew\x84hlte Datei im aktiven Fenster darstellen"},
    {156, "Dateinamen l\x94schen"},
    {157, "Verzeichnis wechseln"},
    {158, "Altes Verzeichnis w\x84hlen"},
    {159,
     "Linie auf n\x84"
     "chste Zeile umbrechen"},
    {160, "Linie auf Maximall\x84nge k\x81rzen"},
    {161, "Dialog schliessen"},
    {162, "Alle Vorkommen ersetzen"},
    {163, "Nur erstes Vorkommen ersetzen"},
    {164, "Datei ausw\x84hlen"},
    {167, "Fenster schliessen"},
    {168,
     "Ausgew\x84hltes Fenster in den Vordergrund r\x81"
     "cken"},
    {169, "Ausgew\x84hltes Fenster schliessen"},
    {170,
     "\x99"
     "ffnet ein Fenster mit genaueren Hilfe-Angaben"},
    {171,
     "\x99"
     "ffnet ein Fenster mit genaueren Hilfe-Angaben"},
    {172, "Suchweg zum Dateinamen des ersten Fehlers..."},
    {173, "Suchweg zur Zeilennummer des ersten Fehlers..."},
    {174, "Suchweg zur Spalte des ersten Fehlers..."},
    {175, "Suchweg zur Fehlernummer des ersten Fehlers..."},
    {176, "Suchweg zur Startposition der Auswertung..."},
    {177, "Suchweg zur Fehlermeldung im Klartext..."},
    {178, "Zustand vor dem Dialogaufruf wiederherstellen"},
    {179, "Originalzeichen laden"},
    {180, "Bestehende Alarmzeit l\x94schen"},
    {182, "Weitere Optionen zu Druckerschnittstelle, etc."},
    {183, "Optionen speichern, jedoch nicht drucken"},
    {184, "Hervorgehobenes Makro l\x94schen"},
    {185, "Einstellungen des hervorgehobenes Makros bearbeiten"},
    {186, "Beim Start auszuf\x81hrendes Makro bestimmen"},
    {187, "Beim Start auszuf\x81hrendes Makro deaktivieren"},
    {200, "Festtabulatorgr\x94sse (2..99) eingeben"},
    {201, "Vorgabe-Dateiendung f\x81r Dateidialoge eingeben (ohne Punkt)"},
    {202, "Zeit zwischen dem Druck zweier Linien in 1/18-Sekunden"},
    {203, "Anfangsspalte f\x81r Blocksatz und Zentrieren"},
    {204, "Endspalte f\x81r automatischen Zeilenumbruch und Formatierbefehle"},
    {205, "Dateinamen mit Jokerzeichen (* und ?) eingeben"},
    {206, "Testfeld f\x81r die Tastaturwerte"},
    {207, "8-stelligen Schl\x81ssel (Alle Zeichen erlaubt) eingeben"},
    {208, "Alarmzeit im Format HH:MM:SS eingeben"},
    {209, "Eine Zahl von 0 bis 99 eingeben"},
    {210, "Anzahl Zeilen pro Seite eingeben"},
    {211, "Druck-Ausgabedatei angeben"},
    {212, "Anzahl Spalten auf einer Seite eingeben"},
    {213, "Geben Sie die maximale Zeilenl\x84nge bzw. Endspalte an"},
    {214, "Geben Sie die Anfangsspalte f\x81r Zentrieren/Blocksatz an"},
    {215, "Eine kurze Beschreibung f\x81r das Makro eingeben"},
    {216, "Aktivierungszeit f\x81r Bildschirmschoner in Minuten"},
    {240,
     "Dr\x81"
     "cken Sie die erste Tastenkombination zum Aufruf"},
    {241,
     "Dr\x81"
     "cken Sie die zweite Tastenkombination zum Aufruf"},
    {250, "Zeilennummer eingeben"},
    {251, "Laufwerk und/oder Verzeichnis eingeben"},
    {252, "Dateinamen oder -maske eingeben"},
    {253, "Zu suchenden Text eingeben"},
    {254, "Neuen Text eingeben"},
    {258, "Wie oft soll die Tastenfolge wiederholt werden?"},
    {259, "Zahl (-2'147'483'646 bis 2'147'483'647) eingeben"},
    {260, "Parameter des ersten Tochterprogramms"},
    {261, "Parameter des zweiten Tochterprogramms"},
    {262, "Parameter des dritten Tochterprogramms"},
    {263, "Parameter f\x81r das zu startende Programm eingeben"},
    {300, "Beim Speichern Sicherungskopie (*.BAK) erstellen"},
    {301, "Dateien alle XX Min. automatisch sichern"},
    {302, "Automatisches Sichern best\x84tigen"},
    {303, "Optionen bei Ende oder Programmaufrufen sichern"},
    {304, "Desktop bei Ende oder Programmaufrufen sichern"},
    {305, "Makros bei Ende oder Programmaufrufen sichern"},
    {306, "Zeichens\x84tze bei Ende oder Programmaufrufen sichern"},
    {307, "Dateien bei Programmaufrufen sichern"},
    {308, "Dateiendezeichen (ASCII 26) verwenden"},
    {309, "Zeilenende nur mit LF statt mit CR/LF markieren"},
    {310, "Tabulatorzeichen durch Leerzeichen ersetzen"},
    {311, "Umwandlung der Tabulatorzeichen melden"},
    {313,
     "Einf\x81gemodus einstellen beim \x99"
     "ffnen der Fenster"},
    {314,
     "RETURN: Einr\x81"
     "ckweite der Zeile bleibt bestehen"},
    {315,
     "TAB: Cursor geht zum Anfang der n\x84"
     "chsten Spalte"},
    {316,
     "Backspace r\x81"
     "ckt die Zeile um eine Stufe aus"},
    {317, "Cursor kann nicht ausserhalb des Textes stehen"},
    {318, "Cursor beim Einf\x81gemodus als Block darstellen"},
    {319, "Letze Zeile pro Seite im Text andersfarbig markieren"},
    {320, "Zeilenenden im Text andersfarbig darstellen"},
    {321, "Dateiende im Text markieren"},
    {322, "Zeilen beim Schreiben automatisch umbrechen"},
    {323, "Zwischen Gross- und Kleinschreibung unterscheiden"},
    {324, "Nur ganze W\x94rter suchen"},
    {325, "Am Anfang der Linien Zeilennummern drucken"},
    {326, "Dateinamen mit Pfadangabe ausgeben"},
    {330, "Zwischen Gross- und Kleinschreibung unterscheiden"},
    {331, "Nur ganze W\x94rter suchen"},
    {332, "Vor jedem Ersetzen Abfrage durchf\x81hren"},
    {333, "Als Zahlen oder alphabetisch sortieren"},
    {334, "Sortierreihenfolge umkehren"},
    {335, "Streng nach dem ASCII-Zeichensatz sortieren"},
    {339, "Soll das Makro in Dialogfenstern ablaufen oder warten?"},
    {340, "Linke und rechte Maustaste vertauschen"},
    {345, "Fenster w\x84hrend Makroausf\x81hrung aktualisieren"},
    {348, "Selbst definierte Zeichen drucken"},
    {349, "Am Ende der Datei Seitenumbruchzeichen drucken"},
    {350, "Zahlen in hexadezimaler Form einf\x81gen"},
    {353, "Vorw\x84rts suchen"},
    {354,
     "R\x81"
     "ckw\x84rts suchen"},
    {355, "Den ganzen Text nach dem Begriff absuchen"},
    {356, "Nur den markierten Text nach dem Begriff absuchen"},
    {357, "Vom Cursor an suchen"},
    {358, "Vom Textanfang/-ende an suchen"},
    {360, "Erste parallele Schnittstelle (LPT1) verwenden"},
    {361, "Zweite parallele Schnittstelle (LPT2) verwenden"},
    {362, "Dritte parallele Schnittstelle (LPT3) verwenden"},
    {363, "Erste serielle Schnittstelle (COM1) verwenden"},
    {364, "Zweite serielle Schnittstelle (COM2) verwenden"},
    {365, "Dritte serielle Schnittstelle (COM3) verwenden"},
    {366, "Vierte serielle Schnittstelle (COM4) verwenden"},
    {367, "Ausgabe in Datei umleiten  (Bitte rechts angeben!)"},
    {370, "Von ANSI-Code nach ASCII-Code konvertieren"},
    {371, "Von ASCII-Code nach ANSI-Code konvertieren"},
    {375, "Ganzen Text formatieren"},
    {376, "Markierten Text formatieren"},
    {380, "25-Zeilen-Modus"},
    {381, "43/50-Zeilen-Modus, nur bei EGA/VGA verf\x81gbar"},
    {382, "Priorit\x84t zur Datenpufferung: konventionelles RAM"},
    {383, "Priorit\x84t zur Datenpufferung: Festplatte"},
    {384, "Drucker als IBM 9-Nadeldrucker ansteuern"},
    {385, "Drucker als HP-Laserjet ansteuern"},
    {388, "Bewegte Meldung 'Quillora Editor' anzeigen"},
    {389, "Bildschirm abdunkeln"},
    {390, "Schwarzer Bildschirm"},
    {391, "Bildschirmschoner einschalten"},
    {392, "Bildschirmschoner ausschalten"},
    {395, "Dateinamen in Kopf- oder Fusszeile drucken"},
    {396, "Datum und Uhrzeit der Datei in Kopf- oder Fusszeile drucken"},
    {397, "Datum und Uhrzeit des Drucks in Kopf- oder Fusszeile drucken"},
    {398, "Seitennummer in Kopf- oder Fusszeile drucken."},
    {400, "Namen tippen f\x81r aufsteigende Suche. Gross: Verzeichnis"},
    {401, "Namen tippen f\x81r aufsteigende Suche."},
    {402, "Namen tippen f\x81r aufsteigende Suche."},
    {403, "Verzeichnis oder Laufwerke anw\x84hlen"},
    {404, "Elementgruppe angeben"},
    {405, "Einzelelement angeben"},
    {406, "Vordergrundfarbe ausw\x84hlen"},
    {407, "Hintergrundfarbe ausw\x84hlen"},
    {408, "Graut\x94nung ausw\x84hlen"},
    {409, "Doppelklick-Geschwindigkeit auf der Klickbox testen"},
    {410, "Gew\x81nschte Geschwindigkeit des Doppelklicks einstellen"},
    {411,
     "Tastaturwiederholrate (bei l\x84nger gedr\x81"
     "ckter Taste)"},
    {412, "Zeit, bevor die Wiederholung beginnt"},
    {416, "Gew\x81nschtes Fenster ausw\x84hlen"},
    {417, "Sonderzeichen eingeben..."},
    {418, "Zeichenmodus: Doppelte Linien"},
    {419, "Zeichenmodus: Einfache Linien"},
    {420, "Aktives Zeichen: %s"},
    {422,
     "Dr\x81"
     "cken Sie die gew\x81nschte Tastenkombination!"},
    {423,
     "Dr\x81"
     "cken Sie die gew\x81nschte Taste oder Kombination!"},
    {430, "Datei ausw\x84hlen"},
    {441, "Suche Text..."},
    {450, "Fehlersituation durch Beendigungscode erkennen"},
    {451, "Fehlersituation durch Textausgabe erkennen"},
    {452, "Fehlermeldungen nicht auswerten"},
    {455, "Fehlerspalte durch Zahl in der Textausgabe erkennen"},
    {456, "Fehlerspalte durch Zeichen (z.B. ^) erkennen"},
    {460, "Fehlernummer dem Beendigungscode entnehmen"},
    {461, "Fehlernummer der Textausgabe entnehmen"},
    {465, "Fehlerhafte Datei darstellen"},
    {466, "Cursor auf fehlerhafte Zeile setzen"},
    {467, "Cursor auf fehlerhafte Spalte setzen"},
    {468, "Fehlernummer anzeigen"},
    {469,
     "Meldung des Compilers \x81"
     "bernehmen und anzeigen"},
    {470, "Mehr als einen Fehler auswerten"},
    {481, "Suchweg zur FEHLERFREI-Kennung in der Textausgabe"},
    {482, "Beendigungscodes bei FEHLERFREIER Ausf\x81hrung, z.B. 0;255"},
    {483, "Suchweg zum Namen der fehlerhaften Datei"},
    {484, "Suchweg zur Nummer der fehlerhaften Zeile"},
    {485, "Suchweg zur Nummer oder Bezeichnung fehlerhaften Spalte"},
    {486, "Suchweg zur Fehlernummer"},
    {487, "Suchweg zur Fehlermeldung im Klartext"},
    {488, "Suchweg zur Startposition der Erkennung"},
    {489, "Suchweg und Erkennung f\x81r weitere Fehler eingeben"},
    {490, "Laufzeitfehleradresse eingeben (Segment:Offset; hexadezimal)"},
    {500, "\xAE@\xAF durch Dateinamen ohne Suffix ersetzen"},
    {501, "XMS-Speicher zum Auslagern verwenden"},
    {502, "Ausgaben des 1. Programms in Datei umleiten"},
    {503, "Textpositionen des 1. Programms in Suchfenster"},
    {504, "1. vor 2. Programm starten, wenn ver\x84ndert"},
    {600, "Entsprechende Fehlermeldung eingeben"},
    {700, "Record..."},
    {702, "Makroausf\x81hrung unterbrochen"},
    {703, "%s"},
    {800, "Gew\x81nschtes Makro ausw\x84hlen"},
    {1000, "Erstelle Backupdatei..."},
    {1001,
     "\x99"
     "ffne %s"},
    {1002, "Speichere %s"},
    {1003, "Suche Text..."},
    {1004, "Sortiere Text..."},
    {1005, "Konvertiere Text..."},
    {1006, "Formatiere Text..."},
    {1007, "Verschl\x81ssle Text..."},
    {1008, "Entschl\x81ssle Text..."},
    {1100,
     "\x99"
     "ffne Desktop-Datei..."},
    {1101, "Sichere Desktop-Datei..."},
    {1102,
     "\x99"
     "ffne Optionen-Datei..."},
    {1103, "Sichere Optionen-Datei..."},
    {1104, "Druckerzeichen ausw\x84hlen"},
    {1105, "Druckerzeichen ver\x84ndern"},
    {1106, "Altes Zeichen wiederherstellen"},
    {1107,
     "Bildschirmzeichen \x81"
     "bernehmen"},
    {1108, "Zeichen l\x94schen und Druckerzeichen verwenden"},
    {1109, "Speichere Zeichensatz-Datei..."},
    {1110, "Speichere Makro-Datei..."},
    {1111,
     "\x99"
     "ffne Zeichensatz-Datei..."},
    {1112,
     "\x99"
     "ffne Makro-Datei..."},
    {1113, "Werte Ausgaben des 1. Programms aus..."},
    {1114,
     "Erste Ziffer der Anzahl Makro-R\x81"
     "ckschritte eingeben. ESC f\x81r Abbruch"},
    {1115,
     "Zweite Ziffer der Anzahl Makro-R\x81"
     "ckschritte eingeben. ESC f\x81r Abbruch"},
    {1116,
     "Eine beliebige Taste dr\x81"
     "cken, um fortzuf\x81hren"},
    {1117, "Springen, wenn kleiner (<), gr\x94sser (>), gleich (=) oder ungleich(#)?"},
    {1118,
     "Sprungrichtung angeben: + f\x81r vorw\x84rts, - f\x81r r\x81"
     "ckw\x84rts"},
    {1119, "Suche Laufzeitfehler..."},
};

// Compares each entry with its predecessor. The test is >=, so two entries with the same context
// fail just as a descending pair does; each number can therefore have one text at most.
constexpr bool IsSorted() {
  for (size_t i = 1; i < std::size(kHints); ++i)
    if (kHints[i - 1].context >= kHints[i].context) return false;
  return true;
}
// HintText does a binary search, which can miss existing entries in an unsorted table. Checking
// here turns a misplaced entry into a build error instead of a hint that silently vanishes.
static_assert(IsSorted(), "hint table must be sorted by context");

// One parsed specifier. FormatText starts a fresh one for each '%', so flags, width and precision
// never carry over to the next. For "%-8.3s" it holds left = true, width = 8, precision = 3 and
// kind = 's'.
struct TConversion {
  bool left = false, zero = false, alt = false;
  // A precision of -1 means that none was given. It has to differ from 0, because "%.0s" cuts a
  // string to nothing while "%s" shows it whole. A width of 0 needs no such marker, since it pads
  // nothing.
  int width = 0, precision = -1;
  char kind = 0;
};

// Brings a finished piece of text up to the minimum width. The '-' flag is tested first and so
// wins over '0'. Zeros are used for numbers alone; strings and characters get blanks on the left
// even when '0' was given.
std::string Pad(std::string body, const TConversion& conv, bool numeric) {
  // Width is a minimum and never shortens the text. The early return also keeps the unsigned
  // subtraction below from wrapping around when the body is longer than the width.
  if (static_cast<int>(body.size()) >= conv.width) return body;
  size_t fill = conv.width - body.size();
  if (conv.left) return body + std::string(fill, ' ');
  if (conv.zero && numeric) {
    // Zeros belong between the sign and the digits: -5 with "%04d" arrives as "-5", has fill 2 and
    // becomes "-005". Inserting at position 0 would give "00-5".
    size_t signAt = (!body.empty() && body[0] == '-') ? 1 : 0;
    // With '#' the zeros must also go behind the 0x that Number has put in front. For 255 and
    // "%#06x" the body is "0xff", fill is 2 and the insert position is 2, which gives "0x00ff".
    if (conv.alt && body.size() >= signAt + 2 && body[signAt] == '0') signAt += 2;
    return body.insert(signAt, std::string(fill, '0'));
  }
  return std::string(fill, ' ') + body;
}

// Turns the value into digits, with precision zeros and the hex prefix where they apply, but
// without any width; the caller hands the result to Pad for that. Kinds other than x, X and u take
// the signed decimal path, which serves both d and i.
std::string Number(long long v, const TConversion& conv) {
  // The longest result for a 64-bit value is 20 characters, the smallest negative decimal or the
  // largest unsigned one, plus the terminating zero. The zeros and the prefix for hex are added to
  // the string afterwards and take no room here.
  char buf[40];
  switch (conv.kind) {
    case 'x':
    case 'X': {
      unsigned long long u = static_cast<unsigned long long>(v);
      if (v >= 0 && v <= 0xFFFFFFFFLL) u &= 0xFFFFFFFFULL;
      std::snprintf(buf, sizeof buf, conv.kind == 'x' ? "%llx" : "%llX", u);
      std::string s = buf;
      // In hex the precision is a minimum number of digits: 10 with "%.4x" turns "a" into "000a".
      // The cast to int matters, because compared as unsigned the -1 for "no precision" would
      // become a huge number and pass the test.
      if (conv.precision > static_cast<int>(s.size()))
        s.insert(0, std::string(conv.precision - s.size(), '0'));
      // The prefix goes on after the precision zeros, so that "%#.4x" gives 0x000a and the prefix
      // does not count as digits. Zero gets no prefix, as in C's printf.
      if (conv.alt && v != 0) s.insert(0, conv.kind == 'x' ? "0x" : "0X");
      return s;
    }
    // The cast reinterprets a negative value modulo 2 to the 64th, so -1 prints as
    // 18446744073709551615.
    case 'u':
      std::snprintf(buf, sizeof buf, "%llu", static_cast<unsigned long long>(v));
      return buf;
    default: std::snprintf(buf, sizeof buf, "%lld", v); return buf;
  }
}

}  // namespace

// Binary search in the table, then the registry. Texts from the table are string literals, so a
// view of one stays valid for the whole run. Specifiers such as the %s in 1001 are still in the
// text.
std::string_view HintText(THelpContext context) {
  auto it = std::lower_bound(std::begin(kHints), std::end(kHints), context,
                             [](const THintEntry& e, THelpContext c) { return e.context < c; });
  // lower_bound yields the first entry that is not smaller, which need not be the one asked for.
  // The numbers have gaps: 6 lands on the entry for 7, and without the second test its hint would
  // be shown for the wrong context. The end test must come first, since a context above the last
  // entry gives an iterator that cannot be read.
  if (it == std::end(kHints) || it->context != context) return Commands().Hint(context);
  return it->text;
}

// Joins the table's contexts with those the registry reports at the time of the call, so the
// result can change once more commands are registered.
std::vector<THelpContext> HintContexts() {
  std::vector<THelpContext> out;
  for (const auto& e : kHints) out.push_back(e.context);
  for (THelpContext c : Commands().HintContexts()) out.push_back(c);
  // unique removes equal neighbours only, so sorting has to come first. A context that is in the
  // table and also registered is then listed once, in line with HintText, which gives one text for
  // it.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// Hands out a reference to the block kept by the program context, so callers change it in place.
// THintParams is an alias for a vector type and not a type of its own: a Service request for the
// same vector type under another name is the same request.
THintParams& HintParams() {
  return Context().Service<THintParams>();
}

// Walks the format once from left to right. Parameters are matched by order, and their text is
// appended without being scanned again, so a "%" inside a parameter is harmless and must not be
// doubled with FormatLiteral.
std::string FormatText(std::string_view format, const THintParams& params, size_t maxLength) {
  std::string out;
  size_t next = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    char c = format[i];
    if (c != '%') {
      out += c;
      continue;
    }
    // Remembers where the '%' stands. Both the cut-off case and the unknown specifier below copy
    // the source text from here, flags and digits included.
    size_t start = i++;
    if (i < format.size() && format[i] == '%') {
      out += '%';
      continue;
    }
    TConversion conv;
    // Flags may come in any order and may repeat. A '0' at this point is a flag and not part of
    // the width: in "%05d" it sets zero, and the width is 5. In "%10d" the loop ends at the 1, so
    // that 0 is read as a digit.
    for (; i < format.size(); ++i) {
      if (format[i] == '-')
        conv.left = true;
      else if (format[i] == '0')
        conv.zero = true;
      else if (format[i] == '#')
        conv.alt = true;
      else
        break;
    }
    // The limit is tested before each digit, so the width ends at 9999 at most and cannot
    // overflow. In "%12345d" reading stops at 1234; the 5 is then taken as the kind, which is
    // unknown, and the whole piece comes out as it was written.
    while (i < format.size() && format[i] >= '0' && format[i] <= '9' && conv.width < 1000)
      conv.width = conv.width * 10 + (format[i++] - '0');
    // A dot alone counts as precision 0, so "%.s" shows nothing of its string. The digits are
    // limited in the same way as those of the width.
    if (i < format.size() && format[i] == '.') {
      conv.precision = 0;
      ++i;
      while (i < format.size() && format[i] >= '0' && format[i] <= '9' && conv.precision < 1000)
        conv.precision = conv.precision * 10 + (format[i++] - '0');
    }
    // One 'l' is accepted and has no effect, because number parameters are long long anyway: "%ld"
    // and "%d" give the same result.
    if (i < format.size() && format[i] == 'l') ++i;
    // The format ended before a kind was reached. The unfinished piece is copied as it stands, so
    // "100%" stays "100%", and format[i] below is never read past the end.
    if (i >= format.size()) {
      out.append(format.substr(start));
      break;
    }
    conv.kind = format[i];
    // The pointer is null once the parameters have run out. Each known kind moves next on even
    // when the parameter does not fit, which keeps later ones aligned: "%d %s" with the strings
    // "a" and "b" gives " b", not " a".
    const THintParam* p = next < params.size() ? &params[next] : nullptr;
    switch (conv.kind) {
      case 's': {
        ++next;
        std::string s;
        // A missing parameter or a number leaves s empty, but Pad still applies the width: "%5s"
        // then yields five blanks, which keeps columns in place.
        if (p && std::holds_alternative<std::string>(*p)) s = std::get<std::string>(*p);
        // Precision is a maximum for strings and is applied before padding: "Quelle" with "%5.3s"
        // is cut to "Que" and then padded to "  Que". It counts bytes, which are whole characters
        // in CP437.
        if (conv.precision >= 0 && static_cast<int>(s.size()) > conv.precision)
          s.resize(conv.precision);
        out += Pad(s, conv, false);
        break;
      }
      case 'c': {
        ++next;
        std::string s;
        // A number gives the character of its low byte, so 65 and 321 (141h) both show as "A". The
        // variant has two alternatives, so a parameter that is not a number is a string, and the
        // get in the other branch finds what it asks for.
        if (p && std::holds_alternative<long long>(*p))
          s.assign(1, static_cast<char>(std::get<long long>(*p) & 0xFF));
        else if (p && !std::get<std::string>(*p).empty())
          s.assign(1, std::get<std::string>(*p)[0]);
        out += Pad(s, conv, false);
        break;
      }
      case 'd':
      case 'i':
      case 'u':
      case 'x':
      case 'X': {
        ++next;
        // Without a number nothing is appended, not even blanks for the width, unlike %s and %c.
        // Text that holds digits is not converted either.
        if (p && std::holds_alternative<long long>(*p))
          out += Pad(Number(std::get<long long>(*p), conv), conv, true);
        break;
      }
      // Copies from the '%' up to and including the unknown character. No parameter is used up, so
      // the next known specifier still gets the one that was due.
      default: out.append(format.substr(start, i - start + 1)); break;
    }
    // Nothing beyond maxLength can be shown, so the remaining specifiers are skipped. Plain
    // characters and "%%" continue the loop before this point and are not checked here.
    if (out.size() >= maxLength) break;
  }
  // The final cut is still needed: one padded conversion can go far past the limit, and a long run
  // of plain text is never stopped in the loop.
  if (out.size() > maxLength) out.resize(maxLength);
  return out;
}

// Apply it exactly once, and to text used as a format: "50%.txt" becomes "50%%.txt", which
// FormatText turns back into "50%.txt". A second pass, or use on a %s parameter, would leave
// doubled signs on the screen.
std::string FormatLiteral(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    out += c;
    if (c == '%') out += '%';
  }
  return out;
}

}  // namespace quill

// The menu bar of the program: the menu tree, the entries that change at run time and the
// entries subsystems append.
#include "app/menu_bar.h"

#include "app/app_state.h"
#include "app/editor_app.h"
#include "app/menu_window.h"
#include "app/update_commands.h"
#include "common/command_registry.h"
#include "common/commands.h"
#include "common/help_contexts.h"
#include "editor/window_title.h"
#include "storage/text_store.h"
#include "textui/menu.h"

namespace quill {
namespace {

// "~B~earbeiten" › "E~x~tras"
std::unique_ptr<TMenu> BearbeitenExtras() {
  // The texts are in code page 437. A literal is closed after a \x escape when a hexadecimal digit
  // follows: unsplit, \x1D and the A of ASCII would be read as the single escape \x1DA.
  return NewMenu(NewItem("~D~atei-Information", cmFileInfo, kbNoKey, 114, "Ctrl-K-N"),
                 NewItem("~Z~\x84hler initialisieren...", cmInitCounter, kbNoKey, 102, "Ctrl-Q-M"),
                 NewItem("~W~eiterz\x84hlen", cmNextCount, kbNoKey, 103, "Ctrl-M"),
                 NewItem("Block ~s~ortieren...", cmSortBlock, kbNoKey, 121, "Ctrl-K-A"),
                 NewItem("ANSI\x1D"
                         "ASCII-~K~onvertierung...",
                         cmAnsiAscii, kbNoKey, 89),
                 NewItem("~A~scii-Code zeigen", cmShowCharCode, kbNoKey, 108, "Ctrl-Q-I"),
                 NewItem("Chi~f~frieren", cmEncrypt, kbNoKey, 104),
                 NewItem("D~e~chiffrieren", cmDecrypt, kbNoKey, 105),
                 NewItem("~1~/5 Sec. Warten", cmWait, kbShiftF12, 115, "Umschalt-F12"));
}

// "~B~earbeiten" › "~F~ormatieren"
std::unique_ptr<TMenu> BearbeitenFormatieren() {
  // With kbNoKey the fifth argument is mere display: the menu shows "Ctrl-Q-Z" but holds no key
  // for it, so a changed binding needs its text changed here by hand. The \x1D before "Gross"
  // needs no split, as G is no hexadecimal digit.
  return NewMenu(NewItem("Linie ze~n~trieren...", cmCenterLine, kbNoKey, 71, "Ctrl-Q-Z"),
                 NewItem("Linie im Bl~o~cksatz...", cmJustifyLine, kbNoKey, 72, "Ctrl-Q-O"),
                 NewItem("Block zen~t~rieren...", cmCenterBlock, kbNoKey, 73, "Ctrl-K-Z"),
                 NewItem("Text i~m~ Blocksatz...", cmJustifyText, kbNoKey, 74, "Ctrl-K-O"),
                 NewItem("Text fo~r~matieren...", cmFormatText, kbNoKey, 123, "Ctrl-K-X"),
                 NewLine(),
                 NewItem("Block ~G~rossbuchstaben", cmUpperBlock, kbNoKey, 117, "Ctrl-K-G"),
                 NewItem("Block K~l~einbuchstaben", cmLowerBlock, kbNoKey, 118, "Ctrl-K-E"),
                 NewItem("Blo~c~k Klein\x1DGross", cmToggleCaseBlock, kbNoKey, 119, "Ctrl-K-F"));
}

// "~E~ntwicklung" › "~T~ochterprogramme bestimmen"
std::unique_ptr<TMenu> EntwicklungTochterprogrammebestimmen() {
  // The numbering runs parallel to the three start entries in the parent menu; a further program
  // needs an entry in both.
  return NewMenu(NewItem("~1~. Programm bestimmen...", cmSelectProgram1, kbNoKey, 41),
                 NewItem("~2~. Programm bestimmen...", cmSelectProgram2, kbNoKey, 42),
                 NewItem("~3~. Programm bestimmen...", cmSelectProgram3, kbNoKey, 48));
}

// "~O~ptionen" › "~S~peichern"
std::unique_ptr<TMenu> OptionenSpeichern() {
  // Saves the same four kinds of data, in the same order, that OptionenLaden loads; keep the two
  // menus in step. The split after \x84 keeps the c of "che" out of the escape.
  return NewMenu(NewItem("~O~ptionen speichern...", cmSaveOptionsAs, kbNoKey, 33),
                 NewItem("O~b~erfl\x84"
                         "che speichern...",
                         cmSaveDesktopAs, kbNoKey, 35),
                 NewItem("~M~akros speichern...", cmSaveMacrosAs, kbNoKey, 95),
                 NewItem("~Z~eichens\x84tze speichern...", cmSaveFontsAs, kbNoKey, 100));
}

// "~O~ptionen" › "~L~aden"
std::unique_ptr<TMenu> OptionenLaden() {
  // Loading and saving use separate commands although the texts are alike, because a lookup by
  // command stops at the first entry that matches.
  return NewMenu(NewItem("~O~ptionen laden...", cmLoadOptions, kbNoKey, 34),
                 NewItem("O~b~erfl\x84"
                         "che laden...",
                         cmLoadDesktop, kbNoKey, 36),
                 NewItem("~M~akros laden...", cmLoadMacros, kbNoKey, 96),
                 NewItem("~Z~eichens\x84tze laden...", cmLoadFonts, kbNoKey, 101));
}

// "~D~atei"
std::unique_ptr<TMenu> Datei() {
  // The key code and the key text are separate arguments, so a changed key has to be changed in
  // both. In the first entry the tilde ends the escape \x99; the second has an f right after it
  // and needs the split.
  return NewMenu(NewItem("\x99~f~fnen...", cmOpen, kbF3, 7, "F3"),
                 NewItem("\x99"
                         "ffnen mit ~J~okerzeichen...",
                         cmOpenWildcard, kbNoKey, 76),
                 NewItem("~N~eu", cmNew, kbNoKey, 8),
                 NewItem("~P~ick-Liste", cmPickList, kbCtrlF3, 81, "Ctrl-F3"),
                 NewItem("~S~peichern", cmSave, kbF2, 9, "F2"),
                 NewItem("Speichern ~u~nter...", cmSaveAs, kbNoKey, 10),
                 NewItem("~A~lles speichern", cmSaveAll, kbNoKey, 11),
                 NewItem("\x8Enderungen ver~w~erfen", cmRevert, kbNoKey, 131), NewLine(),
                 NewItem("~V~erzeichnis wechseln...", cmChangeDir, kbNoKey, 14),
                 NewItem("~D~rucken...", cmPrint, kbNoKey, 13),
                 NewItem("D~O~S Shell", cmDosShell, kbShiftF9, 15, "Umschalt-F9"),
                 NewItem("~B~eenden", cmExit, kbAltX, 16, "Alt-X"));
}

// "~B~earbeiten"
std::unique_ptr<TMenu> Bearbeiten() {
  // Both sub-menus are built first and handed over to this one. Cut and copy carry real key codes,
  // while paste and the restoring of a line show a key text beside kbNoKey, so those two keys do
  // not come from this menu.
  return NewMenu(NewSubMenu("E~x~tras", 109, BearbeitenExtras()),
                 NewSubMenu("~F~ormatieren", 124, BearbeitenFormatieren()), NewLine(),
                 NewItem("Linie ~w~iederherstellen", cmRestoreLine, kbNoKey, 51, "Alt-Ruecktaste"),
                 NewLine(), NewItem("~A~usschneiden", cmCut, kbShiftDel, 52, "Umschalt-Del"),
                 NewItem("~K~opieren", cmCopyBlock, kbCtrlIns, 53, "Ctrl-Ins"),
                 NewItem("~E~inf\x81gen", cmPaste, kbNoKey, 54, "Umschalt-Ins"),
                 NewItem("~Z~wischenablage zeigen", cmShowClipboard, kbNoKey, 55),
                 NewItem("Zw~i~schenablage leeren", cmClearClipboard, kbNoKey, 61), NewLine(),
                 NewItem("~D~atei einf\x81gen...", cmReadFile, kbNoKey, 62, "Ctrl-K-R"),
                 NewItem("Block ~s~peichern unter...", cmWriteBlock, kbNoKey, 63, "Ctrl-K-W"),
                 NewLine(),
                 NewItem("Zeichenhilfe f\x81r Linien ei~n~", cmLineDrawing, kbF7, 66, "F7"),
                 NewItem("Spalteno~r~ientiert markieren", cmColumnMode, kbF8, 77, "F8"), NewLine(),
                 NewItem("~L~\x94schen", cmDeleteBlock, kbCtrlDel, 56, "Ctrl-Del"));
}

// "~S~uchen"
std::unique_ptr<TMenu> Suchen() {
  // Every entry here has kbNoKey, so the control sequences shown have to be handled outside the
  // menu. Where the fifth argument is left out, no key is shown.
  return NewMenu(NewItem("~S~uchen...", cmSearchDialog, kbNoKey, 18, "Ctrl-Q-F"),
                 NewItem("~E~rsetzen...", cmReplaceDialog, kbNoKey, 19, "Ctrl-Q-A"),
                 NewItem("Suchen ~w~iederholen", cmSearchNext, kbNoKey, 20, "Ctrl-L"),
                 NewItem("I~n~ allen Dateien suchen...", cmFindInAllFiles, kbNoKey, 107),
                 NewItem("In ~a~llen Dateien ersetzen...", cmReplaceInAllFiles, kbNoKey, 5),
                 NewItem("~G~ehe zu Zeilennummer...", cmGotoLineDialog, kbNoKey, 21, "Ctrl-Q-N"),
                 NewLine(), NewItem("~L~aufzeitfehler suchen...", cmFindRuntimeError, kbNoKey, 90),
                 NewItem("~M~AP-Datei angeben...", cmMapFile, kbNoKey, 91));
}

// "~E~ntwicklung"
std::unique_ptr<TMenu> Entwicklung() {
  // The three start entries have no tilde in their text, so no letter is marked for them; their
  // function keys are real key codes. The split after \x84 is needed because "chste" begins with a
  // hexadecimal digit.
  return NewMenu(
      NewItem("1. Programm starten", cmRunProgram1, kbF9, 38, "F9"),
      NewItem("2. Programm starten", cmRunProgram2, kbCtrlF9, 39, "Ctrl-F9"),
      NewItem("3. Programm starten", cmRunProgram3, kbAltF9, 47, "Alt-F9"), NewLine(),
      NewSubMenu("~T~ochterprogramme bestimmen", 129, EntwicklungTochterprogrammebestimmen()),
      NewItem("~O~ptionen und Parameter...", cmChildOptions, kbNoKey, 40),
      NewItem("~H~auptdatei bestimmen...", cmSelectMainFile, kbNoKey, 43),
      NewItem("~M~eldungen auswerten...", cmEvalOptions, kbNoKey, 83),
      NewItem("~F~ehlermeldungen...", cmErrorMessages, kbNoKey, 84), NewLine(),
      NewItem("~L~etzte Fehlermeldung", cmShowError, kbNoKey, 86, "Ctrl-Q-W"),
      NewItem("~V~orherige Fehlerstelle", cmPrevError, kbCtrlF6, 87, "Ctrl-F6"),
      NewItem("~N~\x84"
              "chste Fehlerstelle",
              cmNextError, kbCtrlF7, 88, "Ctrl-F7"));
}

// "Dr~u~cken"
std::unique_ptr<TMenu> Drucken() {
  // The texts are starting values: UpdateVariableMenuTexts replaces one as soon as the descriptor
  // of its command supplies a different menuText.
  return NewMenu(NewItem("~M~arkierten Text drucken", cmPrintBlock, kbNoKey, 58, "Ctrl-K-P"),
                 NewItem("~D~ruck ausschalten", cmTogglePrinting, kbNoKey, 59),
                 NewItem("~W~arteschlange leeren", cmClearPrintQueue, kbNoKey, 60),
                 NewItem("~S~eitenvorschub ausf\x81hren", cmFormFeed, kbNoKey, 128));
}

// "~T~ools"
std::unique_ptr<TMenu> Tools() {
  // The key texts use the German key names, such as "Umschalt" for Shift, while the codes beside
  // them keep the kbShift names.
  return NewMenu(NewItem("~U~hr / Kalender", cmClock, kbNoKey, 44),
                 NewItem("~R~echner", cmCalculator, kbAltF8, 45, "Alt-F8"),
                 NewItem("~A~scii-Tabelle", cmAsciiTable, kbShiftF8, 46, "Umschalt-F8"),
                 NewItem("~T~astaturcodes", cmKeyCodes, kbCtrlF8, 79, "Ctrl-F8"),
                 NewItem("Ausgaben des ~1~. Programms", cmProgramOutputWindow, kbNoKey, 85),
                 NewItem("~D~OS-Fenster", cmDosOutputWindow, kbNoKey, 80),
                 NewItem("DOS-~B~ildschirm", cmShowUserScreen, kbAltF5, 78, "Alt-F5"),
                 NewItem("System-~I~nformation...", cmSystemInfo, kbNoKey, 4));
}

// "~O~ptionen"
std::unique_ptr<TMenu> Optionen() {
  // An entry holds just the command; what it does is registered elsewhere, as InstallIdle does for
  // cmScreenSaverOptions. The last two entries open the sub-menus for saving and loading built
  // above.
  return NewMenu(NewItem("~U~mgebung...", cmEnvironmentOptions, kbNoKey, 65),
                 NewItem("~E~ditorfenster...", cmEditorOptions, kbNoKey, 32),
                 NewItem("~D~rucker...", cmPrinterOptions, kbNoKey, 70),
                 NewItem("~M~aus und Tastatur...", cmMouseKeyboard, kbNoKey, 31),
                 NewItem("~F~arben...", cmColors, kbNoKey, 30),
                 NewItem("Bilds~c~hirmschoner...", cmScreenSaverOptions, kbNoKey, 132),
                 NewItem("B~i~ldschirmzeichensatz...", cmScreenFont, kbNoKey, 99),
                 NewItem("D~r~uckerzeichensatz...", cmPrinterFont, kbNoKey, 106), NewLine(),
                 NewItem("Makro ~a~ufnehmen...", cmRecordMacro, kbF4, 67, "F4"),
                 NewItem("Makroaufnahme ~b~eenden", cmStopRecording, kbCtrlF4, 68, "Ctrl-F4"),
                 NewItem("Ma~k~roliste...", cmMacroList, kbNoKey, 69),
                 NewItem("Makro ~w~iederholt abspielen...", cmRepeatMacro, kbNoKey, 75),
                 NewItem("Makros schri~t~tweise", cmMacroStepMode, kbAltF4, 116, "Alt-F4"),
                 NewLine(), NewSubMenu("~S~peichern", 97, OptionenSpeichern()),
                 NewSubMenu("~L~aden", 98, OptionenLaden()));
}

// "~F~enster"
std::unique_ptr<TMenu> Fenster() {
  // Four of the split literals guard a c or b after the umlaut, one the f of "ffnen": unsplit,
  // \x94 would take both f's into the escape and the text would not compile as meant.
  return NewMenu(NewItem("~N~\x84"
                         "chstes",
                         cmNext, kbF6, 23, "F6"),
                 NewItem("~V~orhergehendes", cmPrev, kbShiftF6, 24, "Umschalt-F6"),
                 NewItem("~G~r\x94sse/Bewegen", cmResize, kbCtrlF5, 25, "Ctrl-F5"),
                 NewItem("Voll~b~ild", cmZoom, kbF5, 26, "F5"),
                 NewItem("~S~ymbolgr\x94sse", cmMinimize, kbShiftF5, 92, "Umschalt-F5"), NewLine(),
                 NewItem("N~e~beneinander", cmTile, kbNoKey, 27),
                 NewItem("\x9A"
                         "berl~a~ppend",
                         cmCascade, kbNoKey, 28),
                 NewItem("Symbole ~o~rdnen", cmArrangeIcons, kbNoKey, 93), NewLine(),
                 NewItem("~S~chliessen", cmClose, kbAltF3, 12, "Alt-F3"),
                 NewItem("Schl~i~essen r\x81"
                         "ckg\x84ngig",
                         cmUndoClose, kbAltF6, 82, "Alt-F6"),
                 NewItem("~Z~willingsfenster \x94"
                         "ffnen",
                         cmTwinWindow, kbNoKey, 130),
                 NewItem("Obe~r~fl\x84"
                         "che neu initialisieren",
                         cmReinitDesktop, kbNoKey, 49),
                 NewLine(), NewItem("~L~iste...", cmWindowList, kbAlt0, 64, "Alt-0"));
}

// "?"
std::unique_ptr<TMenu> HelpMenu() {
  // The escape \x9A is split off because the b and e of "ber" are both hexadecimal digits and
  // would join it.
  return NewMenu(NewItem("\x9A"
                         "ber ~Q~uillora Editor...",
                         cmAbout, kbNoKey, 3),
                 NewLine(), NewItem("Hilfe-~I~ndex", cmHelpIndex, kbShiftF1, 122, "Umschalt-F1"),
                 NewLine(), NewItem("~H~ilfe verwenden", cmHelpOnHelp, kbNoKey, 111),
                 NewItem("Bedienung der ~F~enster", cmHelpWindows, kbNoKey, 110),
                 NewItem("Bedienung des ~E~ditors", cmHelpEditor, kbNoKey, 112),
                 NewItem("Hilfe zur ~P~arameterzeile", cmHelpCommandLine, kbNoKey, 113),
                 NewItem("Hilfe zum ~M~enusystem", cmHelpMenus, kbNoKey, 120));
}

}  // namespace

namespace {

// Searches depth first and returns the first match, so a command that stood in two menus would
// have just its first entry found and updated. The pointer belongs to the menu: look it up again
// after UpdateMenuTails, which cuts entries away and builds new ones.
TMenuItem* FindCommand(TMenu* menu, TCommand command) {
  if (!menu) return nullptr;
  for (const auto& p : menu->items) {
    // An entry that opens a sub-menu is searched through but is no match itself, whatever its
    // command holds.
    if (p->subMenu) {
      if (TMenuItem* q = FindCommand(p->subMenu.get(), command)) return q;
    } else if (!p->IsSeparator() && p->command == command) {
      return p.get();
    }
  }
  return nullptr;
}

// The menu (or sub-menu) that holds an entry with the command.
TMenu* MenuHolding(TMenu* menu, TCommand command) {
  if (!menu) return nullptr;
  for (const auto& p : menu->items) {
    // The same rules as in FindCommand, but the result is the list around the entry, which is what
    // cutting and appending need.
    if (!p->IsSeparator() && !p->subMenu && p->command == command) return menu;
    if (p->subMenu)
      if (TMenu* m = MenuHolding(p->subMenu.get(), command)) return m;
  }
  return nullptr;
}

// Removes the entries after the one with command `last`.
void TruncateAfter(TMenu* menu, TCommand last) {
  // MenuHolding gives null for a command that is in no menu, and then there is nothing to cut.
  if (!menu) return;
  for (int i = 0; i < menu->Count(); ++i) {
    if (!menu->At(i)->IsSeparator() && menu->At(i)->command == last) {
      // The anchor at index i stays: with the anchor at index 4, five entries remain.
      menu->Truncate(i + 1);
      return;
    }
  }
}

// True means that the text really changed, which keeps an idle pass without news from redrawing. A
// null item, from a command that is in no menu, counts as unchanged.
bool SetText(TMenuItem* item, std::string_view text) {
  if (!item || item->name == text) return false;
  item->name = std::string(text);
  return true;
}

// The bar built last, under its own type; it is not owned here. Use it through EditorMenuBar,
// which compares it with the program's current bar first.
TEditorMenuBar* g_menuBar = nullptr;

}  // namespace

// Takes over the finished menu tree, makes this bar the one EditorMenuBar knows and starts the
// count of open menu windows at zero.
TEditorMenuBar::TEditorMenuBar(const TRect& bounds, std::unique_ptr<TMenu> aMenu)
    : TMenuBar(bounds, std::move(aMenu)) {
  g_menuBar = this;
  AppState().openMenuWindows = 0;
  RegisterMenuWindowStreamTypes();
  // The two menus are recognised by their exact titles, tildes included, so a title changed in
  // InitMenuBar must be changed here as well or its pointer is not set by this loop. Only the top
  // level is looked at.
  for (const auto& p : menu->items) {
    if (p->subMenu && p->name == "~D~atei") fileMenu = p->subMenu.get();
    if (p->subMenu && p->name == "~T~ools") toolsMenu = p->subMenu.get();
  }
}

TMenuItem* TEditorMenuBar::FindItem(TCommand command) const {
  return FindCommand(menu, command);
}

TEditorMenuBar* EditorMenuBar() {
  // Null while the program has no menu bar or has another one than the last built here; the
  // callers in this file then do nothing.
  return TProgram::menuBar == g_menuBar && g_menuBar ? g_menuBar : nullptr;
}

// Can be called again whenever the appended entries change, as each call rebuilds them: a menu of
// five entries ending in the anchor grows to eight with a separator and two new ones, and the next
// call cuts it back to five before it appends.
void UpdateMenuTails() {
  TEditorMenuBar* bar = EditorMenuBar();
  if (!bar) return;
  const std::vector<TMenuTail>& tails = Commands().MenuTails();
  // Every menu that has a tail loses what follows its anchor first, then the tails (in the
  // order they came) append their entries.
  for (const TMenuTail& tail : tails) TruncateAfter(MenuHolding(bar->menu, tail.after), tail.after);
  // A separate loop, because two tails may share an anchor: cutting right before each appending
  // would remove what the first of them had just added.
  for (const TMenuTail& tail : tails) {
    // Looked up afresh, since the cutting may have removed this anchor along with the entries
    // below another one in the same menu. Such a tail is passed over.
    TMenu* menu = MenuHolding(bar->menu, tail.after);
    if (!menu || !tail.entries) continue;
    bool first = true;
    for (const TMenuTailEntry& e : tail.entries()) {
      // Entries without a text or command are left out before the separator is added, so a tail
      // with nothing usable leaves no stray line at the end of the menu.
      if (e.text.empty() || e.command == 0) continue;
      if (first) menu->Add(NewLine());
      first = false;
      // A copy, so that the trailing spaces can be cut off. The keys are for display, as the entry
      // itself gets kbNoKey.
      std::string keys = e.keyText;
      while (!keys.empty() && keys.back() == ' ') keys.pop_back();
      menu->Add(NewItem(e.text, e.command, kbNoKey, e.helpContext, keys));
    }
  }
  bar->DrawView();
}

// Runs in each idle pass, also while the program is busy, so the menuText functions should be
// quick. The result tells the pass whether open menus must be redrawn too.
bool UpdateVariableMenuTexts() {
  TEditorMenuBar* bar = EditorMenuBar();
  if (!bar) return false;
  bool changed = false;
  // The |= evaluates its right side even after a change was found; a short-circuiting || would
  // leave the later texts stale until another pass.
  for (const TCommandDescriptor& d : Commands().All())
    if (d.menuText) changed |= SetText(bar->FindItem(d.code), d.menuText());
  if (changed) bar->DrawView();
  return changed;
}

// Makes the bar one row high at the top of r, whatever height came in; r is a copy, so the
// caller's rectangle is untouched.
TMenuBar* TEditorApp::InitMenuBar(TRect r) {
  r.b.y = r.a.y + 1;
  // The order here is the order on the bar. Sub-menus are complete before the bar is constructed,
  // which lets its constructor find the file and tools menus at once.
  auto bar = NewMenu(
      NewSubMenu("~D~atei", hcFileMenu, Datei()),
      NewSubMenu("~B~earbeiten", hcEditMenu, Bearbeiten()),
      NewSubMenu("~S~uchen", hcSearchMenu, Suchen()),
      NewSubMenu("~E~ntwicklung", hcDevelopMenu, Entwicklung()),
      NewSubMenu("Dr~u~cken", hcPrintMenu, Drucken()), NewSubMenu("~T~ools", hcToolsMenu, Tools()),
      NewSubMenu("~O~ptionen", hcOptionsMenu, Optionen()),
      NewSubMenu("~F~enster", hcWindowMenu, Fenster()), NewSubMenu("?", hcHelpMenu, HelpMenu()));
  return new TEditorMenuBar(r, std::move(bar));
}

}  // namespace quill

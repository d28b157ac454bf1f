// The menu tree against its tables, and every pull-down on the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/editor_app.h"
#include "app/menu_bar.h"
#include "app_test_util.h"
#include "common/commands.h"
#include "platform/headless_display.h"
#include "textui/event.h"
#include "textui/menu.h"

namespace quill {
namespace {

// One expected menu entry. The rows of a menu must stand together and in menu order, because the
// table test pairs row n of a group with entry n of the menu.
struct TEntryRow {
  const char* menu;  // path of menu names joined by " > "
  const char* name;  // "" for a separator
  // Compared with the entry's param, the text at the right of the box. It can be filled while key
  // is kbNoKey, as with "Ctrl-K-R": the text is then only shown and the entry itself carries no
  // key code.
  const char* keyText;
  // Compared with the entry's keyCode; kbNoKey means the entry must not have one.
  TKeyCode key;
  uint16_t command;  // 0 for a sub-menu
  // Checked for commands and sub-menus alike, but not for separators, whose rows simply hold 0.
  uint16_t helpCtx;
};

// A sub-menu appears twice: as a row with command 0 in its parent, and as a group of its own under
// the longer path. Some names are split into two literals because a hex escape takes in all hex
// digits that follow: "\x99" directly before "ffnen" would swallow both letters f. Before a letter
// such as g or n no split is needed. Adding a menu entry means adding its row at the same position
// here.
const TEntryRow kRows[] = {
    {"~D~atei", "\x99~f~fnen...", "F3", kbF3, 1203, 7},
    {"~D~atei",
     "\x99"
     "ffnen mit ~J~okerzeichen...",
     "", kbNoKey, 1239, 76},
    {"~D~atei", "~N~eu", "", kbNoKey, 1201, 8},
    {"~D~atei", "~P~ick-Liste", "Ctrl-F3", kbCtrlF3, 205, 81},
    {"~D~atei", "~S~peichern", "F2", kbF2, 160, 9},
    {"~D~atei", "Speichern ~u~nter...", "", kbNoKey, 182, 10},
    {"~D~atei", "~A~lles speichern", "", kbNoKey, 180, 11},
    {"~D~atei", "\x8Enderungen ver~w~erfen", "", kbNoKey, 222, 131},
    {"~D~atei", "", "", kbNoKey, 0, 0},
    {"~D~atei", "~V~erzeichnis wechseln...", "", kbNoKey, 1204, 14},
    {"~D~atei", "~D~rucken...", "", kbNoKey, 181, 13},
    {"~D~atei", "D~O~S Shell", "Umschalt-F9", kbShiftF9, 1206, 15},
    {"~D~atei", "~B~eenden", "Alt-X", kbAltX, 1202, 16},
    {"~B~earbeiten", "E~x~tras", "", kbNoKey, 0, 109},
    {"~B~earbeiten", "~F~ormatieren", "", kbNoKey, 0, 124},
    {"~B~earbeiten", "", "", kbNoKey, 0, 0},
    {"~B~earbeiten", "Linie ~w~iederherstellen", "Alt-Ruecktaste", kbNoKey, 187, 51},
    {"~B~earbeiten", "", "", kbNoKey, 0, 0},
    {"~B~earbeiten", "~A~usschneiden", "Umschalt-Del", kbShiftDel, 20, 52},
    {"~B~earbeiten", "~K~opieren", "Ctrl-Ins", kbCtrlIns, 163, 53},
    {"~B~earbeiten", "~E~inf\x81gen", "Umschalt-Ins", kbNoKey, 22, 54},
    {"~B~earbeiten", "~Z~wischenablage zeigen", "", kbNoKey, 1232, 55},
    {"~B~earbeiten", "Zw~i~schenablage leeren", "", kbNoKey, 204, 61},
    {"~B~earbeiten", "", "", kbNoKey, 0, 0},
    {"~B~earbeiten", "~D~atei einf\x81gen...", "Ctrl-K-R", kbNoKey, 166, 62},
    {"~B~earbeiten", "Block ~s~peichern unter...", "Ctrl-K-W", kbNoKey, 165, 63},
    {"~B~earbeiten", "", "", kbNoKey, 0, 0},
    {"~B~earbeiten", "Zeichenhilfe f\x81r Linien ei~n~", "F7", kbF7, 169, 66},
    {"~B~earbeiten", "Spalteno~r~ientiert markieren", "F8", kbF8, 202, 77},
    {"~B~earbeiten", "", "", kbNoKey, 0, 0},
    {"~B~earbeiten", "~L~\x94schen", "Ctrl-Del", kbCtrlDel, 164, 56},
    {"~B~earbeiten > E~x~tras", "~D~atei-Information", "Ctrl-K-N", kbNoKey, 215, 114},
    {"~B~earbeiten > E~x~tras", "~Z~\x84hler initialisieren...", "Ctrl-Q-M", kbNoKey, 173, 102},
    {"~B~earbeiten > E~x~tras", "~W~eiterz\x84hlen", "Ctrl-M", kbNoKey, 174, 103},
    {"~B~earbeiten > E~x~tras", "Block ~s~ortieren...", "Ctrl-K-A", kbNoKey, 158, 121},
    {"~B~earbeiten > E~x~tras",
     "ANSI\x1D"
     "ASCII-~K~onvertierung...",
     "", kbNoKey, 207, 89},
    {"~B~earbeiten > E~x~tras", "~A~scii-Code zeigen", "Ctrl-Q-I", kbNoKey, 177, 108},
    {"~B~earbeiten > E~x~tras", "Chi~f~frieren", "", kbNoKey, 175, 104},
    {"~B~earbeiten > E~x~tras", "D~e~chiffrieren", "", kbNoKey, 176, 105},
    {"~B~earbeiten > E~x~tras", "~1~/5 Sec. Warten", "Umschalt-F12", kbShiftF12, 1258, 115},
    {"~B~earbeiten > ~F~ormatieren", "Linie ze~n~trieren...", "Ctrl-Q-Z", kbNoKey, 194, 71},
    {"~B~earbeiten > ~F~ormatieren", "Linie im Bl~o~cksatz...", "Ctrl-Q-O", kbNoKey, 195, 72},
    {"~B~earbeiten > ~F~ormatieren", "Block zen~t~rieren...", "Ctrl-K-Z", kbNoKey, 167, 73},
    {"~B~earbeiten > ~F~ormatieren", "Text i~m~ Blocksatz...", "Ctrl-K-O", kbNoKey, 168, 74},
    {"~B~earbeiten > ~F~ormatieren", "Text fo~r~matieren...", "Ctrl-K-X", kbNoKey, 157, 123},
    {"~B~earbeiten > ~F~ormatieren", "", "", kbNoKey, 0, 0},
    {"~B~earbeiten > ~F~ormatieren", "Block ~G~rossbuchstaben", "Ctrl-K-G", kbNoKey, 161, 117},
    {"~B~earbeiten > ~F~ormatieren", "Block K~l~einbuchstaben", "Ctrl-K-E", kbNoKey, 178, 118},
    {"~B~earbeiten > ~F~ormatieren", "Blo~c~k Klein\x1DGross", "Ctrl-K-F", kbNoKey, 179, 119},
    {"~S~uchen", "~S~uchen...", "Ctrl-Q-F", kbNoKey, 183, 18},
    {"~S~uchen", "~E~rsetzen...", "Ctrl-Q-A", kbNoKey, 185, 19},
    {"~S~uchen", "Suchen ~w~iederholen", "Ctrl-L", kbNoKey, 184, 20},
    {"~S~uchen", "I~n~ allen Dateien suchen...", "", kbNoKey, 214, 107},
    {"~S~uchen", "In ~a~llen Dateien ersetzen...", "", kbNoKey, 203, 5},
    {"~S~uchen", "~G~ehe zu Zeilennummer...", "Ctrl-Q-N", kbNoKey, 186, 21},
    {"~S~uchen", "", "", kbNoKey, 0, 0},
    {"~S~uchen", "~L~aufzeitfehler suchen...", "", kbNoKey, 208, 90},
    {"~S~uchen", "~M~AP-Datei angeben...", "", kbNoKey, 1246, 91},
    {"~E~ntwicklung", "1. Programm starten", "F9", kbF9, 191, 38},
    {"~E~ntwicklung", "2. Programm starten", "Ctrl-F9", kbCtrlF9, 192, 39},
    {"~E~ntwicklung", "3. Programm starten", "Alt-F9", kbAltF9, 193, 47},
    {"~E~ntwicklung", "", "", kbNoKey, 0, 0},
    {"~E~ntwicklung", "~T~ochterprogramme bestimmen", "", kbNoKey, 0, 129},
    {"~E~ntwicklung", "~O~ptionen und Parameter...", "", kbNoKey, 1224, 40},
    {"~E~ntwicklung", "~H~auptdatei bestimmen...", "", kbNoKey, 1225, 43},
    {"~E~ntwicklung", "~M~eldungen auswerten...", "", kbNoKey, 1243, 83},
    {"~E~ntwicklung", "~F~ehlermeldungen...", "", kbNoKey, 1244, 84},
    {"~E~ntwicklung", "", "", kbNoKey, 0, 0},
    {"~E~ntwicklung", "~L~etzte Fehlermeldung", "Ctrl-Q-W", kbNoKey, 170, 86},
    {"~E~ntwicklung", "~V~orherige Fehlerstelle", "Ctrl-F6", kbCtrlF6, 171, 87},
    {"~E~ntwicklung",
     "~N~\x84"
     "chste Fehlerstelle",
     "Ctrl-F7", kbCtrlF7, 172, 88},
    {"~E~ntwicklung > ~T~ochterprogramme bestimmen", "~1~. Programm bestimmen...", "", kbNoKey,
     1219, 41},
    {"~E~ntwicklung > ~T~ochterprogramme bestimmen", "~2~. Programm bestimmen...", "", kbNoKey,
     1221, 42},
    {"~E~ntwicklung > ~T~ochterprogramme bestimmen", "~3~. Programm bestimmen...", "", kbNoKey,
     1229, 48},
    {"Dr~u~cken", "~M~arkierten Text drucken", "Ctrl-K-P", kbNoKey, 188, 58},
    {"Dr~u~cken", "~D~ruck ausschalten", "", kbNoKey, 1233, 59},
    {"Dr~u~cken", "~W~arteschlange leeren", "", kbNoKey, 189, 60},
    {"Dr~u~cken", "~S~eitenvorschub ausf\x81hren", "", kbNoKey, 1270, 128},
    {"~T~ools", "~U~hr / Kalender", "", kbNoKey, 1227, 44},
    {"~T~ools", "~R~echner", "Alt-F8", kbAltF8, 1226, 45},
    {"~T~ools", "~A~scii-Tabelle", "Umschalt-F8", kbShiftF8, 1228, 46},
    {"~T~ools", "~T~astaturcodes", "Ctrl-F8", kbCtrlF8, 1241, 79},
    {"~T~ools", "Ausgaben des ~1~. Programms", "", kbNoKey, 1245, 85},
    {"~T~ools", "~D~OS-Fenster", "", kbNoKey, 1242, 80},
    {"~T~ools", "DOS-~B~ildschirm", "Alt-F5", kbAltF5, 1240, 78},
    {"~T~ools", "System-~I~nformation...", "", kbNoKey, 1209, 4},
    {"~O~ptionen", "~U~mgebung...", "", kbNoKey, 1236, 65},
    {"~O~ptionen", "~E~ditorfenster...", "", kbNoKey, 1212, 32},
    {"~O~ptionen", "~D~rucker...", "", kbNoKey, 1237, 70},
    {"~O~ptionen", "~M~aus und Tastatur...", "", kbNoKey, 1211, 31},
    {"~O~ptionen", "~F~arben...", "", kbNoKey, 1210, 30},
    {"~O~ptionen", "Bilds~c~hirmschoner...", "", kbNoKey, 1271, 132},
    {"~O~ptionen", "B~i~ldschirmzeichensatz...", "", kbNoKey, 209, 99},
    {"~O~ptionen", "D~r~uckerzeichensatz...", "", kbNoKey, 213, 106},
    {"~O~ptionen", "", "", kbNoKey, 0, 0},
    {"~O~ptionen", "Makro ~a~ufnehmen...", "F4", kbF4, 200, 67},
    {"~O~ptionen", "Makroaufnahme ~b~eenden", "Ctrl-F4", kbCtrlF4, 201, 68},
    {"~O~ptionen", "Ma~k~roliste...", "", kbNoKey, 198, 69},
    {"~O~ptionen", "Makro ~w~iederholt abspielen...", "", kbNoKey, 199, 75},
    {"~O~ptionen", "Makros schri~t~tweise", "Alt-F4", kbAltF4, 1259, 116},
    {"~O~ptionen", "", "", kbNoKey, 0, 0},
    {"~O~ptionen", "~S~peichern", "", kbNoKey, 0, 97},
    {"~O~ptionen", "~L~aden", "", kbNoKey, 0, 98},
    {"~O~ptionen > ~S~peichern", "~O~ptionen speichern...", "", kbNoKey, 1215, 33},
    {"~O~ptionen > ~S~peichern",
     "O~b~erfl\x84"
     "che speichern...",
     "", kbNoKey, 1213, 35},
    {"~O~ptionen > ~S~peichern", "~M~akros speichern...", "", kbNoKey, 1247, 95},
    {"~O~ptionen > ~S~peichern", "~Z~eichens\x84tze speichern...", "", kbNoKey, 210, 100},
    {"~O~ptionen > ~L~aden", "~O~ptionen laden...", "", kbNoKey, 1217, 34},
    {"~O~ptionen > ~L~aden",
     "O~b~erfl\x84"
     "che laden...",
     "", kbNoKey, 1214, 36},
    {"~O~ptionen > ~L~aden", "~M~akros laden...", "", kbNoKey, 1248, 96},
    {"~O~ptionen > ~L~aden", "~Z~eichens\x84tze laden...", "", kbNoKey, 211, 101},
    {"~F~enster",
     "~N~\x84"
     "chstes",
     "F6", kbF6, 7, 23},
    {"~F~enster", "~V~orhergehendes", "Umschalt-F6", kbShiftF6, 8, 24},
    {"~F~enster", "~G~r\x94sse/Bewegen", "Ctrl-F5", kbCtrlF5, 6, 25},
    {"~F~enster", "Voll~b~ild", "F5", kbF5, 5, 26},
    {"~F~enster", "~S~ymbolgr\x94sse", "Umschalt-F5", kbShiftF5, 15, 92},
    {"~F~enster", "", "", kbNoKey, 0, 0},
    {"~F~enster", "N~e~beneinander", "", kbNoKey, 25, 27},
    {"~F~enster",
     "\x9A"
     "berl~a~ppend",
     "", kbNoKey, 26, 28},
    {"~F~enster", "Symbole ~o~rdnen", "", kbNoKey, 212, 93},
    {"~F~enster", "", "", kbNoKey, 0, 0},
    {"~F~enster", "~S~chliessen", "Alt-F3", kbAltF3, 4, 12},
    {"~F~enster",
     "Schl~i~essen r\x81"
     "ckg\x84ngig",
     "Alt-F6", kbAltF6, 206, 82},
    {"~F~enster",
     "~Z~willingsfenster \x94"
     "ffnen",
     "", kbNoKey, 221, 130},
    {"~F~enster",
     "Obe~r~fl\x84"
     "che neu initialisieren",
     "", kbNoKey, 1231, 49},
    {"~F~enster", "", "", kbNoKey, 0, 0},
    {"~F~enster", "~L~iste...", "Alt-0", kbAlt0, 190, 64},
    {"?",
     "\x9A"
     "ber ~Q~uillora Editor...",
     "", kbNoKey, 1207, 3},
    {"?", "", "", kbNoKey, 0, 0},
    {"?", "Hilfe-~I~ndex", "Umschalt-F1", kbShiftF1, 1261, 122},
    {"?", "", "", kbNoKey, 0, 0},
    {"?", "~H~ilfe verwenden", "", kbNoKey, 1252, 111},
    {"?", "Bedienung der ~F~enster", "", kbNoKey, 1251, 110},
    {"?", "Bedienung des ~E~ditors", "", kbNoKey, 1253, 112},
    {"?", "Hilfe zur ~P~arameterzeile", "", kbNoKey, 1254, 113},
    {"?", "Hilfe zum ~M~enusystem", "", kbNoKey, 1260, 120},
};

// Titles in bar order, with the hot letter between tildes. The index is shared with kBarContexts
// and with the screen shots of the pull-down tests, so a new title has to go into the same place
// in each.
const char* const kBar[] = {"~D~atei",       "~B~earbeiten", "~S~uchen",
                            "~E~ntwicklung", "Dr~u~cken",    "~T~ools",
                            "~O~ptionen",    "~F~enster",    "?"};
// Parallel to kBar: entry i is the help context of title i, for example 6 for "~D~atei" and 2 for
// "?".
const uint16_t kBarContexts[] = {6, 50, 17, 37, 57, 94, 29, 22, 2};

// Follows a path of menu names down from root and returns the last menu, or null as soon as one
// part has no sub-menu of that name. For "~B~earbeiten > E~x~tras" the first part ends at 12, the
// next starts at 15 and runs to the end. Names are compared with their tildes. The result stays
// owned by the item that holds it.
TMenu* MenuAt(TMenu* root, const std::string& path) {
  TMenu* m = root;
  size_t start = 0;
  while (m) {
    size_t end = path.find(" > ", start);
    // For the last part no separator is found, and npos as the length makes substr take the whole
    // rest.
    std::string part = path.substr(start, end == std::string::npos ? end : end - start);
    TMenu* next = nullptr;
    // Plain entries and separators are passed over since they have no sub-menu. The loop does not
    // stop at a hit, so of two sub-menus with equal names the later one would be taken.
    for (const auto& p : m->items)
      if (p->subMenu && p->name == part) next = p->subMenu.get();
    // Null when the part was not found: either the return below hands it on, or the loop condition
    // ends the walk.
    m = next;
    if (end == std::string::npos) return m;
    // Steps over the three characters of " > ".
    start = end + 3;
  }
  return nullptr;
}

// Drops the tildes that mark the hot letter, giving the text as it stands on the screen:
// "Dr~u~cken" becomes "Drucken", 7 characters. Column sums must use this length, not that of the
// raw name.
std::string Visible(const std::string& s) {
  std::string out;
  for (char c : s)
    if (c != '~') out += c;
  return out;
}

// Each test creates its TEditorApp as a local variable, so the application is gone before the
// display it was given is destroyed.
class MenuTreeTest : public ::testing::Test {
 protected:
  TScratchDir dir;
  THeadlessDisplay display{80, 25};
};

TEST_F(MenuTreeTest, BarTitlesAndContexts) {
  TEditorApp app(display, {});
  TMenu* root = EditorMenuBar()->menu;
  // Must be an ASSERT: with fewer titles the loop below would ask for entries that do not exist.
  ASSERT_EQ(root->Count(), 9);
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(root->At(i)->name, kBar[i]);
    EXPECT_EQ(root->At(i)->helpCtx, kBarContexts[i]) << kBar[i];
    EXPECT_TRUE(root->At(i)->IsSubMenu());
  }
}

// Walks kRows once beside the real menus. A change of the menu path closes the count of the
// previous menu and looks up the next one; within a group the index moves on by one per row.
TEST_F(MenuTreeTest, EveryEntryAsTheTablesGiveIt) {
  TEditorApp app(display, {});
  TMenu* root = EditorMenuBar()->menu;
  std::string menuName;
  int index = 0;
  TMenu* m = nullptr;
  for (const TEntryRow& r : kRows) {
    // Compares contents, since menuName is a std::string. It starts empty, so the first row always
    // enters here, with m still null and nothing to count.
    if (menuName != r.menu) {
      if (m) {
        // Finds entries the menu has beyond its table rows; missing ones are found by the bound
        // check further down.
        EXPECT_EQ(m->Count(), index) << menuName;
      }
      menuName = r.menu;
      index = 0;
      m = MenuAt(root, menuName);
      // Ends the test, as m is dereferenced right after this.
      ASSERT_NE(m, nullptr) << menuName;
    }
    // Keeps At within range when the menu is shorter than its group of rows.
    ASSERT_LT(index, m->Count()) << menuName;
    // The index advances here, before the separator check can skip the rest, so separators count
    // as entries too.
    const TMenuItem* item = m->At(index++);
    SCOPED_TRACE(menuName + " / " + r.name);
    EXPECT_EQ(item->name, r.name);
    // The name comparison above has already shown that the row is a separator as well; key,
    // context and command carry no meaning for it.
    if (item->IsSeparator()) continue;
    EXPECT_EQ(item->param, r.keyText);
    EXPECT_EQ(item->keyCode, r.key);
    EXPECT_EQ(item->helpCtx, r.helpCtx);
    // Separators also have command 0 in the table but have left the loop by now, so 0 can only
    // mean a sub-menu here.
    if (r.command == 0)
      EXPECT_TRUE(item->IsSubMenu());
    else
      EXPECT_EQ(item->command, r.command);
  }
  // The last group has no following row that would trigger its count check, so it is made here.
  EXPECT_EQ(m->Count(), index) << menuName;
}

// Opens the bar menu number `which` and returns the screen rows while it is open.
struct TOpenMenu {
  // Index y is the screen line in both. A row has one character per cell, an attribute line two
  // hex digits per cell, so the colour of column 4 is found at positions 8 and 9.
  std::vector<std::string> rows, attrs;
};

// Copies the screen as it is at this moment. Called from checkpoints, since the menu is closed
// again by the time the run is over and the checks begin. The 25 lines match the fixture's
// display.
TOpenMenu Capture(THeadlessDisplay& display) {
  TOpenMenu out;
  for (int y = 0; y < 25; ++y) {
    out.rows.push_back(display.Row(y));
    out.attrs.push_back(display.RowAttrs(y));
  }
  return out;
}

// Checks that the rows show every entry of menu in one box: text at the left, key text at
// the right, greyed exactly when disabled.
void ExpectBox(const TOpenMenu& s, const TMenu* menu, const std::string& label) {
  // The box row of the first entry.
  const std::string first = Visible(menu->At(0)->name);
  // Stays -1 until the box is found, which also ends the search loop.
  int row = -1;
  size_t col = std::string::npos;
  for (int y = 1; y < 25 && row < 0; ++y) {
    size_t x = s.rows[y].find(first);
    // The text counts only if the box frame stands two columns to its left, so the same words
    // elsewhere on the screen are not taken for the menu. The lower limit on x keeps x - 2 inside
    // the line.
    if (x != std::string::npos && x >= 3 && s.rows[y][x - 2] == '\xB3') {
      row = y;
      col = x;
    }
  }
  // Leaves only this function, not the calling test, so a loop over several menus goes on with the
  // next one.
  ASSERT_GE(row, 0) << label << ": " << first;
  // Needs a live application, because the menu bar is asked for its colours. Only the low byte is
  // kept, as a screen cell has one attribute byte. Disabled() below is also asked now, after the
  // run, while the shot is older; a command whose state changed in between would make the
  // comparison fail.
  uint8_t normal = static_cast<uint8_t>(TProgram::menuBar->GetColor(0x0301) & 0xFF);
  uint8_t greyed = static_cast<uint8_t>(TProgram::menuBar->GetColor(0x0202) & 0xFF);
  // Two hex digits and the closing zero.
  char hex[3];
  for (int i = 0; i < menu->Count(); ++i) {
    const TMenuItem* item = menu->At(i);
    // Entries take one line each, separators included, so entry i stands i lines below the first.
    const std::string& line = s.rows[row + i];
    SCOPED_TRACE(label + " row " + std::to_string(i));
    if (item->IsSeparator()) {
      // A separator joins the frame with a tee in the column where the other lines have the
      // vertical bar.
      EXPECT_EQ(line[col - 2], '\xC3');
      continue;
    }
    EXPECT_EQ(line.substr(col, Visible(item->name).size()), Visible(item->name));
    if (!item->param.empty()) {
      // The search begins behind the entry's name, so that a name containing the same characters
      // cannot pass for the key text.
      size_t k = line.find(item->param, col + Visible(item->name).size());
      EXPECT_NE(k, std::string::npos) << line;
    }
    if (item->IsSubMenu()) continue;
    // The cell after the first one of the text (the first may be the hot letter); the first
    // entry is highlighted when the menu opens.
    if (i == 0) continue;
    std::snprintf(hex, sizeof hex, "%02X", item->Disabled() ? greyed : normal);
    size_t cell = col + 1;
    // Moves past a hot letter in second place, which has its own colour. In "D~O~S Shell" the cell
    // at col + 1 is the O, so the S is taken; in "~N~eu" the cell at col + 1 is already the plain
    // e.
    if (item->name.size() > 1 && item->name[1] == '~') cell = col + 2;
    // Both sides are two upper-case hex digits, so a failure prints the attributes directly.
    EXPECT_EQ(s.attrs[row + i].substr(cell * 2, 2), hex) << Visible(item->name);
  }
}

// The whole script is queued before the application exists. Run then works through it, and the
// checkpoints take a shot of each menu between the key that opens it and the Esc that closes it.
TEST_F(MenuTreeTest, EveryPullDownByAltLetterOnTheScreen) {
  // In the order of kBar, so hot[i] opens title i: 'u' belongs to "Dr~u~cken". The ninth title has
  // no letter and is handled separately.
  const char hot[] = {'d', 'b', 's', 'e', 'u', 't', 'o', 'f'};
  // Sized in advance because the checkpoints store by index and not in bar order: "?" comes first
  // but goes into place 8.
  std::vector<TOpenMenu> shots(9);
  // "?" has no letter: F10 selects "~D~atei", Left wraps to "?", Down opens it.
  display.PushKey(kbF10);
  display.PushKey(kbLeft);
  display.PushKey(kbDown);
  display.PushCheckpoint([&] { shots[8] = Capture(display); });
  // After F10 two Esc are sent, one for the pull-down and one for the bar; a menu opened by its
  // Alt letter below gets one.
  display.PushKey(kbEsc);
  display.PushKey(kbEsc);
  for (int i = 0; i < 8; ++i) {
    display.PushKey(GetAltCode(hot[i]));
    // The index must be captured by value. The checkpoint runs inside Run, long after this loop
    // has ended and its i is gone.
    display.PushCheckpoint([&, i] { shots[i] = Capture(display); });
    display.PushKey(kbEsc);
  }
  TEditorApp app(display, {});
  app.Run();
  TMenu* root = EditorMenuBar()->menu;
  for (int i = 0; i < 9; ++i) ExpectBox(shots[i], root->At(i)->subMenu.get(), kBar[i]);
}

// Covers moving between open menus and opening sub-menus by letter, all in one script: "Suchen" by
// arrows, then "Bearbeiten" beside it, then its two sub-menus.
TEST_F(MenuTreeTest, ArrowsWalkTheBarAndHotLettersOpenSubMenus) {
  TOpenMenu search, extras, format;
  display.PushKey(kbF10);
  // F10 starts at index 0, so two steps to the right reach index 2, "Suchen".
  display.PushKey(kbRight);
  display.PushKey(kbRight);
  display.PushKey(kbEnter);
  display.PushCheckpoint([&] { search = Capture(display); });
  display.PushKey(kbLeft);  // closes "Suchen", opens "Bearbeiten"
  // The hot letter of "E~x~tras", typed without Alt since the pull-down is already open.
  display.PushKey('x');
  display.PushCheckpoint([&] { extras = Capture(display); });
  // Closes only the sub-menu. "Bearbeiten" has to stay open, or the 'f' would not reach its entry
  // "~F~ormatieren".
  display.PushKey(kbEsc);
  display.PushKey('f');
  display.PushCheckpoint([&] { format = Capture(display); });
  // Three levels are open here: the sub-menu, the pull-down and the bar.
  display.PushKey(kbEsc);
  display.PushKey(kbEsc);
  display.PushKey(kbEsc);
  TEditorApp app(display, {});
  app.Run();
  TMenu* root = EditorMenuBar()->menu;
  ExpectBox(search, root->At(2)->subMenu.get(), "Suchen");
  // Index 1 of the bar is "Bearbeiten"; its entries 0 and 1 are the two sub-menus, as in kRows.
  ExpectBox(extras, root->At(1)->subMenu->At(0)->subMenu.get(), "Extras");
  ExpectBox(format, root->At(1)->subMenu->At(1)->subMenu.get(), "Formatieren");
}

TEST_F(MenuTreeTest, MouseOpensEveryPullDown) {
  std::vector<TOpenMenu> shots(9);
  // Bar titles from column 1, each with one blank either side.
  int x = 1;
  for (int i = 0; i < 9; ++i) {
    // "Datei" takes 5 + 2 = 7 columns, so the first click falls on column 2, its first letter, and
    // the next title starts at 8 with its click on 9.
    const int width = static_cast<int>(Visible(kBar[i]).size()) + 2;
    display.PushMouse(TMouseAction::Press, x + 1, 0);
    display.PushMouse(TMouseAction::Release, x + 1, 0);
    // Taken after the button is released, so it also shows that the pull-down stays open without
    // the button held.
    display.PushCheckpoint([&, i] { shots[i] = Capture(display); });
    display.PushKey(kbEsc);
    display.PushKey(kbEsc);
    x += width;
  }
  TEditorApp app(display, {});
  app.Run();
  TMenu* root = EditorMenuBar()->menu;
  for (int i = 0; i < 9; ++i) ExpectBox(shots[i], root->At(i)->subMenu.get(), kBar[i]);
}

}  // namespace
}  // namespace quill

/*
 * Ties the German labels of the colour dialog to entries of the application palette and runs the
 * dialog on them. The table is converted into the dialog's own group type, the dialog starts from
 * the host's palette, and the edited palette goes back to the host only after OK. The position of
 * an item decides just where it is listed, while its number decides which colour it edits.
 */
#include "app/colour_groups.h"

#include "common/help_contexts.h"
#include "textui/desktop.h"
#include "textui/modal_view.h"
#include "textui/program.h"

namespace quill {

const std::vector<TColourGroup>& ColourGroups() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid, and the names may be views because they point at literals. Numbers need not ascend
  // within a group: 62 stands between 49 and 50, and 81 and 82 come before 15. A literal is split
  // where a hex digit follows an escape, as in "\x84" "che", since the "c" would otherwise join
  // the escape.
  static const std::vector<TColourGroup> groups = {
      {"Oberfl\x84"
       "che",
       {{"Farbe", 1}}},
      {"Menus",
       {{"Normal", 2},
        {"Deaktiviert", 3},
        {"Kurzschl\x81ssel", 4},
        {"Angew\x84hlt", 5},
        {"Angew\x84hlt deakt.", 6},
        {"Gew\x84hlter Schl\x81ssel", 7}}},
      {"Dialoge", {{"Rahmen/Hintergrund", 33},     {"Rahmen-Symbole", 34},
                   {"Bildlaufleisten", 35},        {"Bildlaufl.-Symbole", 36},
                   {"Statischer Text", 37},        {"Label normal", 38},
                   {"Label angew\x84hlt", 39},     {"Label Kurzschl\x81ssel", 40},
                   {"Knopf normal", 41},           {"Knopf vorgegeben", 42},
                   {"Knopf angew\x84hlt", 43},     {"Knopf deaktiviert", 44},
                   {"Knopf Kurzschl\x81ssel", 45}, {"Knopf Schatten", 46},
                   {"Wahlfeld normal", 47},        {"Wahlfeld angew\x84hlt", 48},
                   {"Wahlfeld Schl\x81ssel", 49},  {"Ung\x81ltiges Wahlfeld", 62},
                   {"Eingabe normal", 50},         {"Eingabe angew\x84hlt", 51},
                   {"Eingabe Pfeil", 52},          {"History Pfeil", 53},
                   {"History Knopf", 54},          {"History Balken ", 55},
                   {"History Symbole", 56},        {"Dateiliste normal", 57},
                   {"Liste fokussiert", 58},       {"Liste angew\x84hlt", 59},
                   {"Liste Trennstrich", 60},      {"Datei-Infotafel", 61}}},
      {"Editorfenster",
       {{"Rahmen passiv", 8},
        {"Rahmen aktiv", 9},
        {"Rahmen Symbole", 10},
        {"Bildlaufleisten", 11},
        {"Bildlaufl. Symbole", 12},
        {"Normaler Text", 13},
        {"Markierter Text", 14},
        {"Seitenende normal", 81},
        {"Seitenende markiert", 82},
        {"Suchposition", 15},
        {"Fehlermeldung", 72}}},
      {"DOS-Fenster",
       {{"Rahmen passiv", 64},
        {"Rahmen aktiv", 65},
        {"Rahmen Symbole", 66},
        {"Bildlaufleisten", 67},
        {"Bildlaufl. Symbole", 68}}},
      {"Kalender",
       {{"Rahmen passiv", 16},
        {"Rahmen aktiv", 17},
        {"Rahmen Symbole", 18},
        {"Normale Daten", 21},
        {"Aktuelles Datum", 22}}},
      {"Ascii-Tabelle",
       {{"Rahmen passiv", 24}, {"Rahmen aktiv", 25}, {"Rahmen Symbole", 26}, {"Text", 29}}},
      {"Suchanzeige",
       {{"Rahmen passiv", 160},
        {"Rahmen aktiv", 161},
        {"Rahmen Symbole", 162},
        {"Bildlaufleisten", 163},
        {"Bildlaufl. Symbole", 164},
        {"Normaler Text", 165},
        {"Markierter Text", 166}}},
      {"Tastenabfrage",
       {{"Rahmen/Hintergrund", 129}, {"Rahmen Symbole", 130}, {"Statischer Text", 133}}},
      {"Hilfefenster",
       {{"Rahmen aktiv", 74},
        {"Rahmen-Symbole", 75},
        {"Bildlaufleisten", 76},
        {"Bildlaufl.-Symbole", 77},
        {"Normaler Text", 78},
        {"Querverweis", 79},
        {"Aktiver Querverweis", 80}}},
  };
  return groups;
}

std::vector<TColorGroup> ColourDialogGroups() {
  std::vector<TColorGroup> out;
  for (const TColourGroup& g : ColourGroups()) {
    // The names are copied into strings here, so the dialog's groups do not depend on the table.
    // The finished group is moved into the result, which spares a second copy of its items.
    TColorGroup group{std::string(g.Name), {}};
    for (const TColourItem& item : g.Items)
      group.items.push_back({std::string(item.Name), item.PaletteIndex});
    out.push_back(std::move(group));
  }
  return out;
}

bool RunColourDialog(TOptionsHost& host) {
  // The dialog gets the current palette as its starting point, and edits stay inside it until they
  // are handed over below.
  TModalView<TColorDialog> d(host.ApplicationPalette(), ColourDialogGroups());
  d->helpCtx = hcColors;
  // Any end code other than cmOK counts as a cancel and leaves the application palette untouched.
  bool ok = d.Run() == cmOK;
  std::string palette = d->Palette();
  if (ok) host.SetApplicationPalette(palette);
  return ok;
}

}  // namespace quill

#pragma once
// The program's commands of the MAP-file lookup: "Laufzeitfehler suchen..." (cmFindRuntimeError)
// and "MAP-Datei angeben..." (cmMapFile).
#include <string>

namespace quill {

// The address of the last lookup ("0000:0000" at start; it lives until the program ends).
std::string& LastRuntimeAddress();

class TDialog;

// The dialog "Laufzeitfehler suchen" (39 x 8) as it is built.
TDialog* MakeRuntimeAddressDialog();
// Asks for the address (again after an invalid one, with the input kept); empty on Abbruch.
std::string AskRuntimeAddress();
// The lookup of address in mapFile with its messages; the one position found replaces the
// error list and is shown like an evaluation's error. True when it was shown.
bool LookupRuntimeError(const std::string& mapFile, const std::string& address);
// cmFindRuntimeError: both, with the MAP file of the options.
void FindRuntimeErrorCommand(const std::string& mapFile);
// cmMapFile: the file dialog "MAP-Datei bestimmen"; true when the setting changed (OK takes
// the chosen name, "Löschen" empties it, Abbruch changes nothing).
bool MapFileCommand(std::string& mapFile);

}  // namespace quill

/*
 * Interprets the parameter list without opening files or writing to the screen. Each function
 * makes its own pass over the same arguments and picks out what it knows, so the calls do not
 * depend on one another, and a switch that none of them knows is passed over silently. Bad cursor
 * values come back as messages in the result for the caller to show.
 */
#include "app/command_line.h"

#include <cctype>

namespace quill {

bool IsSwitch(std::string_view param) {
  // A lone "-" is a switch too and so never becomes a file mask.
  return param.size() >= 1 && param[0] == '-';
}

bool IsHelpRequest(const TArgs& args) {
  if (args.empty()) return false;
  const std::string& p = args[0];
  if (p == "--help") return true;
  if (!p.empty() && p[0] == '?') return true;
  // Only the character after the dash counts, so "-help" is accepted as well. "--help" needs its
  // own test above because its second character is another dash.
  return p.size() >= 2 && p[0] == '-' && (p[1] == '?' || p[1] == 'H' || p[1] == 'h');
}

bool IsVersionRequest(const TArgs& args) {
  return !args.empty() && args[0] == "--version";
}

const std::vector<std::string>& HelpTextLines() {
  static const std::vector<std::string> lines = {
      "",
      "Aufrufsyntax:",
      "",
      " QUILL [<Parameter> [<Parameter> [...]]] [<Dateimaske> [<Dateimaske>] [...]]]",
      "Folgende Parameter sind g\x81ltig:",
      "",
      " -D<Oberfl\x84"
      "chendatei>[.DSK] : Oberfl\x84"
      "che wiederherstellen",
      " -O<Optionendatei>[.ED]     : Optionen, Farben etc. lesen",
      " -M<Makrodatei>[.MAC]       : Makros lesen",
      " -F<Zeichensatzdatei>[.FON] : Zeichens\x84tze lesen",
      " -A<Name f\x81r alle Dateien>  : Alle Konfigurationsdateien mit diesem Namen lesen",
      "",
      " -Z<Nummer>                 : Cursorzeile in der zuletzt geladenen Datei",
      " -S<Nummer>                 : Cursorspalte in der zuletzt geladenen Datei",
      "",
      " -C<C,L oder M>             : Standard-Farbpalette Color, LCD oder Monochrom",
      "",
      "Falls kein entsprechender Parameter angegeben wird, gilt bei den Parametern -D,",
      "-O, -M, -F und -A QUILL.* als Vorgabe.",
      "",
      "Unter <Dateimaske> k\x94nnen auch DOS-Jokerzeichen angegeben werden.",
      "",
      "Im Hilfemen\x81 (?) finden Sie genauere Angaben zur Parameterzeile.",
  };
  return lines;
}

// The parameter must be exactly two characters long: "-n" counts, "-Nx" does not.
bool NoReportSwitch(const TArgs& args) {
  for (const auto& a : args)
    if (a.size() == 2 && a[0] == '-' && (a[1] == 'N' || a[1] == 'n')) return true;
  return false;
}

namespace {

// Pascal's Val on a short field: an optional sign and digits, nothing else.
std::optional<long> ParseNumber(std::string_view s) {
  size_t i = 0;
  bool negative = false;
  // The sign is stepped over in either case, and only "-" sets the flag. An empty field or a sign
  // alone is then refused by the next test.
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  if (i == s.size()) return std::nullopt;
  long v = 0;
  for (; i < s.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return std::nullopt;
    // There is no overflow check here; the caller must keep the field short, as
    // ParseCursorSwitches does with five characters.
    v = v * 10 + (s[i] - '0');
  }
  return negative ? -v : v;
}

}  // namespace

TCursorRequest ParseCursorSwitches(const TArgs& args) {
  TCursorRequest req;
  for (const auto& a : args) {
    if (a.size() < 2 || a[0] != '-') continue;
    char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(a[1])));
    if (kind != 'Z' && kind != 'S') continue;
    // "-Z120" gives the field "120". A bare "-Z" gives an empty field, which is reported as
    // invalid and not ignored.
    std::string field = a.substr(2, 5);
    long limit = kind == 'Z' ? 16384 : 254;
    auto v = ParseNumber(field);
    if (!v || *v < 0 || *v > limit) {
      req.errors.push_back(std::string(kind == 'Z' ? "Die Cursorzeile (" : "Die Cursorspalte (") +
                           field + ") ist ung\x81ltig.");
      continue;
    }
    if (kind == 'Z') {
      req.line = static_cast<int>(*v);
      req.lineGiven = true;
    } else {
      req.column = static_cast<int>(*v);
      req.columnGiven = true;
    }
  }
  return req;
}

TPaletteChoice ParsePaletteSwitch(const TArgs& args) {
  TPaletteChoice choice = TPaletteChoice::None;
  for (const auto& a : args) {
    if (a.size() <= 2 || a[0] != '-' || (a[1] != 'C' && a[1] != 'c')) continue;
    // Only the first character after "-C" decides, so "-CLCD" selects BlackWhite. An unknown
    // letter keeps the choice made by an earlier switch.
    switch (std::toupper(static_cast<unsigned char>(a[2]))) {
      case 'M': choice = TPaletteChoice::Monochrome; break;
      case 'L': choice = TPaletteChoice::BlackWhite; break;
      case 'C': choice = TPaletteChoice::Color; break;
      default: break;
    }
  }
  return choice;
}

std::vector<std::string> FileMasks(const TArgs& args) {
  std::vector<std::string> masks;
  for (const auto& a : args)
    if (!a.empty() && !IsSwitch(a)) masks.push_back(a);
  return masks;
}

std::string ApplyLeadingDotRule(std::string_view mask) {
  size_t slash = mask.rfind('/');
  // Start of the file part. For "src/.h" it is 4, and the star goes in there. A mask ending in "/"
  // puts it at the end of the string, which the first size test below catches. "." and ".." stay
  // as they are.
  size_t at = slash == std::string_view::npos ? 0 : slash + 1;
  std::string out(mask);
  if (at < mask.size() && mask[at] == '.' && at + 1 < mask.size() && mask[at + 1] != '.' &&
      mask[at + 1] != '/')
    out.insert(at, "*");
  return out;
}

}  // namespace quill

#pragma once
// The run-time error lookup: finds the source file and line of a segment:offset address in
// the "Line numbers" sections of a linker MAP file.
//
// The format read: a section header is a line containing "Line numbers", with the source file
// between the first "(" and the following ")"; the lines after it hold entries, each a decimal
// line number, blanks and an address SSSS:OOOO (four plus four hexadecimal digits), separated
// by blanks. Offsets ascend within a section.
#include <cstdint>
#include <functional>
#include <istream>
#include <string>
#include <string_view>

namespace quill {

// The address as the dialog shows it before the first lookup.
inline constexpr char kInitialRuntimeAddress[] = "0000:0000";

// Checks a typed address ("Seg:Ofs", each part 1 to 4 hexadecimal digits, the ":" at position
// 1 to 5; only the first four characters after it count) and gives its normalised form
// SSSS:OOOO in upper case. False for an invalid input.
bool NormalizeRuntimeAddress(std::string_view input, std::string& normalized);

enum class TMapLookupStatus : uint8_t { Found, OpenFailed, NoLineNumbers, NotFound };

struct TMapLookupResult {
  TMapLookupStatus status = TMapLookupStatus::NotFound;
  std::string file;  // as the MAP file names it
  uint16_t line = 0;
};

// Looks the normalised address up in the MAP text; progress runs once per line read.
TMapLookupResult LookupMapAddress(std::istream& map, std::string_view address,
                                  const std::function<void()>& progress = {});
// The same for a MAP file (OpenFailed when it cannot be read).
TMapLookupResult LookupMapFile(const std::string& path, std::string_view address,
                               const std::function<void()>& progress = {});

// The lookup's messages.
inline constexpr char kMsgBadAddress[] =
    "Ung\x81ltige Adresse!\nFormat ist \"Seg:Ofs\", wobei Seg und Ofs im Bereich von 0-FFFFhex "
    "sein m\x81ssen.";
inline constexpr char kMsgMapOpen[] =
    "Fehler beim \x99"
    "ffnen der MAP-Datei!";
inline constexpr char kMsgNoLineNumbers[] = "Keine Angaben zu Zeilennummern in der MAP-Datei!";
inline constexpr char kMsgNotFound[] = "Fehlerposition nicht gefunden!";
inline constexpr char kMsgNoViewForPosition[] =
    "Kein offenes Editorfenster gefunden, um Fehlerposition zu zeigen!";

}  // namespace quill

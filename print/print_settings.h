#pragma once
// What the printer settings mean for a print job: where the three header/footer items go, the
// limits the dialogs enforce, and the names of the ports.
#include <cstdint>
#include <optional>
#include <string>

#include "common/options.h"

namespace quill {

// The three items of the header and footer, two bits each in the items word: the low bit of a
// pair puts the item into the footer, the high bit into the header.
enum class TPrintItem : uint8_t { FileName = 0, DateTime = 1, PageNumber = 2 };
inline constexpr uint32_t kHeaderItemMask = 0x2A, kFooterItemMask = 0x15;

bool ItemInHeader(uint32_t items, TPrintItem item);
bool ItemInFooter(uint32_t items, TPrintItem item);
inline bool HeaderUsed(uint32_t items) {
  return (items & kHeaderItemMask) != 0;
}
inline bool FooterUsed(uint32_t items) {
  return (items & kFooterItemMask) != 0;
}

// Emulations (TPrinterSettings::Emulation).
inline constexpr uint16_t kEmulationNinePin = 0, kEmulationLaserJet = 1;

// The three number fields of "Drucker-Optionen" hold 0..999.
inline constexpr uint16_t kMaxPrinterNumber = 999;

// Lines a page keeps for the header (the line and an empty one) and the footer (an empty line
// and the line) with these items.
int ReservedPageLines(uint32_t items);

// Why lines per page and columns per page cannot lay out a page, or nothing when they can.
// The message names the fault in the user's words.
std::optional<std::string> PageSizeProblem(uint16_t linesPerPage, uint16_t columnsPerPage,
                                           uint32_t items);

// "LPT1".."LPT3", "COM1".."COM4", "Datei" for the file port.
std::string PortDisplayName(uint8_t port);

}  // namespace quill

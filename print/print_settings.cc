/*
 * Interprets the packed header and footer items, derives from them how many lines a page must
 * have, and turns port numbers into names.
 */
#include "print/print_settings.h"

namespace quill {

namespace {

// With items 0x24, PageNumber is shifted down by 4 and gives 2, header only; DateTime gives 1,
// footer only.
uint32_t ItemBits(uint32_t items, TPrintItem item) {
  return (items >> (2 * static_cast<unsigned>(item))) & 3u;
}

}  // namespace

bool ItemInHeader(uint32_t items, TPrintItem item) {
  return (ItemBits(items, item) & 2u) != 0;
}

bool ItemInFooter(uint32_t items, TPrintItem item) {
  return (ItemBits(items, item) & 1u) != 0;
}

int ReservedPageLines(uint32_t items) {
  return (HeaderUsed(items) ? 2 : 0) + (FooterUsed(items) ? 2 : 0);
}

std::optional<std::string> PageSizeProblem(uint16_t linesPerPage, uint16_t columnsPerPage,
                                           uint32_t items) {
  const int reserved = ReservedPageLines(items);
  // At least one line must remain for text: with header and footer both in use, 4 lines fail and 5
  // pass.
  if (linesPerPage <= reserved) {
    if (reserved == 0) return std::string("Eine Seite muss mindestens 1 Zeile haben!");
    return "Kopf- und Fusszeile brauchen " + std::to_string(reserved) +
           " Zeilen: eine Seite muss mindestens " + std::to_string(reserved + 1) + " Zeilen haben!";
  }
  if (columnsPerPage == 0) return std::string("Eine Seite muss mindestens 1 Spalte haben!");
  return std::nullopt;
}

std::string PortDisplayName(uint8_t port) {
  static const char* const kNames[] = {"LPT1", "LPT2", "LPT3", "COM1", "COM2", "COM3", "COM4"};
  // kNames needs an entry for each port below kPrinterPortFile; higher numbers also give "Datei".
  return port < kPrinterPortFile ? kNames[port] : "Datei";
}

}  // namespace quill

/*
 * Collects figures about the running program in a plain struct, formats them as CP437 text rows
 * and lays the rows out in a dialog. CurrentSystemFigures fills the struct from live state;
 * SystemInfoLines and MakeSystemInfoBox work only from the struct they are given, so both also run
 * on invented figures.
 */
#include "app/system_info.h"

#include "common/options.h"
#include "common/program_events.h"
#include "editor/text_windows.h"
#include "platform/memory.h"
#include "storage/swap_memory.h"
#include "storage/text_store.h"
#include "textui/button.h"
#include "textui/static_text.h"

namespace quill {

namespace {

constexpr int kBoxWidth = 69, kBoxHeight = 21;
// Other rows start with a space, so none of them can equal this marker.
constexpr char kRule[] = "\x01rule";  // marks a rule row in the line list

std::string KByte(uint32_t kb) {
  return std::to_string(kb) + " KByte";
}

}  // namespace

// Ports 0 to 2 are parallel and 3 to 6 serial; every value from 7 up reads as output to a file.
std::string PrinterPortName(uint8_t port) {
  static const char* const kNames[] = {"LPT1", "LPT2", "LPT3", "COM1", "COM2", "COM3", "COM4"};
  return port < 7 ? kNames[port] : "Datei";
}

std::vector<std::string> SystemInfoLines(const TSystemFigures& f) {
  // Each text closes the bracket that the printer row opens before the port name. A state other
  // than Paused or Active shows as idle.
  const char* state = f.Printer == TPrinterState::Paused   ? ") : angehalten"
                      : f.Printer == TPrinterState::Active ? ") : aktiv"
                                                           : ") : im Leerlauf";
  std::vector<std::string> lines = {
      " Offene Fenster  : " + std::to_string(f.Windows),
      " Offene Dateien  : " + std::to_string(f.Texts),
      " Drucker  (" + PrinterPortName(f.PrinterPort) + state,
      " Makros  : " + std::to_string(f.Macros),
      kRule,
  };
  for (int i = 0; i < 3; ++i) {
    const std::string& p = f.Programs[i];
    lines.push_back(" " + std::to_string(i + 1) +
                    ". Programm        : " + (p.empty() ? std::string("keines") : p));
  }
  // The escape is the CP437 u umlaut; it ends before the r because r is no hex digit.
  lines.push_back(" Vorgabedatei f\x81r @ : " +
                  (f.MainFile.empty() ? std::string("aktives Fenster") : f.MainFile));
  lines.push_back(kRule);
  lines.push_back(" Freier Speicher : ");
  lines.push_back("  konventionell           :  " + KByte(f.ConventionalKB));
  lines.push_back("  EMS                     :  " + KByte(f.EmsKB));
  lines.push_back("  XMS                     :  " + KByte(f.XmsKB));
  lines.push_back("  Auslagerungsdatei       :  " + KByte(f.SwapFileKB));
  return lines;
}

TDialog* MakeSystemInfoBox(const TSystemFigures& figures) {
  auto* d = new TDialog(TRect(0, 0, kBoxWidth, kBoxHeight), "System-Information");
  d->options |= ofCentered;
  int y = 2;
  const int width = kBoxWidth - 4;
  // The 15 rows take y = 2 to 16, which leaves row 17 empty above the button at 18. Two more rows
  // would run into the button.
  for (const std::string& line : SystemInfoLines(figures)) {
    std::string text = line == kRule ? std::string(width, '\xC4') : line;
    // With a width of 65, a text of 66 characters or more becomes its first 62 and three dots; a
    // rule is exactly 65 long and passes uncut.
    if (static_cast<int>(text.size()) > width) text = text.substr(0, width - 3) + "...";
    d->Insert(new TStaticText(TRect(2, y, 2 + width, y + 1), text));
    ++y;
  }
  d->Insert(new TButton(TRect(29, 18, 40, 20), "O~K~", cmOK, bfDefault));
  d->FocusFirst();
  return d;
}

TSystemFigures CurrentSystemFigures() {
  TSystemFigures f;
  f.Windows = TextWindowCount();
  f.Texts = LoadedTextCount();
  const TOptions& o = Options();
  f.PrinterPort = o.Printer.Port;
  for (int i = 0; i < 3; ++i) f.Programs[i] = o.Programs[i].ProgramFile;
  f.MainFile = o.MainFile;
  // Fractions are dropped: 2047 free bytes count as 1 KByte.
  f.ConventionalKB = static_cast<uint32_t>(MemAvail() / 1024);
  f.EmsKB = SwapFreeEMS() / 1024;
  f.XmsKB = SwapFreeXMS() / 1024;
  f.SwapFileKB = SwapFreeDisk() / 1024;
  Events().systemFigures.Emit(f);
  return f;
}

}  // namespace quill

#pragma once
// The box "System-Information": open windows and texts, the printer, macros, the child
// programs, the main file and the free memory of each kind.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "textui/dialog.h"

namespace quill {

enum class TPrinterState { Idle, Paused, Active };

struct TSystemFigures {
  int Windows = 0;          // text windows
  int Texts = 0;            // open texts (stores)
  uint8_t PrinterPort = 0;  // 0..7, 7 = file
  TPrinterState Printer = TPrinterState::Idle;
  int Macros = 0;
  std::array<std::string, 3> Programs;  // empty = none
  std::string MainFile;                 // empty = the active window
  uint32_t ConventionalKB = 0, EmsKB = 0, XmsKB = 0, SwapFileKB = 0;
};

// The name of a printer port index: "LPT1" ... "COM4", "Datei".
std::string PrinterPortName(uint8_t port);

// The box's text rows (CP437), from its second row on; "" rows are left empty and rule rows
// are drawn as lines.
std::vector<std::string> SystemInfoLines(const TSystemFigures& figures);

// 69 by 21, centred, with an "O~K~" button.
TDialog* MakeSystemInfoBox(const TSystemFigures& figures);

// The figures of the running program: windows and texts from the desktop and the line store,
// memory from the memory budget and the swap memory, programs and printer port from the
// options; what later parts keep (macros, printer state) from the filler the program sets.
TSystemFigures CurrentSystemFigures();
void SetSystemFiguresFiller(std::function<void(TSystemFigures&)> filler);

}  // namespace quill

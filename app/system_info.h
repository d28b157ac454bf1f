#pragma once
// The box "System-Information": open windows and texts, the printer, macros, the child
// programs, the main file and the free memory of each kind.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/system_figures.h"
#include "textui/dialog.h"

namespace quill {

// The name of a printer port index: "LPT1" ... "COM4", "Datei".
std::string PrinterPortName(uint8_t port);

// The box's text rows (CP437), from its second row on; "" rows are left empty and rule rows
// are drawn as lines.
std::vector<std::string> SystemInfoLines(const TSystemFigures& figures);

// 69 by 21, centred, with an "O~K~" button.
TDialog* MakeSystemInfoBox(const TSystemFigures& figures);

// The figures of the running program: windows and texts from the desktop and the line store,
// memory from the memory budget and the swap memory, programs and printer port from the
// options; what subsystems keep (macros, printer state) through the program event
// systemFigures.
TSystemFigures CurrentSystemFigures();

}  // namespace quill

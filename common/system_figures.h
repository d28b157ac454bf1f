#pragma once
// The figures of the box "System-Information". The program fills what it knows (windows,
// texts, memory, programs from the options); subsystems add theirs through the program event
// systemFigures (the printer state, the number of macros).
#include <array>
#include <cstdint>
#include <string>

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

}  // namespace quill

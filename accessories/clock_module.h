#pragma once
// The clock accessory in a program: "Uhr / Kalender" opens the one clock window, the status
// line of the clock offers the alarm dialog, the idle pass checks and rings the alarm.
namespace quill {

class TProgramContext;
void InstallClock(TProgramContext& context);

}  // namespace quill

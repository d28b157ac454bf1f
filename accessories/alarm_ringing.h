#pragma once
// The alarm in the idle pass: the check (an idle task that sleeps while no alarm is armed and
// otherwise wakes the program when the alarm is due, at the latest every few minutes in case
// the clock was set), and the ringing while the question "Alarmzeit erreicht!" is open: the
// sound event "TIMERALARM" again and again where sound events can sound, else the terminal's
// bell in the rhythm of the PC speaker (a tone every fourth tick).
#include <cstdint>
#include <optional>

namespace quill {

class TProgramEvents;

void AddAlarmTasks(TProgramEvents& events);

// The check itself (the task's work): rings when the alarm is due; the tick it wants to run
// again at.
std::optional<uint32_t> CheckAlarm(uint32_t now);

// The longest sleep of the check while an alarm is armed.
inline constexpr uint32_t kAlarmCheckTicks = 5 * 1080;

}  // namespace quill

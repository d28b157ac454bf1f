#include "accessories/alarm_ringing.h"

#include <algorithm>
#include <cmath>

#include "accessories/alarm_state.h"
#include "common/loading_state.h"
#include "common/message_box.h"
#include "common/program_events.h"
#include "common/time_views.h"
#include "platform/clock.h"
#include "textui/program.h"

namespace quill {

namespace {

// The next tick count that is even and no multiple of 4: the speaker's tone comes on there.
uint32_t NextToneTick(uint32_t now) {
  return TicksAfter(now, 4 - (now + 2) % 4);
}

std::optional<uint32_t> Sound(uint32_t now) {
  if (!Alarm().ringing) return std::nullopt;
  if (SoundEventsAvailable()) {
    if (!SoundEventPlaying()) PlaySoundEvent("TIMERALARM");
    return TicksAfter(now, 2);
  }
  if (TProgram::application) TProgram::application->Display().Beep();
  return NextToneTick(now);
}

}  // namespace

std::optional<uint32_t> CheckAlarm(uint32_t now) {
  TAlarm& alarm = Alarm();
  const TLocalTime time = LocalTime();
  if (!alarm.armed) return std::nullopt;
  if (!alarm.Reached(time)) {
    // Whole seconds of the time of day lie ahead; the ticks for them end at most a tick before
    // the moment, and then the check comes again a tick later.
    const double ticks = std::floor(alarm.SecondsUntil(time) * kTicksPerSecond);
    return TicksAfter(now, static_cast<uint32_t>(std::clamp<double>(ticks, 1, kAlarmCheckTicks)));
  }
  alarm.ringing = true;
  TProgramEvents& events = Events();
  const uint32_t first = SoundEventsAvailable() ? now : NextToneTick(now);
  const int sound = events.AddIdleTask(
      {.name = "alarm sound", .due = first, .run = Sound, .step = TIdleStep::Ringing});
  // The idle pass goes on while the question is open: that is what sounds the alarm.
  const bool busy = IdleBusy;
  IdleBusy = false;
  const uint16_t answer = MessageBox("Alarmzeit erreicht!\nAlarm in einer Minute wiederholen?",
                                     mfInformation | mfYesButton | mfNoButton);
  if (answer == cmYes)
    alarm.RepeatInAMinute(LocalTime());
  else
    alarm.Disarm();
  alarm.ringing = false;
  events.RemoveIdleTask(sound);
  IdleBusy = busy;
  // The clock shows the alarm line, or no more.
  TimeViews().Broadcast();
  return TickCount();
}

void AddAlarmTasks(TProgramEvents& events) {
  events.AddIdleTask({.name = "alarm",
                      .due = TickCount(),
                      .run = [](uint32_t now) -> std::optional<uint32_t> {
                        // Stays in the list: it sleeps while no alarm is armed.
                        std::optional<uint32_t> next = CheckAlarm(now);
                        return next ? next : std::optional<uint32_t>(now);
                      },
                      .step = TIdleStep::Alarm,
                      .asleep =
                          [] {
                            const TAlarm& a = Alarm();
                            return !a.armed || a.ringing || a.dialogOpen;
                          }});
}

}  // namespace quill

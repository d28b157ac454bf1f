#pragma once
// The program's message box: every message and question of the program goes through it. The
// text is formatted with the parameters (a text from outside, such as a typed name, goes in
// as a parameter: MessageBox("%s", {text}, flags)); the result is the command of the button chosen
// (cmYes, cmNo, cmOK, cmCancel) or cmCancel when Esc closes the box.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/hints.h"
#include "textui/msg_box.h"

namespace quill {

uint16_t MessageBox(std::string_view text, const THintParams& params, uint16_t flags);
inline uint16_t MessageBox(std::string_view text, uint16_t flags) {
  return MessageBox(text, {}, flags);
}

// A box of the message-box layout with any title and buttons (first one default); 0 when it
// could not be shown. MessageBox and the line store's "Problem" question use it.
struct TBoxButton {
  const char* title;
  uint16_t command;
  uint16_t help;
};
uint16_t RunMessageDialog(std::string_view title, std::string_view text,
                          const std::vector<TBoxButton>& buttons, int buttonWidth = 10);

// The sound event of a box kind: "WARNUNG", "FEHLER", "HINWEIS" or "FRAGE".
const char* MessageBoxSound(uint16_t flags);
// Plays a sound event by name; set by the sound module, nothing until then.
void SetSoundEventPlayer(std::function<void(const char* name)> player);
void PlaySoundEvent(const char* name);
// What the sound module tells of its device: whether sound events can sound at all, and
// whether one is sounding now (false for both until a module says otherwise).
void SetSoundEventState(std::function<bool()> available, std::function<bool()> playing);
bool SoundEventsAvailable();
bool SoundEventPlaying();
// Sound events are muted while this is above zero (nested mutes add up).
void MuteSoundEvents(bool mute);
bool SoundEventsMuted();

}  // namespace quill

namespace quill {
// The program's reaction to a window or dialog that cannot be created for lack of memory:
// while files are opened it asks whether to stop loading ("Ja" sets AbortLoading), otherwise
// it reports that the operation cannot be carried out.
void ReportOutOfMemory();
}  // namespace quill

/*
 * Formats a message, builds a centred dialog of fixed size with a row of buttons, runs it and
 * gives back the command that ended it. MessageBox plays the sound of the box kind, turns the flag
 * bits into buttons and hands them to RunMessageDialog; both need an application and a desktop.
 * The sound module plugs in through callbacks, so until it does, sounds are dropped and the
 * queries answer false. ReportOutOfMemory builds on MessageBox and passes a "Ja" on through
 * AbortLoading.
 */
#include "common/message_box.h"

#include <vector>

#include "common/help_contexts.h"
#include "common/loading_state.h"
#include "textui/button.h"
#include "textui/desktop.h"
#include "textui/dialog.h"
#include "textui/event.h"
#include "textui/program.h"
#include "textui/static_text.h"

namespace quill {
namespace {

// Made on the first call, so a player can be set even while other files' static objects are still
// being constructed.
std::function<void(const char*)>& SoundPlayer() {
  static std::function<void(const char*)> player;
  return player;
}
int gMuted = 0;
std::function<bool()> gSoundAvailable, gSoundPlaying;

constexpr int kBoxWidth = 40, kBoxHeight = 9;
constexpr int kButtonHeight = 2, kButtonGap = 2;

}  // namespace

const char* MessageBoxSound(uint16_t flags) {
  // The mask drops the button flags, so mfError | mfOKButton still selects "FEHLER".
  switch (flags & 0x03) {
    case mfWarning: return "WARNUNG";
    case mfError: return "FEHLER";
    case mfInformation: return "HINWEIS";
    default: return "FRAGE";
  }
}

void SetSoundEventPlayer(std::function<void(const char*)> player) {
  SoundPlayer() = std::move(player);
}

void PlaySoundEvent(const char* name) {
  if (gMuted == 0 && SoundPlayer()) SoundPlayer()(name);
}

void SetSoundEventState(std::function<bool()> available, std::function<bool()> playing) {
  gSoundAvailable = std::move(available);
  gSoundPlaying = std::move(playing);
}

bool SoundEventsAvailable() {
  return gSoundAvailable && gSoundAvailable();
}

bool SoundEventPlaying() {
  return gSoundPlaying && gSoundPlaying();
}

void MuteSoundEvents(bool mute) {
  // The count stops at 0, so an unmute without a mute before it does not cancel a later mute.
  gMuted += mute ? 1 : (gMuted > 0 ? -1 : 0);
}
bool SoundEventsMuted() {
  return gMuted > 0;
}

uint16_t RunMessageDialog(std::string_view title, std::string_view text,
                          const std::vector<TBoxButton>& buttonList, int buttonWidth) {
  TProgram* app = TProgram::application;
  if (app == nullptr || TProgram::deskTop == nullptr) return 0;
  // The mute covers only the building of the dialog; it ends before ExecuteDialog, so an open box
  // can sound unless an outer mute holds.
  MuteSoundEvents(true);
  TRect r(0, 0, kBoxWidth, kBoxHeight);
  TPoint d = TProgram::deskTop->size;
  r.Move((d.x - kBoxWidth) / 2, (d.y - kBoxHeight) / 2);
  auto* dialog = new TDialog(r, title);
  dialog->Insert(new TStaticText(TRect(3, 2, kBoxWidth - 2, kBoxHeight - 3), text));
  std::vector<TButton*> buttons;
  for (const TBoxButton& entry : buttonList) {
    auto* b = new TButton(TRect(0, 0, buttonWidth, kButtonHeight), entry.title, entry.command,
                          buttons.empty() ? bfDefault : bfNormal);
    b->helpCtx = entry.help;
    buttons.push_back(b);
  }
  // There is one gap less than there are buttons: two buttons of width 10 take 2 * 12 - 2 = 22
  // columns, so they start at (40 - 22) / 2 = 9 and at 21.
  int total = static_cast<int>(buttons.size()) * (buttonWidth + kButtonGap) - kButtonGap;
  int x = (kBoxWidth - total) / 2;
  for (TButton* b : buttons) {
    b->MoveTo(x, kBoxHeight - 3);
    dialog->Insert(b);
    x += buttonWidth + kButtonGap;
  }
  if (!buttons.empty()) dialog->initialFocus = buttons.front();
  MuteSoundEvents(false);
  return app->ExecuteDialog(dialog);
}

uint16_t MessageBox(std::string_view text, const THintParams& params, uint16_t flags) {
  TProgram* app = TProgram::application;
  if (app == nullptr || TProgram::deskTop == nullptr) return cmCancel;
  // An empty command first, so that an idle pass cannot start between the box's events.
  app->PutEvent(TEvent::Command(0));
  PlaySoundEvent(MessageBoxSound(flags));
  // The table order is the order on screen, and the first button chosen becomes the default:
  // mfYesButton | mfNoButton shows "Ja" and "Nein" with "Ja" as default.
  static const struct {
    uint16_t flag;
    TBoxButton button;
  } kButtons[] = {{mfYesButton, {"~J~a", cmYes, hcNoContext}},
                  {mfNoButton, {"~N~ein", cmNo, hcNoContext}},
                  {mfOKButton, {"O~K~", cmOK, hcOKButton}},
                  {mfCancelButton, {"Abbruch", cmCancel, hcNoContext}}};
  std::vector<TBoxButton> buttons;
  for (const auto& b : kButtons)
    if (flags & b.flag) buttons.push_back(b.button);
  uint16_t r = RunMessageDialog(MessageBoxTitle(flags), FormatText(text, params, 1024), buttons);
  return r == 0 ? cmCancel : r;
}

}  // namespace quill

namespace quill {

void ReportOutOfMemory() {
  if (LoadingFiles) {
    uint16_t r = MessageBox("Zu wenig Speicher, um Datei zu laden.\nLaden der Dateien abbrechen?",
                            mfError | mfYesButton | mfNoButton);
    // Any other answer, Esc included, leaves AbortLoading as it was; nothing here clears it.
    if (r == cmYes) AbortLoading = true;
    return;
  }
  MessageBox("Zu wenig Speicher, um Operation auszuf\x81hren.", mfError | mfOKButton);
}

}  // namespace quill

/*
 * Asks a question on the bottom screen row in an input loop of its own, outside the normal event
 * handling. The row's cells are copied, the prompt is painted and flushed, and the copy is put
 * back once the loop ends. Screen and display come from the host set earlier with SetPromptHost;
 * it holds plain pointers, so both objects must outlive every prompt.
 */
#include "app/bottom_line_prompt.h"

#include <vector>

#include "platform/terminal_restore.h"
#include "textui/program.h"

namespace quill {
namespace {

TPromptHost gHost;

constexpr uint8_t kErrorNormal = 0x4F;     // white on red
constexpr uint8_t kErrorHighlight = 0x4E;  // yellow on red
constexpr uint8_t kMonoNormal = 0x70;      // black on light grey
constexpr uint8_t kMonoHighlight = 0x70;

void DrawPrompt(TScreenBuffer& s, std::string_view message, std::string_view keys, bool mono) {
  const int y = s.Height() - 1;
  const uint8_t normal = mono ? kMonoNormal : kErrorNormal;
  const uint8_t high = mono ? kMonoHighlight : kErrorHighlight;
  for (int x = 0; x < s.Width(); ++x) s.At(x, y) = TCell{' ', normal};
  s.PutText(1, y, message, normal);
  // The labels take the last 32 columns: on 80 columns they start at 48. A narrower screen starts
  // them at 0, where they overwrite the message.
  int x = s.Width() - 32;
  if (x < 0) x = 0;
  bool on = false;
  for (char c : keys) {
    if (c == '~') {
      on = !on;
      continue;
    }
    // Characters past the right edge are dropped; a tilde takes no column.
    if (s.Contains(x, y)) s.At(x, y) = TCell{static_cast<uint8_t>(c), on ? high : normal};
    ++x;
  }
}

}  // namespace

void SetPromptHost(const TPromptHost& host) {
  gHost = host;
}
const TPromptHost& PromptHost() {
  return gHost;
}

TPromptAnswer BottomLinePrompt(std::string_view message, std::string_view keys) {
  if (gHost.screen == nullptr || gHost.display == nullptr || gHost.screen->Height() < 1)
    return TPromptAnswer::Escape;
  TScreenBuffer& screen = *gHost.screen;
  const int y = screen.Height() - 1;
  std::vector<TCell> saved(screen.Row(y), screen.Row(y) + screen.Width());
  DrawPrompt(screen, message, keys, gHost.monochrome);
  gHost.display->Flush(screen);
  TPromptAnswer answer = TPromptAnswer::Escape;
  bool done = false;
  int newWidth = 0, newHeight = 0;
  std::vector<TInputEvent> input;
  // A program that must end (SIGTERM, SIGHUP) leaves the prompt as by Esc and ends at its next
  // event reading.
  while (!done && !EndingRequested()) {
    // Tested before reading, because a script without further input could not supply the key that
    // ends the loop.
    if (gHost.display->Scripted() && gHost.display->InputExhausted()) break;
    input.clear();
    gHost.display->ReadInput(input, -1);
    for (const auto& e : input) {
      if (e.kind == TInputKind::Resize) {
        // Only noted here, the last size winning, since the saved cells belong to the present
        // layout and must go back first.
        newWidth = e.width;
        newHeight = e.height;
      }
      if (e.kind != TInputKind::Key) continue;
      if (e.keyCode == kbEnter || e.keyCode == kbGrayEnter) {
        answer = TPromptAnswer::Enter;
        done = true;
        break;
      }
      if (e.keyCode == kbEsc) {
        done = true;
        break;
      }
    }
  }
  for (int x = 0; x < screen.Width() && x < static_cast<int>(saved.size()); ++x)
    screen.At(x, y) = saved[x];
  gHost.display->Flush(screen);
  // A resize while the prompt waited is followed afterwards.
  if (newWidth > 0 && newHeight > 0 && TProgram::application)
    TProgram::application->SetScreenSize(newWidth, newHeight);
  return answer;
}

}  // namespace quill

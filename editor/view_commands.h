#pragma once
// The command families of the text view. Each family (cursor and view commands here; editing,
// blocks, find, formatting and macros in their own files) registers one handler; the view
// tries them in order of registration inside its command cycle, so that a family works on
// WorkLine and the cursor without knowing the others.
#include <cstdint>

namespace quill {

class TTextView;
struct TEvent;

// What a handler receives: the command, the character for typing commands (cmTypeChar,
// cmInsertLiteral) and the event that brought it (its info fields, for commands).
struct TViewCommand {
  uint16_t command = 0;
  uint8_t ch = 0;
  TEvent* event = nullptr;
};

// Returns true when it carried the command out.
using TViewCommandHandler = bool (*)(TTextView& view, const TViewCommand& command);

// Adds a family; registering the same handler twice has no effect.
void RegisterViewCommandHandler(TViewCommandHandler handler);
// Adds a family in front of all others (a family that must see commands first).
void RegisterViewCommandHandlerFirst(TViewCommandHandler handler);
void UnregisterViewCommandHandler(TViewCommandHandler handler);
// True when some family carried the command out.
bool DispatchViewCommand(TTextView& view, const TViewCommand& command);
// True when a family claims the command without running it (for command enabling).
bool ViewCommandRegistered(uint16_t command);
void RegisterViewCommandCodes(uint16_t first, uint16_t last);

}  // namespace quill

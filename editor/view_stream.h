#pragma once
// Stream forms of the editor's window types: TTextView (1000), TTextWindow (1010), the
// position indicator (1020) and TWindowIcon (1021).
#include <cstdint>

namespace quill {

inline constexpr uint16_t kTextViewStreamType = 1000;
inline constexpr uint16_t kTextWindowStreamType = 1010;
inline constexpr uint16_t kIndicatorStreamType = 1020;
inline constexpr uint16_t kWindowIconStreamType = 1021;

// Registers the types; harmless to call more than once.
void RegisterEditorStreamTypes();

// The view form's spare byte: bit 0 is the program's block mode when the view was written
// (set: column blocks). The desktop file's reader takes it back; the view itself ignores it.
inline constexpr uint8_t kSpareColumnBlocks = 1;

// The two program-wide find flags that the view's form carries (find keeps them).
extern uint8_t StreamFindFlags[2];

}  // namespace quill

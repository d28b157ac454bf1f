#pragma once
// Commands of the file and change-directory dialogs.
#include "textui/commands.h"

namespace quill {

inline constexpr TCommand cmFileOpen = 800;
inline constexpr TCommand cmFileReplace = 801;
inline constexpr TCommand cmFileClear = 802;
inline constexpr TCommand cmFileInit = 803;
// The program names its menu command cmDirChange (1204); the dialog button has its own name.
inline constexpr TCommand cmChDirButton = 804;
inline constexpr TCommand cmRevertDir = 805;
// Broadcasts inside the file dialog.
inline constexpr TCommand cmFileFocused = 806;
inline constexpr TCommand cmFileDoubleClicked = 807;

}  // namespace quill

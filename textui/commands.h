#pragma once
// Command codes of the windowing layer. Codes 0..255 can be disabled through the global
// command set; the program numbers its own commands around these.
#include <cstdint>

namespace quill {

using TCommand = uint16_t;

inline constexpr TCommand cmValid = 0, cmQuit = 1, cmError = 2, cmMenu = 3, cmClose = 4, cmZoom = 5,
                          cmResize = 6, cmNext = 7, cmPrev = 8, cmHelp = 9;
// Dialog results.
inline constexpr TCommand cmOK = 10, cmCancel = 11, cmYes = 12, cmNo = 13, cmDefault = 14;
// Editing commands that standard views understand.
inline constexpr TCommand cmCut = 20, cmCopy = 21, cmPaste = 22, cmUndo = 23, cmClear = 24,
                          cmTile = 25, cmCascade = 26;
// Broadcasts.
inline constexpr TCommand cmReceivedFocus = 50, cmReleasedFocus = 51, cmCommandSetChanged = 52,
                          cmScrollBarChanged = 53, cmScrollBarClicked = 54, cmSelectWindowNum = 55,
                          cmListItemSelected = 56, cmRecordHistory = 60, cmGrabDefault = 61,
                          cmReleaseDefault = 62;
// Sent to the program's views after the screen size changed (infoPtr = nullptr).
inline constexpr TCommand cmScreenChanged = 63;

// Help contexts the layer itself uses.
inline constexpr uint16_t hcNoContext = 0;
inline constexpr uint16_t hcDragging = 1;

}  // namespace quill

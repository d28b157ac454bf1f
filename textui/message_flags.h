#pragma once
// The flags of a message box: its kind and its buttons. Layers that only describe a message
// (the line store's host) use these without the dialog.
#include <cstdint>

namespace quill {

// Kind (low two bits) and buttons.
inline constexpr uint16_t mfWarning = 0x0000, mfError = 0x0001, mfInformation = 0x0002,
                          mfConfirmation = 0x0003;
inline constexpr uint16_t mfYesButton = 0x0100, mfNoButton = 0x0200, mfOKButton = 0x0400,
                          mfCancelButton = 0x0800;
inline constexpr uint16_t mfYesNoCancel = mfYesButton | mfNoButton | mfCancelButton;
inline constexpr uint16_t mfOKCancel = mfOKButton | mfCancelButton;

}  // namespace quill

#pragma once
// Data transfer between a dialog and a byte record: every control that holds a value
// implements TDataControl, and the dialog moves the record through its controls in the order
// they were inserted, each taking DataSize bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace quill {

class TDataControl {
 public:
  virtual ~TDataControl() = default;
  virtual size_t DataSize() const = 0;
  virtual void GetData(void* rec) const = 0;
  virtual void SetData(const void* rec) = 0;
};

// Pascal-style string field: length byte, then capacity characters.
inline void PutStringField(void* rec, const std::string& s, size_t capacity) {
  auto* p = static_cast<uint8_t*>(rec);
  size_t n = s.size() < capacity ? s.size() : capacity;
  std::memset(p, 0, capacity + 1);
  p[0] = static_cast<uint8_t>(n);
  std::memcpy(p + 1, s.data(), n);
}

inline std::string GetStringField(const void* rec, size_t capacity) {
  auto* p = static_cast<const uint8_t*>(rec);
  size_t n = p[0] < capacity ? p[0] : capacity;
  return std::string(reinterpret_cast<const char*>(p + 1), n);
}

// Colour indices of the dialog palette (1-based) that the controls map to.
namespace dlgcolor {
inline constexpr uint8_t kFramePassive = 1, kFrameActive = 2, kFrameIcons = 3, kScrollPage = 4,
                         kScrollIcons = 5, kStaticText = 6, kLabelNormal = 7, kLabelSelected = 8,
                         kLabelShortcut = 9, kButtonNormal = 10, kButtonDefault = 11,
                         kButtonSelected = 12, kButtonDisabled = 13, kButtonShortcut = 14,
                         kButtonShadow = 15, kClusterNormal = 16, kClusterSelected = 17,
                         kClusterShortcut = 18, kInputNormal = 19, kInputSelected = 20,
                         kInputArrows = 21, kHistoryArrow = 22, kHistorySides = 23,
                         kHistoryScrollPage = 24, kHistoryScrollIcons = 25, kListNormal = 26,
                         kListFocused = 27, kListSelected = 28, kListDivider = 29, kInfoPane = 30,
                         kClusterDisabled = 31;
}  // namespace dlgcolor

}  // namespace quill

#pragma once
// A TCluster is a group of items in columns, one of them marked by the cursor (sel). Items can
// be disabled through enableMask (bit i = item i usable). TCheckBoxes keeps one bit per item
// in value; TRadioButtons keeps the index of the chosen item.
#include <string>
#include <string_view>
#include <vector>

#include "textui/dialog_data.h"
#include "textui/view.h"

namespace quill {

class TCluster : public TView, public TDataControl {
 public:
  TCluster(const TRect& bounds, std::vector<std::string> items);

  void Draw() override = 0;
  const TPalette* GetPalette() const override;
  void HandleEvent(TEvent& event) override;
  void SetState(uint16_t aState, bool enable) override;
  uint16_t GetHelpCtx() override;

  size_t DataSize() const override { return 2; }
  void GetData(void* rec) const override;
  void SetData(const void* rec) override;

  virtual bool Mark(int item) const = 0;
  // The character inside the icon of an item.
  virtual char MarkerChar(int item, std::string_view markers) const {
    return markers[Mark(item) ? 1 : 0];
  }
  virtual void Press(int item) = 0;
  virtual void MovedTo(int item) { (void)item; }
  bool ButtonState(int item) const;
  // Enables or disables single items (bit i = item i).
  void SetButtonState(uint32_t mask, bool enable);
  int Count() const { return static_cast<int>(strings.size()); }

  std::vector<std::string> strings;
  uint32_t value = 0;
  int sel = 0;
  uint32_t enableMask = 0xFFFFFFFFu;
  // Help context of each item; 0 = the cluster's own helpCtx.
  std::vector<uint16_t> itemHelpCtx;

 protected:
  // Draws every item as icon + text; marker is put at position 2 of a marked icon.
  void DrawMultiBox(std::string_view icon, std::string_view markers);

 private:
  int Column(int item) const;
  int Row(int item) const { return size.y > 0 ? item % size.y : 0; }
  int FindSel(TPoint p) const;
  int NextEnabled(int from, int step) const;
};

class TCheckBoxes : public TCluster {
 public:
  using TCluster::TCluster;
  void Draw() override;
  bool Mark(int item) const override { return (value >> item) & 1u; }
  void Press(int item) override { value ^= 1u << item; }
};

class TRadioButtons : public TCluster {
 public:
  using TCluster::TCluster;
  void Draw() override;
  bool Mark(int item) const override { return static_cast<int>(value) == item; }
  void Press(int item) override { value = static_cast<uint32_t>(item); }
  void MovedTo(int item) override { value = static_cast<uint32_t>(item); }
  void SetData(const void* rec) override;
};

// Check boxes with more than two states: item i keeps a state 0..selRange-1 in the bits
// i*width.. of value (width from flags: cfOneBit, cfTwoBits, cfFourBits, cfEightBits); states
// holds the marker character of each state. Its record is the 32-bit value.
inline constexpr uint16_t cfOneBit = 0x0101, cfTwoBits = 0x0203, cfFourBits = 0x040F,
                          cfEightBits = 0x08FF;

class TMultiCheckBoxes : public TCluster {
 public:
  TMultiCheckBoxes(const TRect& bounds, std::vector<std::string> items, uint8_t selRange,
                   uint16_t flags, std::string states);
  void Draw() override;
  bool Mark(int item) const override { return MultiMark(item) != 0; }
  void Press(int item) override;
  size_t DataSize() const override { return 4; }
  void GetData(void* rec) const override;
  void SetData(const void* rec) override;
  uint8_t MultiMark(int item) const;
  char MarkerChar(int item, std::string_view markers) const override;

  uint8_t selRange;
  uint16_t flags;
  std::string states;
};

}  // namespace quill

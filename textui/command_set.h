/*
 * Keeps one bit for each code up to 255 and answers whether a command is enabled. A new set has
 * all bits clear, so these commands count as disabled until they are enabled singly, by set or
 * together.
 */
#pragma once
// A TCommandSet holds the enabled state of the commands 0..255; higher codes are always
// enabled.
#include <bitset>
#include <cstdint>
#include <initializer_list>

namespace quill {

class TCommandSet {
 public:
  TCommandSet() = default;

  // The range test must come first, since bitset::test throws for a position of 256 or more.
  bool Has(uint16_t cmd) const { return cmd > 255 || bits_.test(cmd); }
  void EnableCmd(uint16_t cmd) {
    if (cmd <= 255) bits_.set(cmd);
  }
  void DisableCmd(uint16_t cmd) {
    if (cmd <= 255) bits_.reset(cmd);
  }
  void EnableCmd(const TCommandSet& s) { bits_ |= s.bits_; }
  void DisableCmd(const TCommandSet& s) { bits_ &= ~s.bits_; }
  void EnableAll() { bits_.set(); }
  void DisableAll() { bits_.reset(); }
  bool IsEmpty() const { return bits_.none(); }

  TCommandSet& operator+=(uint16_t cmd) {
    EnableCmd(cmd);
    return *this;
  }
  TCommandSet& operator-=(uint16_t cmd) {
    DisableCmd(cmd);
    return *this;
  }
  static TCommandSet Of(std::initializer_list<uint16_t> cmds) {
    TCommandSet s;
    for (uint16_t c : cmds) s.EnableCmd(c);
    return s;
  }
  friend bool operator==(const TCommandSet&, const TCommandSet&) = default;

 private:
  std::bitset<256> bits_;
};

}  // namespace quill

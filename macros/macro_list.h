#pragma once
// The macro records and the one macro list of the program. A TMacro is a recorded key
// sequence bound to one key or to a pair of keys; TMacroList keeps them ordered by their keys
// (FirstKey, then SecondKey, unsigned), without duplicates. A key is either a one-key macro
// or the first key of any number of two-key macros, never both.
//
// Memory: a record costs 11 + 3 bytes per step (and its description) of the conventional
// memory budget, as the stored form does; the list's table costs 4 bytes a slot. A record
// that cannot grow stays as it was.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/key_codes.h"
#include "textui/collection.h"

namespace quill {

inline constexpr int kMaxMacroSteps = 10000;
inline constexpr int kMaxMacros = kMaxCollectionSize;  // 16380
inline constexpr size_t kMacroRecordBytes = 11;        // without its steps
inline constexpr size_t kMacroStepBytes = 3;
inline constexpr int kMaxDescriptionLength = 30;

// One step: the key code and the BIOS shift byte (bit 0 right Shift, 1 left Shift, 2 Ctrl,
// 3 Alt, 4-7 Scroll, Num, Caps, Insert) at the time it was recorded.
struct TMacroStep {
  TKeyCode Key = 0;
  uint8_t Shift = 0;
  bool operator==(const TMacroStep&) const = default;
};

class TMacro {
 public:
  // A record without steps and description; nullptr when the memory budget has no room.
  static std::unique_ptr<TMacro> Create(TKeyCode firstKey, TKeyCode secondKey);
  ~TMacro();
  TMacro(const TMacro&) = delete;
  TMacro& operator=(const TMacro&) = delete;

  int StepCount() const { return static_cast<int>(steps_.size()); }
  // Step i counts from 1, as the player does.
  const TMacroStep& Step(int i) const { return steps_.at(static_cast<size_t>(i - 1)); }
  const std::vector<TMacroStep>& Steps() const { return steps_; }
  // False (record unchanged) when the budget has no room or the record holds 10000 steps.
  bool AppendStep(TMacroStep step);
  // Inserts before step i (1..StepCount+1).
  bool InsertStep(int i, TMacroStep step);
  void DeleteStep(int i);
  // Replaces all steps at once (reading a file); false when the budget has no room.
  bool SetSteps(std::vector<TMacroStep> steps);

  const std::string& Description() const { return description_; }  // empty: none
  bool SetDescription(const std::string& text);

  TKeyCode FirstKey = 0;
  TKeyCode SecondKey = 0;
  bool InDialogs = false;

 private:
  TMacro() = default;
  bool Charge(size_t bytes);
  void Release(size_t bytes);

  std::vector<TMacroStep> steps_;
  std::string description_;
  size_t charged_ = 0;
};

// The form a macro key is stored in: a lower-case letter a-z in the character byte becomes
// its capital; everything else stays.
TKeyCode MacroKeyUpper(TKeyCode code);

// The key of a macro as the sorted list compares it.
inline TItem MacroKey(TKeyCode first, TKeyCode second) {
  return static_cast<TItem>(static_cast<uint32_t>(first) << 16 | second);
}

class TMacroList : public TSortedCollection {
 public:
  TMacroList() : TSortedCollection(5, 5) {}
  ~TMacroList() override;

  TMacro* MacroAt(int index) { return ItemPtr<TMacro>(At(index)); }
  const TMacro* MacroAt(int index) const {
    return ItemPtr<TMacro>(const_cast<TMacroList*>(this)->At(index));
  }
  // The index of the macro with exactly this key pair, or with first key and any second key
  // when second is 0 (the first such one); -1 when none.
  int Find(TKeyCode first, TKeyCode second);
  // The index of the macro with exactly this pair, -1 when none.
  int FindExact(TKeyCode first, TKeyCode second);
  // Whether some macro with this first key has a second key.
  bool HasTwoKeyMacros(TKeyCode first);
  // Takes the record when its keys are free; -1 (the record is freed) when they are taken
  // or the table cannot grow (ErrorFlag is then set).
  int InsertMacro(std::unique_ptr<TMacro> macro);
  // Takes the record out without freeing it.
  std::unique_ptr<TMacro> RemoveMacro(int index);
  // Restores the key order after keys were changed in place (stable: equal keys keep their
  // order). False when two macros now clash (the order is still restored).
  bool Resort();
  // True when the records are in strict key order and no key is both a one-key macro and
  // the first key of a two-key macro.
  bool Ordered();

  int Compare(TItem key1, TItem key2) override;
  TItem KeyOf(TItem item) override;
  void FreeItem(TItem item) override;
  // A table that cannot grow sets ErrorFlag instead of ending the program.
  void Error(int code, int info) override;

  // Set when the table could not grow; cleared after loading and by the code that reports it.
  uint8_t ErrorFlag = 0;
};

}  // namespace quill

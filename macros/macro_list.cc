/*
 * Keeps macros sorted by first and then second key code, and accounts for the memory each one
 * takes. A macro reserves bytes before it grows, so a refused reservation leaves its steps and
 * description as they were. Lookups take a zero second key as a wildcard, which relies on a
 * one-key macro being the sole entry for its first key: InsertMacro refuses entries that break
 * this, and Ordered checks it for lists filled by position.
 */
#include "macros/macro_list.h"

#include <algorithm>

#include "platform/memory.h"

namespace quill {
namespace {

TKeyCode FirstOf(TItem key) {
  return static_cast<TKeyCode>(key >> 16);
}
TKeyCode SecondOf(TItem key) {
  return static_cast<TKeyCode>(key & 0xFFFF);
}

int CompareExact(const TMacro* a, const TMacro* b) {
  if (a->FirstKey != b->FirstKey) return a->FirstKey < b->FirstKey ? -1 : 1;
  if (a->SecondKey != b->SecondKey) return a->SecondKey < b->SecondKey ? -1 : 1;
  return 0;
}

}  // namespace

TKeyCode MacroKeyUpper(TKeyCode code) {
  const uint8_t ch = CharCode(code);
  // Only the low byte changes, so a code ending in 0x61 ends in 0x41 afterwards; letters outside a
  // to z keep their code.
  if (ch >= 'a' && ch <= 'z') return static_cast<TKeyCode>((code & 0xFF00) | (ch - 'a' + 'A'));
  return code;
}

std::unique_ptr<TMacro> TMacro::Create(TKeyCode firstKey, TKeyCode secondKey) {
  std::unique_ptr<TMacro> m(new TMacro());
  if (!m->Charge(kMacroRecordBytes)) return nullptr;
  m->FirstKey = firstKey;
  m->SecondKey = secondKey;
  return m;
}

TMacro::~TMacro() {
  ConvRelease(charged_);
}

bool TMacro::Charge(size_t bytes) {
  if (!ConvReserve(bytes)) return false;
  charged_ += bytes;
  return true;
}

void TMacro::Release(size_t bytes) {
  // The clamp keeps the unsigned total from wrapping below zero.
  bytes = std::min(bytes, charged_);
  ConvRelease(bytes);
  charged_ -= bytes;
}

bool TMacro::AppendStep(TMacroStep step) {
  return InsertStep(StepCount() + 1, step);
}

bool TMacro::InsertStep(int i, TMacroStep step) {
  // Steps count from 1, and StepCount() + 1 is allowed because it appends.
  if (i < 1 || i > StepCount() + 1 || StepCount() >= kMaxMacroSteps) return false;
  if (!Charge(kMacroStepBytes)) return false;
  steps_.insert(steps_.begin() + (i - 1), step);
  return true;
}

void TMacro::DeleteStep(int i) {
  if (i < 1 || i > StepCount()) return;
  steps_.erase(steps_.begin() + (i - 1));
  Release(kMacroStepBytes);
}

bool TMacro::SetSteps(std::vector<TMacroStep> steps) {
  if (steps.size() > static_cast<size_t>(kMaxMacroSteps)) return false;
  // Only the difference is charged: going from 10 steps to 4 gives back the bytes of 6.
  const size_t want = steps.size() * kMacroStepBytes, have = steps_.size() * kMacroStepBytes;
  if (want > have && !Charge(want - have)) return false;
  if (want < have) Release(have - want);
  steps_ = std::move(steps);
  return true;
}

bool TMacro::SetDescription(const std::string& text) {
  // A text of 3 characters costs 4 bytes, an empty one nothing.
  const size_t want = text.empty() ? 0 : text.size() + 1;
  const size_t have = description_.empty() ? 0 : description_.size() + 1;
  if (want > have && !Charge(want - have)) return false;
  if (want < have) Release(have - want);
  description_ = text;
  return true;
}

TMacroList::~TMacroList() {
  FreeAll();
}

int TMacroList::Compare(TItem key1, TItem key2) {
  // key1 is the entry, key2 the key searched for: a search key without second key matches
  // every macro of its first key.
  if (FirstOf(key1) != FirstOf(key2)) return FirstOf(key1) < FirstOf(key2) ? -1 : 1;
  if (SecondOf(key2) == 0) return 0;
  if (SecondOf(key1) != SecondOf(key2)) return SecondOf(key1) < SecondOf(key2) ? -1 : 1;
  return 0;
}

TItem TMacroList::KeyOf(TItem item) {
  const TMacro* m = ItemPtr<TMacro>(item);
  return MacroKey(m->FirstKey, m->SecondKey);
}

void TMacroList::FreeItem(TItem item) {
  delete ItemPtr<TMacro>(item);
}

void TMacroList::Error(int code, int info) {
  // Overflow only raises the flag, by which LoadMacros tells a memory shortage from a refused key;
  // callers clear it before inserting.
  if (code == coOverflow) {
    ErrorFlag = 1;
    return;
  }
  TSortedCollection::Error(code, info);
}

int TMacroList::Find(TKeyCode first, TKeyCode second) {
  int index = 0;
  return Search(MacroKey(first, second), index) ? index : -1;
}

// With second 0, Find may land on a two-key macro, so the scan accepts only an entry whose second
// key really is 0.
int TMacroList::FindExact(TKeyCode first, TKeyCode second) {
  int index = Find(first, second);
  if (index < 0) return -1;
  for (; index < Count(); ++index) {
    const TMacro* m = MacroAt(index);
    if (m->FirstKey != first) break;
    if (m->SecondKey == second) return index;
  }
  return -1;
}

bool TMacroList::HasTwoKeyMacros(TKeyCode first) {
  int index = Find(first, 0);
  if (index < 0) return false;
  for (; index < Count() && MacroAt(index)->FirstKey == first; ++index)
    if (MacroAt(index)->SecondKey != 0) return true;
  return false;
}

int TMacroList::InsertMacro(std::unique_ptr<TMacro> macro) {
  if (!macro) return -1;
  // A one-key macro would also be taken beside two-key macros of its key by the search
  // rule; so would a two-key macro beside a one-key macro of its first key. Neither may be.
  if (FindExact(macro->FirstKey, 0) >= 0) return -1;
  if (macro->SecondKey == 0 && Find(macro->FirstKey, 0) >= 0) return -1;
  int index = Insert(ItemOf(macro.get()));
  // The list owns the macro only once Insert succeeded; on a refusal the macro is destroyed on
  // return.
  if (index >= 0) macro.release();
  return index;
}

std::unique_ptr<TMacro> TMacroList::RemoveMacro(int index) {
  return std::unique_ptr<TMacro>(ItemPtr<TMacro>(AtRemove(index)));
}

bool TMacroList::Resort() {
  std::vector<TItem>& items = Items();
  // Compare would not do here: its wildcard makes the result depend on the argument order, which a
  // sort cannot use.
  std::stable_sort(items.begin(), items.end(), [](TItem a, TItem b) {
    return CompareExact(ItemPtr<TMacro>(a), ItemPtr<TMacro>(b)) < 0;
  });
  return Ordered();
}

bool TMacroList::Ordered() {
  for (int i = 1; i < Count(); ++i) {
    const TMacro* a = MacroAt(i - 1);
    const TMacro* b = MacroAt(i);
    if (CompareExact(a, b) >= 0) return false;
    // Neighbours suffice, since a zero second key sorts first in its group: (K,0) stands directly
    // before (K,A).
    if (a->FirstKey == b->FirstKey && (a->SecondKey == 0 || b->SecondKey == 0)) return false;
  }
  return true;
}

}  // namespace quill

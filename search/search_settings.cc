/*
 * Converts the search settings to and from the flat records of the Find and Replace dialogs, and
 * keeps settings, run-time state and the last stamp as separate services of the current context.
 * Both records end in the same four words, so one pair of helpers serves them at different
 * offsets.
 */
#include "search/search_settings.h"

#include <cstring>

#include "common/program_context.h"
#include "platform/clock.h"
#include "textui/dialog_data.h"

namespace quill {
namespace {

void PutWord(uint8_t* p, uint16_t w) {
  // Copied bytewise because the word may be unaligned: in a Find record the words start at offset
  // 255.
  std::memcpy(p, &w, 2);
}
uint16_t GetWord(const uint8_t* p) {
  uint16_t w;
  std::memcpy(&w, p, 2);
  return w;
}

void PutWords(const TSearchSettings& s, uint8_t* p) {
  PutWord(p, s.FindOptions);
  PutWord(p + 2, s.FindDirection);
  PutWord(p + 4, s.FindScope);
  PutWord(p + 6, s.FindOrigin);
}

void GetWords(TSearchSettings& s, const uint8_t* p) {
  s.FindOptions = GetWord(p);
  // An unknown word falls back to the default of its field: a direction of 7 reads as fdForward.
  // FindOptions above is taken as it stands, unknown bits included.
  s.FindDirection = GetWord(p + 2) == fdBackward ? fdBackward : fdForward;
  s.FindScope = GetWord(p + 4) == fsMarked ? fsMarked : fsGlobal;
  s.FindOrigin = GetWord(p + 6) == fbCursor ? fbCursor : fbStart;
}

}  // namespace

void TSearchSettings::PutFindRecord(void* rec) const {
  auto* p = static_cast<uint8_t*>(rec);
  PutStringField(p, FindText, kSearchTextMax);
  PutWords(*this, p + kSearchTextField);
}

void TSearchSettings::GetFindRecord(const void* rec) {
  auto* p = static_cast<const uint8_t*>(rec);
  FindText = GetStringField(p, kSearchTextMax);
  GetWords(*this, p + kSearchTextField);
}

void TSearchSettings::PutReplaceRecord(void* rec) const {
  auto* p = static_cast<uint8_t*>(rec);
  PutStringField(p, FindText, kSearchTextMax);
  PutStringField(p + kSearchTextField, ReplaceText, kSearchTextMax);
  PutWords(*this, p + 2 * kSearchTextField);
}

void TSearchSettings::GetReplaceRecord(const void* rec) {
  auto* p = static_cast<const uint8_t*>(rec);
  FindText = GetStringField(p, kSearchTextMax);
  ReplaceText = GetStringField(p + kSearchTextField, kSearchTextMax);
  GetWords(*this, p + 2 * kSearchTextField);
}

TSearchSettings& SearchSettings() {
  return Context().Service<TSearchSettings>();
}

TSearchState& SearchState() {
  return Context().Service<TSearchState>();
}

void ResetSearch() {
  SearchSettings() = TSearchSettings{};
  SearchState() = TSearchState{};
}

namespace {

// The last stamp handed out, kept apart from the state, so that a reset of the state cannot
// hand out a stamp that a text already carries.
struct TCommandStamps {
  uint32_t lastIssued = 0;
};

}  // namespace

void NewCommandStamp() {
  uint32_t& last = Context().Service<TCommandStamps>().lastIssued;
  const uint32_t now = TickCount();
  // Stamps strictly rise even when the clock stands still: with last 500 and tick 500 the stamp is
  // 501, the next in that tick 502, and tick 900 then gives 900.
  last = now > last ? now : last + 1;
  SearchState().CommandStamp = last;
}

}  // namespace quill

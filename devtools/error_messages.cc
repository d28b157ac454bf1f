/*
 * Holds the fixed table of error texts and converts it to and from its stream form. Put and Get go
 * through a temporary string list, and Get fills the table through Set, so loaded texts are cut to
 * the same length limit.
 */
#include "devtools/error_messages.h"

#include <algorithm>

#include "common/program_context.h"
#include "storage/swap_string_list.h"
#include "textui/stream.h"

namespace quill {

std::string_view TErrorMessages::At(int n) const {
  if (n < 0 || n >= kErrorMessageCount) return {};
  return texts_[static_cast<size_t>(n)];
}

void TErrorMessages::Set(int n, std::string_view text) {
  if (n < 0 || n >= kErrorMessageCount) return;
  texts_[static_cast<size_t>(n)] = text.substr(0, std::min(text.size(), kMaxErrorMessageLength));
}

void TErrorMessages::Clear() {
  for (std::string& s : texts_) s.clear();
}

bool TErrorMessages::Empty() const {
  return std::all_of(texts_.begin(), texts_.end(), [](const std::string& s) { return s.empty(); });
}

void TErrorMessages::Put(TStream& s) const {
  TSwapStringList list(kErrorMessageCount, 1);
  // Stops at the first string the list refuses, so the stored list can be shorter than the table.
  for (const std::string& t : texts_)
    if (!list.AddString(t)) break;
  s.WriteU16(kErrorMessagesStreamType);
  list.Store(s);
}

bool TErrorMessages::Get(TStream& s) {
  // Clearing first leaves the table empty on every failing return, and leaves entries beyond a
  // short list empty.
  Clear();
  const uint16_t type = s.ReadU16();
  if (!s.Ok()) return false;
  if (type == 0) return true;
  if (type != kErrorMessagesStreamType) {
    s.Error(TStreamStatus::stFormatError, type);
    return false;
  }
  TSwapStringList list(1, 10);
  if (!list.Load(s)) return false;
  // A table written by another version may hold fewer or more entries: the first 256 count.
  for (int i = 0; i < std::min(list.Count(), kErrorMessageCount); ++i) Set(i, list.StringAt(i));
  return true;
}

TErrorMessages& ErrorMessages() {
  return Context().Service<TErrorMessages>();
}

}  // namespace quill

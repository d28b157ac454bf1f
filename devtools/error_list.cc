/*
 * Keeps error records together with the memory budget they use. Insert reserves a record's cost
 * before storing it, and charged_ sums what Clear later gives back, so the two must change
 * together. Positions and file names are rewritten in place as the texts change.
 */
#include "devtools/error_list.h"

#include <algorithm>
#include <utility>

#include "editor/markers.h"
#include "platform/memory.h"

namespace quill {

TErrorList::~TErrorList() {
  Clear();
}

TErrorList::TErrorList(TErrorList&& other) noexcept
    : items_(std::move(other.items_)), charged_(other.charged_), valid_(other.valid_) {
  // The source's charge is zeroed because its destructor also runs Clear; otherwise the same
  // amount would be released twice.
  other.items_.clear();
  other.charged_ = 0;
  other.valid_ = true;
}

TErrorList& TErrorList::operator=(TErrorList&& other) noexcept {
  if (this != &other) {
    // Gives back this list's own charge before charged_ is overwritten.
    Clear();
    items_ = std::move(other.items_);
    charged_ = other.charged_;
    valid_ = other.valid_;
    other.items_.clear();
    other.charged_ = 0;
    other.valid_ = true;
  }
  return *this;
}

// The record as the original laid it out (number, file, message pointer, line, column), its
// slot in the collection and the heap copy of the message.
size_t TErrorList::Cost(const TErrorInfo& info) {
  // Only the message length varies: 10 characters cost 94 + 10 + 1 = 105.
  return 2 + 80 + 4 + 2 + 2 + 4 + info.Message.size() + 1;
}

bool TErrorList::Insert(const TErrorInfo& info) {
  const size_t cost = Cost(info);
  if (!ConvReserve(cost)) {
    valid_ = false;
    return false;
  }
  items_.push_back(info);
  charged_ += cost;
  return true;
}

void TErrorList::Clear() {
  items_.clear();
  ConvRelease(charged_);
  charged_ = 0;
  valid_ = true;
}

void TErrorList::TextChanged(const std::string& fileName, int line, int column, int lineDelta,
                             int columnDelta) {
  for (TErrorInfo& e : items_) {
    if (e.File != fileName || e.Line == 0) continue;
    int l = e.Line;
    // A missing column is adjusted as column 1 but never written back, so it stays 0.
    int c = e.Column == 0 ? 1 : e.Column;
    AdjustForTextChange(l, c, line, column, lineDelta, columnDelta);
    e.Line = static_cast<uint16_t>(std::clamp(l, 1, 0xFFFF));
    if (e.Column != 0) e.Column = static_cast<uint16_t>(std::clamp(c, 1, 0xFFFF));
  }
}

void TErrorList::Renamed(const std::string& oldName, const std::string& newName) {
  for (TErrorInfo& e : items_)
    if (e.File == oldName) e.File = newName;
}

std::string ErrorListEntry(const TErrorInfo& info) {
  return info.File + "(" + std::to_string(info.Line) + "): " + info.Message;
}

}  // namespace quill

// Block operations of the line store: copy, delete and insert, line- or column-oriented.
#include <algorithm>

#include "platform/memory.h"
#include "storage/line_text.h"
#include "storage/store_host.h"
#include "storage/text_store.h"
#include "textui/run_error.h"

namespace quill {
namespace {

constexpr size_t kMaxLen = static_cast<size_t>(MaxLineLength);

// One past the longest line is a valid start column: it names the empty place behind a full line.
int ClampColumn(int column) {
  return std::clamp(column, 1, MaxLineLength + 1);
}

// The position of the last non-blank character (1-based); 1 when s is all blank.
int LastNonBlank(std::string_view s) {
  size_t n = Trimmed(s).size();
  return n == 0 ? 1 : static_cast<int>(n);
}

}  // namespace

std::unique_ptr<TTextStore> TTextStore::CopyBlock(int line1, int column1, int line2, int column2) {
  return CopyBlock(BlockMode(), line1, column1, line2, column2);
}

// Lines count from 0 and columns from 1, both ends included. The result is a new store owned by
// the caller, or nullptr when a line could not be stored or memory ran short.
std::unique_ptr<TTextStore> TTextStore::CopyBlock(TBlockMode mode, int line1, int column1,
                                                  int line2, int column2) {
  auto block = std::make_unique<TTextStore>(10, 10);
  block->FreeLines();
  if (!block->Valid) return nullptr;
  block->Encoding = Encoding;  // written or handed on as its text's file would be
  // A block reaching past the last line runs to the end of the text.
  if (line2 > Count() - 1) {
    line2 = Count() - 1;
    column2 = MaxLineLength;
  }
  line1 = std::max(line1, 0);
  column1 = ClampColumn(column1);
  column2 = std::clamp(column2, 0, MaxLineLength);
  auto add = [&](int at, std::string_view s) {
    // Short memory counts as failure even when the line was stored; returning nullptr then drops
    // the partial block.
    if (!block->StoreLine(at, s) || MemoryShort()) {
      StoreHost().OutOfMemory();
      return false;
    }
    return true;
  };
  if (line1 > line2) {
    // An empty text ends up here too, since line2 has become -1. The block still gets one empty
    // line.
    if (!add(0, {})) return nullptr;
  } else if (line1 == line2) {
    if (!add(0, Columns(StrAt(line1), column1, column2))) return nullptr;
  } else if (mode == TBlockMode::Columns) {
    for (int i = line1; i <= line2; ++i) {
      // Short lines are filled with blanks first so that the rows come out equally wide: columns 3
      // to 6 of "abcd" give "cd" and two blanks.
      std::string s = Padded(StrAt(i), kMaxLen);
      s.resize(static_cast<size_t>(column2));
      if (!add(block->Count(), Columns(s, column1, column2))) return nullptr;
    }
  } else {
    if (!add(block->Count(), Columns(StrAt(line1), column1, MaxLineLength))) return nullptr;
    for (int i = line1 + 1; i < line2; ++i) {
      if (!add(block->Count(), StrAt(i))) return nullptr;
    }
    // Padding keeps the blanks up to column2, so text joined behind this line later keeps its
    // distance. With column2 0 the last line is empty and stands only for the line break before
    // it.
    std::string last = Padded(StrAt(line2), kMaxLen);
    last.resize(static_cast<size_t>(column2));
    if (!add(block->Count(), last)) return nullptr;
  }
  block->Modified = false;
  return block;
}

void TTextStore::DeleteBlock(int line1, int column1, int line2, int column2) {
  DeleteBlock(BlockMode(), line1, column1, line2, column2);
}

void TTextStore::DeleteBlock(TBlockMode mode, int line1, int column1, int line2, int column2) {
  if (Count() == 0) return;
  if (line2 > Count() - 1) {
    line2 = Count() - 1;
    column2 = MaxLineLength;
  }
  line1 = std::max(line1, 0);
  if (line1 > line2) return;
  column1 = ClampColumn(column1);
  column2 = std::clamp(column2, 0, MaxLineLength);
  Modified = true;
  auto erase = [&](std::string& s) {
    // A reversed range must not reach erase, where the negative count would turn into a huge one,
    // and a start behind the end would throw. Columns 3 to 5 of "abcdefg" leave "abfg".
    if (column2 >= column1 && static_cast<size_t>(column1 - 1) < s.size()) {
      s.erase(static_cast<size_t>(column1 - 1), static_cast<size_t>(column2 - column1 + 1));
    }
  };
  if (mode == TBlockMode::Columns) {
    for (int i = line1; i <= line2; ++i) {
      std::string s(StrAt(i));
      erase(s);
      ReplaceLine(i, Trimmed(s));
      if (Status == tsNoMemory) return;
    }
    return;
  }
  if (line1 == line2) {
    std::string s = Padded(StrAt(line1), kMaxLen);
    erase(s);
    if (!PutLine(line1, Trimmed(s))) return;
    // The last two arguments are the changes in lines and columns: columns 3 to 5 report -3, a
    // reversed range 0.
    Notify(line1, column1, 0, -(std::max(column2 - column1 + 1, 0)));
    return;
  }
  std::string joined = Padded(StrAt(line1), kMaxLen);
  // Cut from the padded line, so the joined tail lands at column1 even if line1 was shorter: "ab"
  // with column1 5 keeps "ab" and two blanks.
  joined.resize(static_cast<size_t>(column1 - 1));
  // This view lasts only until the next swap call, so its rest is copied into joined before AtFree
  // runs.
  std::string_view tail = StrAt(line2);
  if (static_cast<size_t>(column2) < tail.size())
    joined.append(tail.substr(static_cast<size_t>(column2)));
  std::string text(Trimmed(joined));
  // From the bottom up, so that removing a line does not shift those still to be removed.
  for (int i = line2; i > line1; --i) AtFree(i);
  if (text.size() <= kMaxLen) {
    PutLine(line1, text);
    Notify(line1, column1, -(line2 - line1), -column2);
    return;
  }
  // Joining the two ends can give more than a line holds: it goes through the split rule.
  Notify(line1, column1, -(line2 - line1), -column2);
  ComposeLine(line1, text, true);
}

void TTextStore::InsertBlock(std::unique_ptr<TTextStore>& block, int line, int column) {
  InsertBlock(BlockMode(), block, line, column);
}

// Line may equal Count(), which appends. A block that is not null is used up whatever the outcome:
// it is reset even when the insertion failed, so the caller cannot try again with it.
void TTextStore::InsertBlock(TBlockMode mode, std::unique_ptr<TTextStore>& block, int line,
                             int column) {
  if (line < 0 || line > Count()) RunError(kRunErrorCollectionIndex);
  if (!block) return;
  Modified = true;
  column = ClampColumn(column);
  if (mode == TBlockMode::Columns) {
    InsertColumnBlock(block, line, column);
  } else {
    InsertLineBlock(block, line, column);
  }
  block.reset();
}

void TTextStore::InsertColumnBlock(std::unique_ptr<TTextStore>& block, int line, int column) {
  for (int k = 0; k < block->Count(); ++k) {
    int i = line + k;
    // Rows below the last line are treated as blank lines and appended further down.
    std::string s = Padded(i < Count() ? StrAt(i) : std::string_view{}, kMaxLen);
    int p = LastNonBlank(s);
    std::string b(block->StrAt(k));
    // The line ends left of the insertion column, so nothing follows b and its trailing blanks can
    // go. With "ab", column 6 and b "xy", s is kept to 5 characters and xy lands in column 6; with
    // an empty b the line just stays trimmed.
    if (p < column) {
      b = std::string(Trimmed(b));
      s.resize(b.empty() ? Trimmed(s).size() : static_cast<size_t>(std::max(column - 1, p)));
    } else {
      s.resize(static_cast<size_t>(std::max(column - 1, p)));
    }
    // LastNonBlank gives 1 for a blank line, so at column 1 s is now a single blank, which must
    // not be stored when nothing is inserted.
    if (s == " " && b.empty()) s.clear();
    // Both views point into s, which must stay unchanged until the line is stored.
    std::string_view head = Columns(s, 1, column - 1);
    std::string_view rest = Columns(s, column, p);
    if (i < Count()) {
      ReplaceLine(i, head, b, rest);
    } else {
      InsertLine(Count(), head, b, rest);
    }
    if (Status == tsNoMemory) return;
  }
}

void TTextStore::InsertLineBlock(std::unique_ptr<TTextStore>& block, int line, int column) {
  const int n = block->Count();
  if (n == 0) return;
  // Inserting behind the last line first adds an empty one, so that there is a line to split at
  // column.
  if (line == Count() && !StoreLine(Count(), {})) return;
  std::string s = Padded(StrAt(line), kMaxLen);
  std::string_view head = Columns(s, 1, column - 1);
  std::string_view tail = Columns(s, column, MaxLineLength);
  if (n == 1) {
    std::string b(block->StrAt(0));
    std::string text(head);
    text.append(b).append(tail);
    text = std::string(Trimmed(text));
    if (text.size() <= kMaxLen) {
      if (!PutLine(line, text)) return;
      Notify(line, column, 0, static_cast<int>(b.size()));
      return;
    }
    // NOTE: the inserted text would push the end of the line past the maximum length; it
    // goes through the split question instead of losing the line's end.
    Notify(line, column, 0, static_cast<int>(b.size()));
    ComposeLine(line, text, true);
    return;
  }
  std::string first(head);
  first.append(block->StrAt(0));
  std::string lastBlockLine(block->StrAt(n - 1));
  std::string last = lastBlockLine;
  last.append(tail);
  std::vector<std::string> firstPieces{std::string(Trimmed(first))};
  std::vector<std::string> lastPieces{std::string(Trimmed(last))};
  if (firstPieces[0].size() > kMaxLen || lastPieces[0].size() > kMaxLen) {
    // One question covers both ends. With cmNo only the first piece of each is kept and the
    // remainder is dropped; otherwise the further pieces become lines of their own.
    uint16_t answer = StoreHost().SplitProblem();
    firstPieces = SplitLongText(firstPieces[0], kMaxLen);
    lastPieces = SplitLongText(lastPieces[0], kMaxLen);
    if (answer == cmNo) {
      firstPieces.resize(1);
      lastPieces.resize(1);
    } else if (firstPieces.size() + lastPieces.size() > 2) {
      Status = tsWrapped;
    }
  }
  const int middle = n - 2;
  // The minus 1 is for the existing line, which the first piece replaces: a block of 4 lines
  // without splits adds 2 + 2 - 1 = 3.
  const int added = middle + static_cast<int>(firstPieces.size() + lastPieces.size()) - 1;
  if (!CanGrowBy(added)) {
    StoreHost().OutOfMemory();
    Valid = false;
    Status = tsNoMemory;
    return;
  }
  // The new strings first, so that a failure leaves the text as it was.
  std::vector<TSwapHandle> fresh;
  auto release = [&] {
    for (TSwapHandle& h : fresh) SwapDisposeStr(h);
  };
  // The order matters below: fresh holds the first pieces, then the last pieces, so the latter
  // start at index firstPieces.size().
  for (const auto* group : {&firstPieces, &lastPieces}) {
    for (const std::string& piece : *group) {
      TSwapHandle h = SwapNewStr(piece);
      if (h == kNullSwapHandle) {
        release();
        StoreHost().OutOfMemory();
        Error(0, tsNoMemory);
        return;
      }
      fresh.push_back(h);
    }
  }
  std::vector<TItem> inserted;
  // Starts at 1 because fresh[0] takes the place of the old line.
  for (size_t k = 1; k < firstPieces.size(); ++k) inserted.push_back(fresh[k]);
  // The middle lines change stores by handle; the block no longer owns them.
  std::vector<TItem>& blockItems = block->Items();
  // The block's first and last lines stay behind, as their text was copied into the fresh strings.
  // With two block lines this range is empty.
  inserted.insert(inserted.end(), blockItems.begin() + 1, blockItems.end() - 1);
  blockItems.erase(blockItems.begin() + 1, blockItems.end() - 1);
  for (size_t k = 0; k < lastPieces.size(); ++k) inserted.push_back(fresh[firstPieces.size() + k]);
  TSwapHandle old = HandleAt(line);
  SwapDisposeStr(old);
  Items()[static_cast<size_t>(line)] = fresh[0];
  Items().insert(Items().begin() + line + 1, inserted.begin(), inserted.end());
  // The old tail now follows the last block line, so the column change is that line's length.
  Notify(line, column, added, static_cast<int>(lastBlockLine.size()));
  if (MemoryShort()) ReportShort(false);
}

}  // namespace quill

#include "transform/format_engine.h"

#include <algorithm>
#include <vector>

#include "storage/store_host.h"
#include "storage/swap_memory.h"
#include "storage/text_store.h"

namespace quill {
namespace {

constexpr size_t kMaxLen = static_cast<size_t>(MaxLineLength);

void TrimRight(std::string& s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
}

std::string ReduceBlanks(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s)
    if (c != ' ' || out.empty() || out.back() != ' ') out.push_back(c);
  return out;
}

// Replaces line index; false, with the line as it was, when the store could not take it.
bool Replace(TTextStore& store, int index, std::string_view text) {
  store.ReplaceLine(index, text);
  return store.StrAt(index) == text;
}

// The words of a stripped text.
std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && s[i] == ' ') ++i;
    size_t e = i;
    while (e < s.size() && s[e] != ' ') ++e;
    if (e > i) words.push_back(s.substr(i, e - i));
    i = e;
  }
  return words;
}

}  // namespace

std::string StripBlanks(std::string_view s) {
  const size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  const size_t e = s.find_last_not_of(' ');
  return std::string(s.substr(b, e - b + 1));
}

bool IsBlankLine(std::string_view s) {
  return s.find_first_not_of(' ') == std::string_view::npos;
}

std::string CentredText(std::string_view stripped, const TColumnRange& range) {
  if (stripped.empty()) return {};
  const int h = static_cast<int>(stripped.size());
  const int blanks = std::max(1, (range.Width() - h) / 2) + range.start - 1;
  std::string out(static_cast<size_t>(blanks), ' ');
  out.append(stripped);
  return out;
}

std::string ShiftedText(std::string_view stripped, int startColumn) {
  const size_t shift = static_cast<size_t>(std::max(startColumn, 1) - 1);
  if (stripped.empty() || shift + stripped.size() > kMaxLen) return std::string(stripped);
  std::string out(shift, ' ');
  out.append(stripped);
  return out;
}

std::string StretchedText(std::string_view stripped, const TColumnRange& range) {
  const std::vector<std::string_view> words = Words(stripped);
  if (words.size() < 2 || static_cast<int>(stripped.size()) > range.Width())
    return ShiftedText(stripped, range.start);
  int letters = 0;
  for (std::string_view w : words) letters += static_cast<int>(w.size());
  int left = range.Width() - letters;
  int gaps = static_cast<int>(words.size()) - 1;
  std::string out(static_cast<size_t>(range.start - 1), ' ');
  out.append(words[0]);
  for (size_t k = 1; k < words.size(); ++k) {
    const int share = left / gaps;
    out.append(static_cast<size_t>(share), ' ');
    left -= share;
    --gaps;
    out.append(words[k]);
  }
  return out;
}

namespace {

// The passes of the format run over the lines of one paragraph (no line of it is empty; the
// last one takes no words from below). step is called once a pass.
void FormatParagraph(std::vector<std::string>& lines, size_t m, const std::function<void()>& step) {
  size_t i = 0;
  while (i < lines.size()) {
    if (step) step();
    std::string s = ReduceBlanks(lines[i]);
    if (IsBlankLine(s)) {
      ++i;
      continue;
    }
    if (s[0] == ' ') s.erase(0, 1);
    if (s.size() > m) {
      // Break before the word that crosses column m.
      std::string head, tail;
      bool wordWithBlank = false;
      if (s[m - 1] == ' ') {
        head = s.substr(0, m - 1);
        tail = s.substr(m);
      } else {
        size_t p = m;  // 1-based: the first column of the word that holds column m
        while (p > 1 && s[p - 2] != ' ') --p;
        if (p > 1) {
          head = s.substr(0, p - 1);
          tail = s.substr(p - 1);
        } else {
          // One word reaches column m: it stays with one blank behind it, the rest goes down.
          const size_t blank = s.find(' ');
          if (blank == std::string::npos) {
            head = s;
          } else {
            head = s.substr(0, blank + 1);
            tail = StripBlanks(s.substr(blank));
            wordWithBlank = true;
          }
        }
      }
      if (!wordWithBlank) TrimRight(head);
      TrimRight(tail);
      lines[i] = std::move(head);
      if (!tail.empty()) lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(i + 1), tail);
      ++i;
      continue;
    }
    if (s.size() < m && i + 1 < lines.size()) {
      // Join: the first word of the next line comes up, one at a time.
      const std::string& next = lines[i + 1];
      const size_t b = next.find_first_not_of(' ');
      if (b == std::string::npos) {  // the paragraph ends here
        ++i;
        continue;
      }
      const size_t e = std::min(next.find(' ', b), next.size());
      const size_t r = next.find_first_not_of(' ', e);
      TrimRight(s);
      if (s.size() + 1 + (e - b) > kMaxLen) {  // the word stays where it is
        ++i;
        continue;
      }
      lines[i] = s + ' ' + next.substr(b, e - b);
      if (r == std::string::npos)
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i + 1));
      else
        lines[i + 1] = next.substr(r);
      continue;  // the same line again
    }
    ++i;
  }
}

// Puts the paragraph's new lines in place of the old ones (count of them from first), all or
// nothing: every new string is made before anything changes.
TRunStop PutParagraph(TTextStore& store, int first, int count,
                      const std::vector<std::string>& lines) {
  const int n = static_cast<int>(lines.size());
  if (store.Count() - count + n > MaxLines) return TRunStop::TooManyLines;
  if (n > count && store.Count() - count + n > store.Limit()) {
    store.SetLimit(store.Count() - count + n);
    if (store.Count() - count + n > store.Limit()) return TRunStop::NoMemory;
  }
  std::vector<TSwapHandle> made(static_cast<size_t>(n), kNullSwapHandle);
  bool changed = n != count;
  for (int k = 0; k < n; ++k) {
    if (k < count && store.StrAt(first + k) == lines[static_cast<size_t>(k)]) continue;
    changed = true;
    TSwapHandle h = MemoryShort() ? kNullSwapHandle : SwapNewStr(lines[static_cast<size_t>(k)]);
    if (h == kNullSwapHandle) {
      for (TSwapHandle& m : made)
        if (m != kNullSwapHandle) SwapDisposeStr(m);
      return TRunStop::NoMemory;
    }
    made[static_cast<size_t>(k)] = h;
  }
  if (!changed) return TRunStop::None;
  // Nothing below can fail.
  for (int k = 0; k < std::min(n, count); ++k) {
    if (made[static_cast<size_t>(k)] == kNullSwapHandle) continue;
    TSwapHandle old = store.HandleAt(first + k);
    SwapDisposeStr(old);
    store.AtPut(first + k, made[static_cast<size_t>(k)]);
  }
  for (int k = count; k < n; ++k) {
    (void)store.AtInsert(first + k, made[static_cast<size_t>(k)]);
    StoreHost().TextChanged(store, first + k, 1, +1,
                            static_cast<int>(lines[static_cast<size_t>(k)].size()));
  }
  for (int k = n; k < count; ++k) store.DeleteLine(first + n);
  store.Modified = true;
  return TRunStop::None;
}

}  // namespace

TFormatRunResult FormatRun(TTextStore& store, int first, int last, int lineLength,
                           const std::function<void()>& step) {
  const size_t m = static_cast<size_t>(std::clamp(lineLength, 1, MaxLineLength));
  // First every paragraph of the range is formatted aside: its lines up to the next empty
  // line (or one of blanks only, which stays as it is), the range's last line or the text's
  // end.
  struct TParagraph {
    int start, count;
    std::vector<std::string> lines;
    int Delta() const { return static_cast<int>(lines.size()) - count; }
  };
  std::vector<TParagraph> paragraphs;
  int total = store.Count();
  for (int i = std::max(first, 0); i <= last && i < store.Count();) {
    if (IsBlankLine(store.StrAt(i))) {
      if (step) step();
      ++i;
      continue;
    }
    int j = i;
    while (j < last && j + 1 < store.Count() && !IsBlankLine(store.StrAt(j + 1))) ++j;
    TParagraph p{i, j - i + 1, {}};
    for (int k = i; k <= j; ++k) p.lines.emplace_back(store.StrAt(k));
    const std::vector<std::string> before = p.lines;
    FormatParagraph(p.lines, m, step);
    if (p.lines != before) {
      total += p.Delta();
      paragraphs.push_back(std::move(p));
    }
    i = j + 1;
  }
  // Only the finished text counts against the most lines a text holds.
  if (total > MaxLines) return {last, TRunStop::TooManyLines};
  // Then into the text, each paragraph whole or not at all: those that shrink first, so that
  // the text never passes the limit on the way; from the end, so that the paragraphs not yet
  // put keep their places.
  int applied = 0;
  std::vector<int> shift(paragraphs.size(), 0);  // lines the shrunk paragraphs before it took
  for (size_t k = 1; k < paragraphs.size(); ++k)
    shift[k] = shift[k - 1] + std::min(0, paragraphs[k - 1].Delta());
  for (bool growing : {false, true}) {
    for (size_t k = paragraphs.size(); k-- > 0;) {
      const TParagraph& p = paragraphs[k];
      if ((p.Delta() > 0) != growing) continue;
      const TRunStop stop =
          PutParagraph(store, p.start + (growing ? shift[k] : 0), p.count, p.lines);
      if (stop != TRunStop::None) return {last + applied, stop};
      applied += p.Delta();
    }
  }
  return {last + applied, TRunStop::None};
}

TRunStop CentreLines(TTextStore& store, int first, int last, const TColumnRange& range,
                     const std::function<void()>& step) {
  last = std::min(last, store.Count() - 1);
  for (int i = std::max(first, 0); i <= last; ++i) {
    if (step) step();
    const std::string stripped = StripBlanks(store.StrAt(i));
    const std::string text =
        static_cast<int>(stripped.size()) < range.Width() ? CentredText(stripped, range) : stripped;
    if (!Replace(store, i, text) || !store.Valid) return TRunStop::NoMemory;
  }
  return TRunStop::None;
}

TRunStop StretchParagraphs(TTextStore& store, int first, int last, const TColumnRange& range,
                           const std::function<void()>& step) {
  last = std::min(last, store.Count());
  for (int i = std::max(first, 0); i < last; ++i) {
    if (step) step();
    if (i + 1 >= store.Count() || IsBlankLine(store.StrAt(i + 1))) continue;
    const std::string stripped = StripBlanks(store.StrAt(i));
    if (stripped.empty()) continue;  // an empty line stays empty
    if (!Replace(store, i, StretchedText(stripped, range)) || !store.Valid)
      return TRunStop::NoMemory;
  }
  return TRunStop::None;
}

}  // namespace quill

#include "transform/format_engine.h"

#include <algorithm>
#include <vector>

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

bool Insert(TTextStore& store, int index, std::string_view text) {
  const int before = store.Count();
  store.InsertLine(index, text);
  return store.Count() == before + 1;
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

TFormatRunResult FormatRun(TTextStore& store, int first, int last, int lineLength,
                           const std::function<void()>& step) {
  const size_t m = static_cast<size_t>(std::clamp(lineLength, 1, MaxLineLength));
  int i = std::max(first, 0);
  while (i <= last) {
    if (step) step();
    std::string s = i < store.Count() ? ReduceBlanks(store.StrAt(i)) : std::string();
    // An empty line, or one of blanks only, ends a paragraph and stays as it is.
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
      if (!tail.empty()) {
        if (store.Count() >= MaxLines) return {last, TRunStop::TooManyLines};
        if (!Insert(store, i + 1, tail)) return {last, TRunStop::NoMemory};
        ++last;
        if (!Replace(store, i, head)) {
          store.DeleteLine(i + 1);
          return {last - 1, TRunStop::NoMemory};
        }
      } else if (!Replace(store, i, head)) {
        return {last, TRunStop::NoMemory};
      }
      if (!store.Valid) return {last, TRunStop::NoMemory};
      ++i;
      continue;
    }
    if (s.size() < m && i < last) {
      // Join: the first word of the next line comes up, one at a time.
      const std::string next = i + 1 < store.Count() ? store.GetLine(i + 1) : std::string();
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
      const std::string original = store.GetLine(i);
      const std::string joined = s + ' ' + next.substr(b, e - b);
      if (!Replace(store, i, joined)) return {last, TRunStop::NoMemory};
      if (r == std::string::npos) {
        store.DeleteLine(i + 1);
        --last;
      } else if (!Replace(store, i + 1, std::string_view(next).substr(r))) {
        Replace(store, i, original);
        return {last, TRunStop::NoMemory};
      }
      if (!store.Valid) return {last, TRunStop::NoMemory};
      continue;  // the same line again
    }
    ++i;
  }
  return {last, TRunStop::None};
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

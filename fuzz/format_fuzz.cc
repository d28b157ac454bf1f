// The format run and the stretching of justify on arbitrary text and line lengths: no word is
// lost or changed, paragraphs stay apart, no line passes 254 characters, and a line longer
// than the length is a single word.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "storage/text_store.h"
#include "transform/format_engine.h"

namespace {

std::vector<std::string> Words(const std::vector<std::string>& lines) {
  std::vector<std::string> words;
  for (const std::string& l : lines) {
    size_t i = 0;
    while (i < l.size()) {
      while (i < l.size() && l[i] == ' ') ++i;
      size_t e = i;
      while (e < l.size() && l[e] != ' ') ++e;
      if (e > i) words.push_back(l.substr(i, e - i));
      i = e;
    }
  }
  return words;
}

// The words of each paragraph (paragraphs end at lines without words).
std::vector<std::vector<std::string>> Paragraphs(const std::vector<std::string>& lines) {
  std::vector<std::vector<std::string>> p(1);
  for (const std::string& l : lines) {
    const std::vector<std::string> w = Words({l});
    if (w.empty()) {
      if (!p.back().empty()) p.emplace_back();
    } else {
      p.back().insert(p.back().end(), w.begin(), w.end());
    }
  }
  return p;
}

std::vector<std::string> Lines(quill::TTextStore& store) {
  std::vector<std::string> out;
  for (int i = 0; i < store.Count(); ++i) out.push_back(store.GetLine(i));
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int m = 1 + data[0] % 254;
  const int start = 1 + data[1] % 252;
  std::vector<std::string> text(1);
  for (size_t i = 2; i < size; ++i) {
    // Few distinct bytes, so that blanks and line ends are common.
    const char c = " \nab\x84"[data[i] % 5];
    if (c == '\n')
      text.emplace_back();
    else if (text.back().size() < 254)
      text.back() += c;
  }
  quill::TTextStore store;
  store.FreeLines();
  for (const std::string& l : text) store.InsertLine(store.Count(), l);
  const quill::TFormatRunResult r = quill::FormatRun(store, 0, store.Count(), m);
  if (r.stop != quill::TRunStop::None || r.last != store.Count()) std::abort();
  std::vector<std::string> out = Lines(store);
  if (Paragraphs(out) != Paragraphs(text)) std::abort();
  for (const std::string& l : out) {
    if (l.size() > 254) std::abort();
    if (static_cast<int>(l.size()) > m && Words({l}).size() != 1) std::abort();
  }
  const int end = std::min(254, start + std::max(1, m));
  if (start < end) {
    (void)quill::StretchParagraphs(store, 0, r.last, {start, end});
    out = Lines(store);
    if (Paragraphs(out) != Paragraphs(text)) std::abort();
    for (const std::string& l : out)
      if (l.size() > 254) std::abort();
  }
  return 0;
}

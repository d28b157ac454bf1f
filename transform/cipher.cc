#include "transform/cipher.h"

#include <algorithm>
#include <vector>

#include "storage/swap_string_list.h"
#include "storage/text_store.h"

namespace quill {
namespace {

constexpr size_t kMaxEscapeLine = 254;

bool IsEscaped(uint8_t b) {
  return std::find(kCipherEscaped.begin(), kCipherEscaped.end(), b) != kCipherEscaped.end();
}

uint8_t Substitute(uint8_t escaped) {
  const auto* it = std::find(kCipherEscaped.begin(), kCipherEscaped.end(), escaped);
  return kCipherSubstitutes[static_cast<size_t>(it - kCipherEscaped.begin())];
}

// The escaped value of a substitute, -1 for a byte that is none.
int Inverse(uint8_t substitute) {
  const auto* it = std::find(kCipherSubstitutes.begin(), kCipherSubstitutes.end(), substitute);
  if (it == kCipherSubstitutes.end()) return -1;
  return kCipherEscaped[static_cast<size_t>(it - kCipherSubstitutes.begin())];
}

// Puts the lines of the list in place of the store's (which are freed); the list is empty
// afterwards. False, with the store unchanged, when its table cannot hold them.
bool TakeLines(TTextStore& store, TSwapStringList& lines) {
  const int n = lines.Count();
  if (n > store.Limit()) {
    store.SetLimit(n);
    if (store.Limit() < n) {
      store.Status = tsOk;
      store.Valid = true;
      return false;
    }
  }
  store.FreeLines();
  for (int k = 0; k < n; ++k) (void)store.AtInsert(k, lines.RawAt(k));
  lines.DeleteAll();
  store.Modified = true;
  return true;
}

}  // namespace

TCipherKey MakeCipherKey(std::string_view typed) {
  TCipherKey key;
  key.fill(' ');
  key[0] = 8;
  for (size_t i = 0; i < 8 && i < typed.size(); ++i) key[i + 1] = static_cast<uint8_t>(typed[i]);
  return key;
}

uint8_t LineKey(const TCipherKey& key, int index, size_t n) {
  // For lines whose index is a multiple of 8 the length byte takes the place of a character,
  // and the eighth character never takes part.
  return static_cast<uint8_t>(key[static_cast<size_t>(index % 8)] ^ (index & 0xFF) ^ (n & 0xFF));
}

bool EncipherLine(const TCipherKey& key, int index, std::string_view plain, std::string& cipher,
                  std::string& escape) {
  const size_t n = plain.size();
  const uint8_t k = LineKey(key, index, n);
  cipher.resize(n);
  escape.clear();
  uint8_t previous = 0;
  for (size_t j = 0; j < n; ++j) {
    const uint8_t p = static_cast<uint8_t>(plain[j]);
    const uint8_t e =
        j == 0 ? static_cast<uint8_t>(p ^ k) : static_cast<uint8_t>(p ^ (k + previous));
    previous = e;
    if (!IsEscaped(e)) {
      cipher[j] = static_cast<char>(e);
      continue;
    }
    const uint8_t position = static_cast<uint8_t>(j + 1);
    const size_t entry = IsEscaped(position) ? 4 : 2;
    if (escape.size() + entry > kMaxEscapeLine) return false;
    if (entry == 4) {
      escape += "??";
      escape += static_cast<char>(Substitute(position));
    } else {
      escape += static_cast<char>(position);
    }
    escape += static_cast<char>(Substitute(e));
    cipher[j] = static_cast<char>(kCipherPlaceholder);
  }
  return true;
}

std::string DecipherLine(const TCipherKey& key, int index, std::string_view cipher,
                         std::string_view escape) {
  std::string e(cipher);
  const size_t n = e.size();
  size_t pos = 0;
  while (pos + 2 <= escape.size()) {
    int position = static_cast<uint8_t>(escape[pos]);
    uint8_t value = static_cast<uint8_t>(escape[pos + 1]);
    if (escape[pos] == '?' && escape[pos + 1] == '?') {
      if (pos + 4 > escape.size()) break;
      position = Inverse(static_cast<uint8_t>(escape[pos + 2]));
      value = static_cast<uint8_t>(escape[pos + 3]);
      pos += 4;
    } else {
      pos += 2;
    }
    const int original = Inverse(value);
    if (original < 0 || position < 1 || static_cast<size_t>(position) > n) continue;
    e[static_cast<size_t>(position - 1)] = static_cast<char>(original);
  }
  const uint8_t k = LineKey(key, index, n);
  for (size_t j = n; j-- > 1;)
    e[j] = static_cast<char>(static_cast<uint8_t>(e[j]) ^
                             static_cast<uint8_t>(k + static_cast<uint8_t>(e[j - 1])));
  if (n > 0) e[0] = static_cast<char>(static_cast<uint8_t>(e[0]) ^ k);
  return e;
}

TCipherResult EncipherText(TTextStore& store, const TCipherKey& key,
                           const std::function<void()>& step) {
  const int count = store.Count();
  const int total = 2 + 2 * count;
  if (total > MaxLines) return TCipherResult::TooManyLines;
  TSwapStringList lines(total, 64);
  if (!lines.AddString(kCipherWarning1) || !lines.AddString(kCipherWarning2))
    return TCipherResult::NoMemory;
  std::string cipher, escape;
  for (int i = 0; i < count; ++i) {
    if (MemoryShort()) return TCipherResult::NoMemory;
    if (!EncipherLine(key, i, store.StrAt(i), cipher, escape)) return TCipherResult::KeyUnusable;
    if (!lines.AddString(cipher) || !lines.AddString(escape)) return TCipherResult::NoMemory;
    if (step) step();
  }
  if (MemoryShort() || !TakeLines(store, lines)) return TCipherResult::NoMemory;
  return TCipherResult::Done;
}

TCipherResult DecipherText(TTextStore& store, const TCipherKey& key,
                           const std::function<void()>& step) {
  const int count = store.Count();
  const int plainCount = std::max(0, (count - 1) / 2);
  // The plain lines first, beside the text: a lack of memory leaves the text as it was.
  TSwapStringList lines(std::max(plainCount, 1), 64);
  std::vector<bool> hasEscape;
  for (int i = 0; i < plainCount; ++i) {
    if (MemoryShort()) return TCipherResult::NoMemory;
    const int at = 2 + 2 * i;
    hasEscape.push_back(at + 1 < count);
    const std::string escape = at + 1 < count ? store.GetLine(at + 1) : std::string();
    if (!lines.AddString(DecipherLine(key, i, store.GetLine(at), escape)))
      return TCipherResult::NoMemory;
    if (step) step();
  }
  // A text always keeps one line.
  if (plainCount == 0 && !lines.AddString({})) return TCipherResult::NoMemory;
  // Then in place, with nothing left to allocate: the warning lines go, each cipher line
  // takes its plain line and its escape line goes, so the views follow line by line.
  for (int w = 0; w < 2 && store.Count() > 1; ++w) store.DeleteLine(0);
  for (int i = 0; i < lines.Count(); ++i) {
    const TItem old = store.RawAt(i);
    store.AtPut(i, lines.RawAt(i));
    store.FreeItem(old);
    if (i < plainCount && hasEscape[static_cast<size_t>(i)]) store.DeleteLine(i + 1);
  }
  lines.DeleteAll();
  store.Modified = true;
  return TCipherResult::Done;
}

bool LooksEnciphered(TTextStore& store) {
  return store.Count() >= 2 && store.StrAt(0) == kCipherWarning1 &&
         store.StrAt(1) == kCipherWarning2;
}

}  // namespace quill

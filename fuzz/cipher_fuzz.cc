// The cipher on arbitrary lines and keys: enciphering gives lines a text file can carry and
// deciphers back to the same lines byte for byte; deciphering any text (not enciphered, cut,
// with broken escape lines) never crashes and keeps the store's limits.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "storage/text_store.h"
#include "transform/cipher.h"

namespace {

std::vector<std::string> LinesOf(const uint8_t* data, size_t size) {
  std::vector<std::string> lines(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == '\n') {
      lines.emplace_back();
    } else if (lines.back().size() < 254) {
      lines.back() += static_cast<char>(data[i]);
    }
  }
  return lines;
}

void Fill(quill::TTextStore& store, const std::vector<std::string>& lines) {
  store.FreeLines();
  for (const std::string& l : lines) store.InsertLine(store.Count(), l);
}

std::vector<std::string> Lines(quill::TTextStore& store) {
  std::vector<std::string> out;
  for (int i = 0; i < store.Count(); ++i) out.push_back(store.GetLine(i));
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t keyLength = std::min<size_t>(data[0] % 9, size - 1);
  const std::string typed(reinterpret_cast<const char*>(data + 1), keyLength);
  const quill::TCipherKey key = quill::MakeCipherKey(typed);
  const std::vector<std::string> text = LinesOf(data + 1 + keyLength, size - 1 - keyLength);

  quill::TTextStore store;
  Fill(store, text);
  const quill::TCipherResult r = quill::EncipherText(store, key);
  if (r == quill::TCipherResult::Done) {
    if (store.Count() != 2 + 2 * static_cast<int>(text.size())) std::abort();
    for (int i = 2; i < store.Count(); ++i)
      for (char c : store.GetLine(i))
        if (c == 9 || c == 10 || c == 13 || c == 26 || c == 32) std::abort();
    if (quill::DecipherText(store, key) != quill::TCipherResult::Done) std::abort();
    if (Lines(store) != text) std::abort();
  } else if (Lines(store) != text) {
    std::abort();
  }

  // The same bytes read as an enciphered text.
  quill::TTextStore other;
  Fill(other, text);
  (void)quill::DecipherText(other, key);
  if (other.Count() < 1) std::abort();
  for (int i = 0; i < other.Count(); ++i)
    if (other.GetLine(i).size() > 254) std::abort();
  return 0;
}

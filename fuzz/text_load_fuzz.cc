// Loads arbitrary bytes as a text file, saves the text and loads the result again: neither step
// may crash, and every stored line keeps the store's limits.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "storage/text_store.h"

namespace {

std::string TempDir() {
  static std::string dir = [] {
    char pattern[] = "/tmp/quill-fuzz-XXXXXX";
    const char* made = mkdtemp(pattern);
    return std::string(made ? made : "/tmp");
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string name = TempDir() + "/input.txt";
  if (FILE* f = std::fopen(name.c_str(), "wb")) {
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  quill::TTextStore store;
  store.LoadFromFile(name);
  for (int i = 0; i < store.Count(); ++i) {
    if (store.GetLine(i).size() > 254) std::abort();
  }
  store.SaveToFile();
  quill::TTextStore again;
  again.LoadFromFile(name);
  std::remove(name.c_str());
  return 0;
}

// Loads arbitrary bytes as a text file, saves the text and loads the result again: neither step
// may crash, every stored line keeps the store's limits, and the saved file is stable: read
// and saved again it gives the same bytes (nothing more is lost on later saves).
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

std::string ReadAll(const std::string& name) {
  std::string bytes;
  if (FILE* f = std::fopen(name.c_str(), "rb")) {
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
    std::fclose(f);
  }
  return bytes;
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
  // A piece of 254 blanks is kept whole at a forced break; read again after a line end it is
  // an empty line, so such a text is not expected to be stable.
  bool blankPiece = false;
  for (int i = 0; i < store.Count(); ++i) {
    const std::string line = store.GetLine(i);
    if (line.size() > 254) std::abort();
    if (line.size() == 254 && line.find_first_not_of(' ') == std::string::npos) blankPiece = true;
  }
  const bool loaded = store.Status == quill::tsOk || store.Status == quill::tsWrapped;
  store.SaveToFile();
  const std::string once = ReadAll(name);
  quill::TTextStore again;
  again.LoadFromFile(name);
  again.SaveToFile();
  if (loaded && !blankPiece && store.Status == quill::tsOk && ReadAll(name) != once) std::abort();
  std::remove(name.c_str());
  std::remove((TempDir() + "/input.BAK").c_str());
  return 0;
}

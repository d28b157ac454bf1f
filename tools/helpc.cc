// helpc SOURCE OUTPUT: compiles the help source (UTF-8 text) into the binary help file.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "textui/help_compiler.h"
#include "textui/help_file.h"

// Exits with 2 for wrong usage, 1 for any failure it reports and 0 once OUTPUT is in place.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: helpc SOURCE OUTPUT\n");
    return 2;
  }
  // Binary mode hands the source bytes to the compiler without line-end translation.
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "helpc: cannot read %s\n", argv[1]);
    return 1;
  }
  std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  quill::THelpCompileResult result = quill::CompileHelpSource(source);
  if (!result.ok) {
    std::fprintf(stderr, "%s:%s\n", argv[1], result.error.c_str());
    return 1;
  }
  // Check the image with the reader the program uses before writing it out.
  quill::THelpFile check(result.image.data(), result.image.size());
  if (!check.Ok()) {
    std::fprintf(stderr, "helpc: internal error, the written file does not read back\n");
    return 1;
  }
  // The image goes to a temporary name beside OUTPUT first, so a failed write leaves an existing
  // help file as it was.
  std::string tmp = std::string(argv[2]) + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(result.image.data()),
              static_cast<std::streamsize>(result.image.size()));
    // Closing flushes the buffered bytes, so the test below also catches errors that show up only
    // then, such as a full disk.
    out.close();
    if (!out) {
      std::fprintf(stderr, "helpc: cannot write %s\n", tmp.c_str());
      std::remove(tmp.c_str());
      return 1;
    }
  }
  if (std::rename(tmp.c_str(), argv[2]) != 0) {
    std::fprintf(stderr, "helpc: cannot create %s\n", argv[2]);
    std::remove(tmp.c_str());
    return 1;
  }
  return 0;
}

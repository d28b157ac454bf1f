// Feeds random MAP files and addresses to the run-time error lookup. The first up to nine
// bytes (to the first NUL) are the typed address; the rest is the MAP file. The lookup must
// end with one of its results, and a found position must name a line of an entry.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "devtools/map_lookup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quill;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const size_t cut = bytes.find('\0');
  const std::string typed = bytes.substr(0, cut == std::string::npos ? 0 : cut);
  const std::string map = cut == std::string::npos ? bytes : bytes.substr(cut + 1);
  std::string address = "0000:0000";
  if (NormalizeRuntimeAddress(typed, address) && address.size() != 9) std::abort();
  std::istringstream in(map);
  long lines = 0;
  const TMapLookupResult r = LookupMapAddress(in, address, [&] { ++lines; });
  if (lines > static_cast<long>(map.size()) + 1) std::abort();
  if (r.status != TMapLookupStatus::Found && (!r.file.empty() || r.line != 0)) std::abort();
  return 0;
}

#pragma once
// Writing a small file (a configuration file) so that it is either complete or as it was:
// the bytes go to a new temporary file beside the target (random name, created exclusively),
// are synced, get the old file's permissions, and the temporary file is then renamed over
// the target. A symbolic link keeps pointing at the file it names, which is replaced. On any
// failure the temporary file is removed and the target is untouched. A file in the user's
// configuration directory creates that directory first (PrepareConfigFileWrite).
#include <cstdint>
#include <span>
#include <string>

namespace quill {

// True when the file now holds exactly bytes. errnoOut (when given) receives the error.
[[nodiscard]] bool ReplaceFileContents(const std::string& path, std::span<const uint8_t> bytes,
                                       int* errnoOut = nullptr);

}  // namespace quill

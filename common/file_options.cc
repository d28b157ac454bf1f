#include "common/file_options.h"

#include <algorithm>

namespace quill {

TFileOptions& FileOptions() {
  static TFileOptions options;
  return options;
}

int EffectiveTabSize(const TFileOptions& options) {
  return std::clamp(options.TabSize, kMinTabSize, kMaxTabSize);
}

}  // namespace quill

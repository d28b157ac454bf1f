/*
 * Fetches the shared settings from the program context and clamps tab widths: 1 gives 2, 120 gives
 * 99.
 */
#include "common/file_options.h"

#include <algorithm>

#include "common/program_context.h"

namespace quill {

TFileOptions& FileOptions() {
  return Context().Service<TFileOptions>();
}

int EffectiveTabSize(const TFileOptions& options) {
  return std::clamp(options.TabSize, kMinTabSize, kMaxTabSize);
}

}  // namespace quill

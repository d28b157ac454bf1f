/*
 * Defines the loading and idle flags, which start out cleared.
 */
#include "common/loading_state.h"

namespace quill {

bool LoadingFiles = false;
bool AbortLoading = false;
bool IdleBusy = false;

}  // namespace quill

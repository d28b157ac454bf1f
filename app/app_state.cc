/*
 * Looks the application's state up in the program context on each call.
 */
#include "app/app_state.h"

#include "common/program_context.h"

namespace quill {

TAppState& AppState() {
  return Context().Service<TAppState>();
}

}  // namespace quill

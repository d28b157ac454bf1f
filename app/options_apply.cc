/*
 * Pushes changed options to the mouse hook, the file options and the swap memory, which work from
 * their own copies.
 */
#include "app/options_apply.h"

#include "common/file_options.h"
#include "common/program_context.h"
#include "storage/swap_memory.h"

namespace quill {

TOptionsHooks& OptionsHooks() {
  return Context().Service<TOptionsHooks>();
}

void ApplyMouseSettings(const TOptions& options) {
  const TMouseKeyboardSettings& m = options.Input;
  // Calling an empty std::function throws, hence the test.
  if (OptionsHooks().applyMouse) OptionsHooks().applyMouse(m.DoubleClickDelay, m.SwapButtons);
}

// Reads the unpacked flags, so UnpackWords must have run after new words were taken.
void ApplyOptionFlags(const TOptions& options) {
  ApplyMouseSettings(options);
  FileOptions() = FileOptionsOf(options);
  SetSwapOptimization(options.Env.ManyWindows ? TSwapOptimization::ManyWindows
                                              : TSwapOptimization::Speed);
}

}  // namespace quill

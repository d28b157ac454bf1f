#pragma once
// The context the status line shows while an operation runs, instead of the one of the view in
// front (loading, line drawing, ...).
#include "common/help_contexts.h"

namespace quill {

// While not 0, the status line shows this context instead of the one of the view in front.
extern THelpContext StatusContextOverride;

// Sets (or with 0 clears) the override and brings the status line up to date.
void SetStatusContextOverride(THelpContext context);

}  // namespace quill

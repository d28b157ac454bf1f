#pragma once
// Ready-made evaluation settings for today's compilers and tools, offered by the evaluation
// dialog. Each preset is nothing but settings of the dialog: search paths of the ordinary
// language, which the user can read, change and test like any other.
#include <span>
#include <string>

#include "common/options.h"

namespace quill {

struct TEvalPreset {
  const char* name;  // as the choice lists it
  const char* description;
  TEvaluationSettings settings;
};

std::span<const TEvalPreset> EvalPresets();

}  // namespace quill

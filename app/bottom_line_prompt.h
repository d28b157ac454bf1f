#pragma once
// The prompt on the bottom screen line that Ctrl-Break and critical errors show: the line is
// saved, replaced by a message in the system-error colours with two key labels, and restored
// once Enter or Esc is read.
#include <string_view>

#include "platform/display.h"

namespace quill {

enum class TPromptAnswer { Enter, Escape };

// Where the prompt draws and reads keys; set by the application once its screen exists.
struct TPromptHost {
  TScreenBuffer* screen = nullptr;
  TDisplay* display = nullptr;
  bool monochrome = false;
};
void SetPromptHost(const TPromptHost& host);
const TPromptHost& PromptHost();

// message at column 1, keys (tilde parts highlighted) from 32 columns before the right edge.
// Without a host, or when a scripted display runs out of input, the answer is Escape.
TPromptAnswer BottomLinePrompt(std::string_view message, std::string_view keys);

}  // namespace quill

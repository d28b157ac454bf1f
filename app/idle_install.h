#pragma once
// The program's idle work as an installed part: the screen-saver command.
namespace quill {

class TProgramContext;
void InstallIdle(TProgramContext& context);

}  // namespace quill

#pragma once
// Formatting and conversions in the program: the text view's transformation family, the menu
// commands with their enabling, and the ANSI/ASCII dialog the program runs for the menu.
namespace quill {

class TProgramContext;

// Idempotent per context; after the editor (the family follows the editor's own).
void InstallTransform(TProgramContext& context);

}  // namespace quill

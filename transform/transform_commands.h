#pragma once
// The transformation family of the text view: centre and justify the cursor line, centre the
// block, format and justify the text or the block, sort the block, convert its case, convert
// the text between ANSI and ASCII, encipher and decipher it.
namespace quill {

class TTextView;
struct TViewCommand;

// The family's handler: true when it carried the command out.
bool TransformCommandFamily(TTextView& view, const TViewCommand& command);
// Registers the family with the view (idempotent).
void InstallTransformCommands();

}  // namespace quill

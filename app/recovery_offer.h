#pragma once
// At the opening of a file whose recovery file (written by the emergency save) is newer than
// the file: a message box says so and offers to load the recovery copy instead, as a modified
// text under the file's name.
namespace quill {

class TWindow;

// For a text window just opened (a text that no other window showed yet).
void OfferRecovery(TWindow* window);

}  // namespace quill

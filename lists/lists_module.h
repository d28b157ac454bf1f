#pragma once
// The window list, the pick list and the desktop file: their commands, the pick-list menu
// entries, the stream type of the pick list, the restore at start-up and the write at the end.
namespace quill {

class TProgramContext;

void InstallLists(TProgramContext& context);

}  // namespace quill

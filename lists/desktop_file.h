#pragma once
// The desktop file: the desktop as an object stream (type 31, beginning with the program's
// header string), then the history size (16 bits), the whole history buffer and the history
// end (16 bits), the pick list (type 1017) and the error-message table (type 1018). Nothing
// else: no trailer, no checksum. docs/DESKTOP.md has the layout and the rules of reading.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quill {

class TDeskTop;
class TStream;
class TTextWindow;

// The bytes of a desktop file for desk and the program's lists. Views of a class without a
// stream type are left out (with their icons). False when an object could not be written.
bool DesktopFileImage(TDeskTop& desk, std::vector<uint8_t>& bytes);
// Writes the items in order into s (every view of desk must have a stream type).
void PutDesktopItems(TStream& s, const TDeskTop& desk);

// Reads the desktop object: nullptr when the stream holds none (another header, an unknown
// stream type, a damaged form, a file that ends early; the stream status tells). The views
// that fail Valid(cmValid) (a text whose file could not be opened) are closed already.
std::unique_ptr<TDeskTop> ReadDesktopObject(TStream& s);
// Closes every sub-view of desk that fails Valid(cmValid).
void CloseInvalidViews(TDeskTop& desk);
// The clipboard window that desk holds, nullptr when it has none.
TTextWindow* ClipboardOf(const TDeskTop& desk);

// Reads the items after the desktop and takes them: history, pick list, error-message table.
// A damaged or missing tail leaves all three empty; false then.
bool TakeDesktopTail(TStream& s);

// Makes desk the application's desktop (the old one and every view in it destroyed), fitted
// between the menu bar and the status line.
void InstallDesktop(std::unique_ptr<TDeskTop> desk);
// Gives the application's desktop the rows between menu bar and status line.
void FitDesktopBounds();

}  // namespace quill

#pragma once
// The last item of the desktop file, the error-message table, belongs to message evaluation:
// it fills this service of the program context when it is installed, so that the desktop file
// (a sibling subsystem) writes and reads the table without knowing it. Empty functions: the
// program has no table, the file carries a nil object there.
#include <functional>

namespace quill {

class TStream;

struct TDesktopErrorTable {
  // Writes the table as its stream object (type number and form).
  std::function<void(TStream&)> put;
  // Reads that object into the table; false (the table left empty) on a damaged form.
  std::function<bool(TStream&)> get;
  // Empties the table.
  std::function<void()> clear;
};

}  // namespace quill

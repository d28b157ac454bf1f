#pragma once
// Creation of temporary files and the exit clean-up behind the registry of swap_memory.h.
#include <string>

namespace quill {

// Creates a new empty file "DURO" + 4 hex digits + ".$$$" exclusively with mode 0600 in
// preferredDir (empty: TEMP, TMP, TMPDIR, else /tmp), falling back to the current directory.
// Returns its absolute name and the open read-write descriptor in fd, or an empty name (fd -1).
std::string MakeTempFile(const std::string& preferredDir, int& fd);

// The directory temporary files go to when none is preferred.
std::string TempDirectoryFromEnvironment();

// Removes a name from the registry without deleting the file.
void UnregisterTempFile(const std::string& name);

// Deletes the registered files at process exit and on SIGTERM/SIGHUP (chaining to handlers
// installed before), and registers DeleteTempFiles as a platform exit hook so that the
// run-time error report and the terminal's signal handlers remove them too. Installed once;
// later calls do nothing.
void InstallTempFileCleanup();

}  // namespace quill

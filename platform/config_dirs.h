#pragma once
// Where the program keeps its configuration files and finds its data files on Linux: the
// user's configuration directory (XDG) and the installed data directory beside the program.
#include <string>
#include <string_view>
#include <vector>

namespace quill {

// "$XDG_CONFIG_HOME/quill/" (an absolute XDG_CONFIG_HOME only), else "$HOME/.config/quill/",
// with a trailing "/"; "" when neither variable gives an absolute directory.
std::string UserConfigDirectory();

// The installed data directories, each with a trailing "/": "share/quill/" beside the
// program's "bin" directory (wherever the installation was moved), then the one of the
// prefix the program was built for; duplicates and missing ones left out.
std::vector<std::string> InstalledDataDirectories();

// Creates the user's configuration directory (and its parents) when a file is about to be
// written into it; private to the user. False when it cannot be made. Paths elsewhere are
// left alone (true).
bool PrepareConfigFileWrite(std::string_view path);

// The first of dirs + name that can be opened for reading, or "".
std::string FirstReadable(const std::vector<std::string>& dirs, std::string_view name);

}  // namespace quill

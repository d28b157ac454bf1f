#pragma once
// The search for the four configuration files (options, desktop, macros, character sets) by
// one command-line rule, and the names and write-back flags that result.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "platform/config_dirs.h"

namespace quill {

// What the search needs from outside, so that tests can run it on a table of cases.
struct TConfigSearchEnv {
  std::function<bool(const std::string&)> canOpen;  // readable file?
  std::string configDir;                            // the user's, with trailing "/", may be ""
  std::string exeDir;                               // with trailing "/", may be empty
  std::function<void(const std::string&)> report;   // error message (CP437)
};
TConfigSearchEnv DefaultConfigSearchEnv(std::function<void(const std::string&)> report);

// Scans the parameters from the right: the right-most "-X<name>" or "-A<name>" names the file
// (for "-A" the name's extension is replaced by ext), a bare "-X" or "-A" to the right of it
// means no file at all. The named or built-in file is looked for in the current directory,
// then (a relative name) in the user's configuration directory, then beside the executable.
// Returns the full path, or "" when there is none to read. A named file that is missing is
// reported as prefix + typed name + " existiert nicht!".
std::string FindConfigFile(const TArgs& args, char letter, std::string_view builtInName,
                           std::string_view ext, std::string_view messagePrefix,
                           const TConfigSearchEnv& env);

enum class TConfigKind { Options = 0, Desktop = 1, Macros = 2, Fonts = 3 };

struct TConfigFileInfo {
  char letter;
  const char* builtInName;
  const char* ext;
  const char* messagePrefix;
};
const TConfigFileInfo& ConfigFileInfo(TConfigKind kind);

// The four names and their write-back flags. Names hold the full path found, or "" until
// FinishStartup sets every empty one to its built-in name in the user's configuration
// directory (relative, in the current directory, when there is none) and clears its flag;
// files are written back only while their flag is set.
struct TConfigFiles {
  std::string names[4];
  bool writeBack[4] = {true, true, true, true};

  std::string& Name(TConfigKind k) { return names[static_cast<int>(k)]; }
  bool& WriteBack(TConfigKind k) { return writeBack[static_cast<int>(k)]; }
  void Find(TConfigKind kind, const TArgs& args, const TConfigSearchEnv& env);
  void FinishStartup(const std::string& configDir = UserConfigDirectory());
  void SetAllWriteBack() {
    for (bool& f : writeBack) f = true;
  }
};
TConfigFiles& ConfigFiles();

// Where the program's own data files are looked for: beside the executable, then in the
// installed data directories; the INI file first in the user's configuration directory.
struct TDataPlaces {
  std::string configDir, exeDir;  // with trailing "/", may be ""
  std::vector<std::string> dataDirs;
};
TDataPlaces CurrentDataPlaces();
// The help file "QUILL.HLP": the first readable one, else the name beside the executable.
std::string HelpFilePath(const TDataPlaces& places);
// The INI file "QUILLORA.INI": the first readable one, else the name beside the executable
// (missing: every key keeps its default).
std::string IniFilePath(const TDataPlaces& places);

}  // namespace quill

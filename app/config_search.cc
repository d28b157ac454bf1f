/*
 * Decides which paths the configuration, help and ini files are taken from. Find searches one kind
 * of configuration file, using its row of the ConfigFileInfo table, and stores the full path or an
 * empty name. FinishStartup then gives the names still empty a default path, so it has to follow
 * all the finds. The help and ini files ignore the command line and are looked up in a list of
 * directories.
 */
#include "app/config_search.h"

#include <cctype>

#include "app/ini_file.h"
#include "common/program_context.h"
#include "platform/dos_files.h"

namespace quill {
namespace {

std::string Upper(std::string_view s) {
  // The cast to unsigned char is required: toupper is undefined for the negative values that
  // characters above 127 can have.
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

bool SameFileName(std::string_view path, std::string_view builtIn) {
  size_t slash = path.rfind('/');
  std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
  return Upper(file) == Upper(builtIn);
}

// Names longer than this are refused rather than cut: a cut name must never be opened.
constexpr size_t kMaxNameLength = 255;

}  // namespace

TConfigSearchEnv DefaultConfigSearchEnv(std::function<void(const std::string&)> report) {
  TConfigSearchEnv env;
  env.canOpen = [](const std::string& p) { return CanOpenForReading(p); };
  env.configDir = UserConfigDirectory();
  env.exeDir = ExecutableDirectory();
  env.report = std::move(report);
  return env;
}

std::string FindConfigFile(const TArgs& args, char letter, std::string_view builtInName,
                           std::string_view ext, std::string_view messagePrefix,
                           const TConfigSearchEnv& env) {
  const char own = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  bool noFile = false;
  std::string name(builtInName);
  const std::string* namingParam = nullptr;
  // Scanned from the right, so the last switch naming a file wins, whether it is the file's own
  // letter or "-A". For letter O, "-Ofoo -Abar.x" gives "bar", then "bar.ED".
  for (auto it = args.rbegin(); it != args.rend(); ++it) {
    std::string up = Upper(*it);
    if (up.size() < 2 || up[0] != '-' || (up[1] != own && up[1] != 'A')) continue;
    if (up.size() == 2) {
      // The scan goes on, but the flag stays set. "-Ofoo -O" therefore gives no file, while "-O
      // -Ofoo" stops at foo before the bare switch is seen.
      noFile = true;
      continue;
    }
    namingParam = &*it;
    name = it->substr(2);
    size_t slash = name.rfind('/');
    size_t fileAt = slash == std::string::npos ? 0 : slash + 1;
    if (up[1] == 'A') {
      // Searched from the file part on, so the dots of "../cfg" are not taken for an extension.
      // "-A" serves several kinds of file, so whatever was typed from the first dot on is cut and
      // each kind adds its own extension.
      size_t dot = name.find('.', fileAt);
      if (dot != std::string::npos) name.resize(dot);
    }
    if (name.find('.', fileAt) == std::string::npos) name.append(ext);
    break;
  }
  // A bare switch to the right of every named one: no file, and nothing to report.
  if (noFile) return {};
  if (name.size() > kMaxNameLength) {
    // namingParam is set here as long as builtInName itself keeps within the limit, because only a
    // typed name can then be too long.
    if (env.report) env.report(std::string(messagePrefix) + *namingParam + " existiert nicht!");
    return {};
  }
  std::string found;
  if (env.canOpen && env.canOpen(name)) {
    found = name;
  } else if (!name.empty() && name[0] != '/' && env.canOpen) {
    // The second place: the user's configuration directory, then the executable's.
    for (const std::string* dir : {&env.configDir, &env.exeDir}) {
      if (!dir->empty() && env.canOpen(*dir + name)) {
        found = *dir + name;
        break;
      }
    }
  }
  if (found.empty()) {
    // A missing file is reported only if its name differs from the built-in one, ignoring case and
    // directory. A start without any configuration files is therefore silent.
    if (!SameFileName(name, builtInName) && env.report) {
      std::string typed = namingParam ? namingParam->substr(2) : name;
      env.report(std::string(messagePrefix) + typed + " existiert nicht!");
    }
    return {};
  }
  return ExpandPath(found);
}

const TConfigFileInfo& ConfigFileInfo(TConfigKind kind) {
  static const TConfigFileInfo infos[4] = {
      {'O', "QUILL.ED", ".ED", "Die Optionendatei "},
      {'D', "QUILL.DSK", ".DSK",
       "Die Oberfl\x84"
       "chendatei "},
      {'M', "QUILL.MAC", ".MAC", "Die Makrodatei "},
      {'F', "QUILL.FON", ".FON", "Die Zeichensatzdatei "},
  };
  // The row is chosen by the number of the kind, so the rows must stay in the order of
  // TConfigKind.
  return infos[static_cast<int>(kind)];
}

void TConfigFiles::Find(TConfigKind kind, const TArgs& args, const TConfigSearchEnv& env) {
  const TConfigFileInfo& s = ConfigFileInfo(kind);
  Name(kind) = FindConfigFile(args, s.letter, s.builtInName, s.ext, s.messagePrefix, env);
}

void TConfigFiles::FinishStartup(const std::string& configDir) {
  for (int i = 0; i < 4; ++i) {
    // Names that were found keep their path and their write-back flag; only the empty ones get the
    // default path and have the flag cleared.
    if (!names[i].empty()) continue;
    // Written there later (the directory made on the first write), a later start finds it.
    names[i] = configDir + ConfigFileInfo(static_cast<TConfigKind>(i)).builtInName;
    writeBack[i] = false;
  }
}

TConfigFiles& ConfigFiles() {
  return Context().Service<TConfigFiles>();
}

}  // namespace quill

namespace quill {

TDataPlaces CurrentDataPlaces() {
  return {UserConfigDirectory(), ExecutableDirectory(), InstalledDataDirectories()};
}

// The executable's directory comes before the installed data directories. If no place has the
// file, the path beside the executable is returned all the same, so the result is a usable name
// but no proof that the file exists.
std::string HelpFilePath(const TDataPlaces& places) {
  std::vector<std::string> dirs;
  if (!places.exeDir.empty()) dirs.push_back(places.exeDir);
  dirs.insert(dirs.end(), places.dataDirs.begin(), places.dataDirs.end());
  std::string found = FirstReadable(dirs, "QUILL.HLP");
  return found.empty() ? places.exeDir + "QUILL.HLP" : found;
}

std::string IniFilePath(const TDataPlaces& places) {
  std::vector<std::string> dirs;
  // The user's directory is asked first here, so an ini file there takes precedence over one
  // beside the executable. Empty directories are left out, since the bare file name would then be
  // looked up in the current directory.
  for (const std::string& d : {places.configDir, places.exeDir})
    if (!d.empty()) dirs.push_back(d);
  dirs.insert(dirs.end(), places.dataDirs.begin(), places.dataDirs.end());
  std::string found = FirstReadable(dirs, kIniFileName);
  return found.empty() ? places.exeDir + std::string(kIniFileName) : found;
}

}  // namespace quill

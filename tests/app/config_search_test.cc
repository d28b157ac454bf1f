/*
 * Runs the configuration file search against an in-memory set of file names and checks which name
 * it settles on and what it reports. The table drives most of it: each row gives switches,
 * existing files and one kind to look for, and gets its own fake file system and TConfigFiles, so
 * nothing carries over between rows. The tests after it cover an empty executable directory, an
 * overlong name, and the start-up step that fills in missing names and sets the write-back flags.
 */
#include "app/config_search.h"

#include <gtest/gtest.h>

#include <set>

namespace quill {
namespace {

// The callbacks made by Env hold a pointer to this object, so it has to outlive the environment
// and must not be moved while the environment is in use.
struct TFakeFs {
  std::set<std::string> files;
  std::vector<std::string> messages;
  TConfigSearchEnv Env(std::string exeDir = "/opt/quill/") {
    TConfigSearchEnv env;
    // Paths match only when spelled exactly as the search composes them, letter case and doubled
    // slashes included. The row with "/opt/quill//etc/x.FON" needs this: that is what simply
    // joining the executable directory and the absolute name would ask for.
    env.canOpen = [this](const std::string& p) { return files.count(p) > 0; };
    env.configDir = "/home/u/.config/quill/";
    env.exeDir = exeDir;
    env.report = [this](const std::string& m) { messages.push_back(m); };
    return env;
  }
};

// One row of the table. The order of args matters: with a.ED present, {"-Oa", "-O"} finds nothing,
// while {"-O", "-Oa"} finds a.ED.
struct Case {
  const char* what;
  TArgs args;
  std::set<std::string> files;
  TConfigKind kind;
  std::string result;  // "" or the file that must be found (before expansion)
  // Compared as a whole, so an empty list demands that the search stays silent.
  std::vector<std::string> messages;
};

TEST(ConfigSearch, Table) {
  const Case cases[] = {
      {"built-in in cwd", {}, {"QUILL.ED"}, TConfigKind::Options, "QUILL.ED", {}},
      {"built-in beside exe",
       {},
       {"/opt/quill/QUILL.ED"},
       TConfigKind::Options,
       "/opt/quill/QUILL.ED",
       {}},
      {"missing built-in is silent", {}, {}, TConfigKind::Options, "", {}},
      // The second place is the user's configuration directory, then the executable's.
      {"built-in in the configuration directory",
       {},
       {"/home/u/.config/quill/QUILL.DSK", "/opt/quill/QUILL.DSK"},
       TConfigKind::Desktop,
       "/home/u/.config/quill/QUILL.DSK",
       {}},
      {"current directory before the configuration directory",
       {},
       {"QUILL.ED", "/home/u/.config/quill/QUILL.ED"},
       TConfigKind::Options,
       "QUILL.ED",
       {}},
      {"named file in the configuration directory",
       {"-Mm"},
       {"/home/u/.config/quill/m.MAC", "/opt/quill/m.MAC"},
       TConfigKind::Macros,
       "/home/u/.config/quill/m.MAC",
       {}},
      {"named without extension", {"-Oproj"}, {"proj.ED"}, TConfigKind::Options, "proj.ED", {}},
      {"named with extension", {"-Oproj.cfg"}, {"proj.cfg"}, TConfigKind::Options, "proj.cfg", {}},
      {"lower-case switch", {"-oproj"}, {"proj.ED"}, TConfigKind::Options, "proj.ED", {}},
      {"missing named file",
       {"-Oproj"},
       {},
       TConfigKind::Options,
       "",
       {"Die Optionendatei proj existiert nicht!"}},
      {"bare -O right of named: nothing, silently",
       {"-Oa", "-O"},
       {},
       TConfigKind::Options,
       "",
       {}},
      {"bare -O right of named existing file",
       {"-Oa", "-O"},
       {"a.ED"},
       TConfigKind::Options,
       "",
       {}},
      {"bare -O left of named", {"-O", "-Oa"}, {"a.ED"}, TConfigKind::Options, "a.ED", {}},
      {"-A base name drops extension",
       {"-Aproj.x"},
       {"proj.DSK"},
       TConfigKind::Desktop,
       "proj.DSK",
       {}},
      {"-A then -O: -O wins for options",
       {"-Aproj", "-Ospecial"},
       {"proj.ED", "special.ED"},
       TConfigKind::Options,
       "special.ED",
       {}},
      {"-A then -O: -A for the desktop",
       {"-Aproj", "-Ospecial"},
       {"proj.DSK", "special.DSK"},
       TConfigKind::Desktop,
       "proj.DSK",
       {}},
      {"-O then -A: -A wins",
       {"-Ospecial", "-Aproj"},
       {"proj.ED", "special.ED"},
       TConfigKind::Options,
       "proj.ED",
       {}},
      {"bare -A: no file at all", {"-Oproj", "-A"}, {"proj.ED"}, TConfigKind::Options, "", {}},
      {"named file beside exe",
       {"-Mm"},
       {"/opt/quill/m.MAC"},
       TConfigKind::Macros,
       "/opt/quill/m.MAC",
       {}},
      {"absolute name not tried beside exe",
       {"-F/etc/x"},
       {"/opt/quill//etc/x.FON"},
       TConfigKind::Fonts,
       "",
       {"Die Zeichensatzdatei /etc/x existiert nicht!"}},
      {"typed built-in name is silent", {"-Oquill.ed"}, {}, TConfigKind::Options, "", {}},
      {"dot in directory is not an extension",
       {"-Ocfg.d/proj"},
       {"cfg.d/proj.ED"},
       TConfigKind::Options,
       "cfg.d/proj.ED",
       {}},
      {"-A dot in directory kept",
       {"-Acfg.d/proj.x"},
       {"cfg.d/proj.MAC"},
       TConfigKind::Macros,
       "cfg.d/proj.MAC",
       {}},
      {"other letters do not count",
       {"-Dx", "-Zx"},
       {"QUILL.ED"},
       TConfigKind::Options,
       "QUILL.ED",
       {}},
      {"desktop message prefix",
       {"-Dgone"},
       {},
       TConfigKind::Desktop,
       "",
       {"Die Oberfl\x84"
        "chendatei gone existiert nicht!"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TFakeFs fs;
    fs.files = c.files;
    TConfigFiles cf;
    cf.Find(c.kind, c.args, fs.Env());
    std::string got = cf.Name(c.kind);
    if (c.result.empty()) {
      EXPECT_EQ(got, "");
    } else {
      // Found names are full paths.
      ASSERT_FALSE(got.empty());
      EXPECT_EQ(got[0], '/');
      // The row gives the name before expansion, so only the end of the full path is compared:
      // "proj.ED" matches any path ending in it. The size test comes first because the unsigned
      // subtraction would wrap if the path were shorter than the expected name.
      EXPECT_TRUE(got.size() >= c.result.size() &&
                  got.compare(got.size() - c.result.size(), c.result.size(), c.result) == 0)
          << got;
    }
    EXPECT_EQ(fs.messages, c.messages);
  }
}

// The one existing file is an options file, but macros are searched for, so the name must stay
// empty when there is no executable directory to try.
TEST(ConfigSearch, NoExecutableDirectory) {
  TFakeFs fs;
  fs.files = {"QUILL.ED"};
  TConfigFiles cf;
  cf.Find(TConfigKind::Macros, {}, fs.Env(""));
  EXPECT_EQ(cf.Name(TConfigKind::Macros), "");
}

TEST(ConfigSearch, OverlongNameIsRefusedNotCut) {
  TFakeFs fs;
  std::string longName(300, 'x');
  // Both the name cut to 255 characters and the full 300-character name exist. A search that cut
  // the name, or simply tried it, would therefore find a file and fail the test.
  fs.files = {longName.substr(0, 255) + ".ED", longName + ".ED"};
  TConfigFiles cf;
  cf.Find(TConfigKind::Options, {"-O" + longName}, fs.Env());
  EXPECT_EQ(cf.Name(TConfigKind::Options), "");
  EXPECT_EQ(fs.messages.size(), 1u);
}

// Files not found take their built-in names in the user's configuration directory (or the
// current directory when there is none); found ones stay where they are.
TEST(ConfigSearch, FinishStartupGivesBuiltInNamesAndClearsFlags) {
  for (const std::string dir : {"/home/u/.config/quill/", ""}) {
    TConfigFiles cf;
    // Name returns a reference, so this assignment plays the part of a file that the search has
    // found.
    cf.Name(TConfigKind::Options) = "/home/u/proj.ED";
    cf.FinishStartup(dir);
    EXPECT_EQ(cf.Name(TConfigKind::Options), "/home/u/proj.ED");
    EXPECT_TRUE(cf.WriteBack(TConfigKind::Options));
    // With the empty directory the expected name is the bare "QUILL.DSK"; otherwise the directory,
    // which brings its own final slash, goes in front.
    EXPECT_EQ(cf.Name(TConfigKind::Desktop), dir + "QUILL.DSK");
    EXPECT_FALSE(cf.WriteBack(TConfigKind::Desktop));
    EXPECT_EQ(cf.Name(TConfigKind::Macros), dir + "QUILL.MAC");
    EXPECT_EQ(cf.Name(TConfigKind::Fonts), dir + "QUILL.FON");
    EXPECT_FALSE(cf.WriteBack(TConfigKind::Fonts));
    cf.SetAllWriteBack();
    EXPECT_TRUE(cf.WriteBack(TConfigKind::Fonts));
  }
}

}  // namespace
}  // namespace quill

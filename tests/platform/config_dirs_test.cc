/*
 * Checks where the user's configuration directory lies, when it gets made and in which order
 * directories are searched for a readable file. The directory is worked out from XDG_CONFIG_HOME
 * and HOME, so the tests steer it by setting these variables through a guard that restores them.
 * The tests that write work under a fresh directory in /tmp and remove it at their end. The
 * environment belongs to the whole process, so the guard has to outlive the calls that depend on
 * it.
 */
#include "platform/config_dirs.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/file_replace.h"

namespace quill {
namespace {

// Sets or clears a variable for one test and puts the old value back.
class TEnvVar {
 public:
  TEnvVar(const char* name, const char* value) : name_(name) {
    // The value is copied because the setenv below may invalidate the pointer from getenv. had_
    // tells a variable that was unset from one that was set to an empty string.
    if (const char* old = ::getenv(name)) old_ = old, had_ = true;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~TEnvVar() {
    if (had_)
      ::setenv(name_, old_.c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  // Kept as a pointer, so the name must outlive the guard; the callers pass literals.
  const char* name_;
  std::string old_;
  bool had_ = false;
};

// An empty or relative XDG_CONFIG_HOME counts as unset and HOME takes over. With no absolute path
// in either, the result is empty. A slash at the end of a variable is not doubled.
TEST(ConfigDirs, UserConfigDirectoryFollowsXdgThenHome) {
  struct TDirCase {
    const char* xdg;
    const char* home;
    const char* dir;
  } cases[] = {
      {"/x/conf", "/home/u", "/x/conf/quill/"},
      {"/x/conf/", "/home/u", "/x/conf/quill/"},
      {nullptr, "/home/u", "/home/u/.config/quill/"},
      {"", "/home/u/", "/home/u/.config/quill/"},
      {"relative/conf", "/home/u", "/home/u/.config/quill/"},  // XDG wants absolute paths
      {nullptr, nullptr, ""},
      {nullptr, "relative", ""},
  };
  for (const TDirCase& c : cases) {
    // Both guards end with the loop body, so each case starts from the original environment. A
    // null value clears the variable.
    TEnvVar xdg("XDG_CONFIG_HOME", c.xdg);
    TEnvVar home("HOME", c.home);
    EXPECT_EQ(UserConfigDirectory(), c.dir)
        << (c.xdg ? c.xdg : "-") << " " << (c.home ? c.home : "-");
  }
}

TEST(ConfigDirs, TheConfigurationDirectoryIsMadeOnTheFirstWrite) {
  char tmpl[] = "/tmp/quill_confdir_XXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  const std::string root = tmpl;
  // Neither deep nor conf exists yet, so making the directory means making its parents too.
  TEnvVar xdg("XDG_CONFIG_HOME", (root + "/deep/conf").c_str());
  const std::string dir = root + "/deep/conf/quill";
  // A file elsewhere makes nothing.
  EXPECT_TRUE(PrepareConfigFileWrite(root + "/other/QUILL.ED"));
  // Looking at the topmost missing level shows that no part of the path was made.
  EXPECT_FALSE(std::filesystem::exists(root + "/deep"));
  EXPECT_TRUE(PrepareConfigFileWrite(dir + "/QUILL.ED"));
  struct stat st;
  ASSERT_EQ(::stat(dir.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u) << "private to the user";
  EXPECT_TRUE(PrepareConfigFileWrite(dir + "/QUILL.DSK"));  // already there
  // A file in the way is no directory.
  std::filesystem::remove_all(root + "/deep");
  // A plain file now has the name of a parent directory, so the path cannot be made and the call
  // has to report failure.
  std::ofstream(root + "/deep") << "x";
  EXPECT_FALSE(PrepareConfigFileWrite(dir + "/QUILL.ED"));
  std::filesystem::remove_all(root);
}

// The writer of the small configuration files (macros, and whatever else replaces a file
// whole) makes the directory itself.
TEST(ConfigDirs, ReplacingAFileThereMakesTheDirectory) {
  char tmpl[] = "/tmp/quill_confwrite_XXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  const std::string root = tmpl;
  TEnvVar xdg("XDG_CONFIG_HOME", root.c_str());
  const uint8_t bytes[] = {'m', 'a', 'c'};
  // Only root exists here, not its quill subdirectory, so success shows that the replacement made
  // it first.
  ASSERT_TRUE(ReplaceFileContents(root + "/quill/QUILL.MAC", bytes));
  std::ifstream in(root + "/quill/QUILL.MAC");
  std::string text;
  in >> text;
  EXPECT_EQ(text, "mac");
  // Elsewhere a missing directory stays an error.
  EXPECT_FALSE(ReplaceFileContents(root + "/missing/QUILL.MAC", bytes));
  std::filesystem::remove_all(root);
}

TEST(ConfigDirs, FirstReadableTakesTheDirectoriesInOrder) {
  char tmpl[] = "/tmp/quill_readable_XXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  const std::string root = tmpl;
  std::filesystem::create_directories(root + "/a");
  std::filesystem::create_directories(root + "/b");
  std::ofstream(root + "/b/F") << "b";
  // The directories carry their closing slash, since the name is appended directly. The first one
  // lacks F and is passed over; once it has an F as well, it wins by its place in the list.
  EXPECT_EQ(FirstReadable({root + "/a/", root + "/b/"}, "F"), root + "/b/F");
  std::ofstream(root + "/a/F") << "a";
  EXPECT_EQ(FirstReadable({root + "/a/", root + "/b/"}, "F"), root + "/a/F");
  EXPECT_EQ(FirstReadable({root + "/a/"}, "G"), "");
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace quill

/*
 * Checks the DOS-like file functions on a POSIX file system: masks, path arithmetic, searches,
 * attributes and error codes. Path functions are compared as strings, mostly in tables, while the
 * others work on real files in a scratch directory. Tests that depend on the current directory
 * change it under a guard, because it belongs to the whole process. Failures are read back from a
 * stored last error, which is cleared before the failing call so that an older value cannot pass
 * for the new one.
 */
#include "platform/dos_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>

namespace quill {
namespace {

// A scratch directory that lives as long as the object and is removed with its contents.
class TempDir {
 public:
  TempDir() {
    char tmpl[] = "/tmp/quill_dosfiles_XXXXXX";
    path_ = ::mkdtemp(tmpl);
  }
  ~TempDir() { std::system(("rm -rf '" + path_ + "'").c_str()); }
  const std::string& path() const { return path_; }
  // Writes the file and returns its full path. The stream is a temporary, so the data is flushed
  // and the file closed before the return.
  std::string Touch(const std::string& name, const std::string& text = "x") {
    std::string p = path_ + "/" + name;
    std::ofstream(p) << text;
    return p;
  }

 private:
  std::string path_;
};

struct TCwdGuard {
  // Recorded when the guard is made, so the guard must stand before the chdir it is to undo.
  std::string old = CurrentDirectory();
  // The negation uses the result of chdir, which silences the warning about an ignored return
  // value that a plain cast to void may leave.
  ~TCwdGuard() { (void)!::chdir(old.c_str()); }
};

// Case does not count, and the mask must cover the whole name. As in DOS, *.* also takes names
// without a dot, and a mask ending in a dot takes names without an extension. The row with thirty
// letters and no final b fails only after many ways to place the stars, so a matcher that tries
// them all would be slow there.
TEST(DosFiles, MatchMaskTable) {
  struct Case {
    const char* mask;
    const char* name;
    bool match;
  } cases[] = {
      {"*.PAS", "x.pas", true},
      {"*.pas", "X.PAS", true},
      {"*.pas", "x.pa", false},
      {"*.pas", "x.pas.bak", false},
      {"?.c", "a.c", true},
      {"?.c", "ab.c", false},
      {"a*b*c", "aXXbYYc", true},
      {"a*b*c", "aXXbYY", false},
      {"*", "noext", true},
      {"*.*", "noext", true},
      {"*.*", "a.b", true},
      {"test.", "test", true},
      {"test.", "test.c", false},
      {"*.txt", "", false},
      {"ma?n.c*", "main.cc", true},
      {"**a", "a", true},
      {"*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MatchMask(c.mask, c.name), c.match) << c.mask << " vs " << c.name;
}

TEST(DosFiles, ExpandPathIsLexical) {
  TCwdGuard guard;
  ASSERT_EQ(::chdir("/tmp"), 0);
  // Asked for after the chdir instead of assuming /tmp, which may itself be a symbolic link.
  std::string cwd = CurrentDirectory();
  struct Case {
    std::string in, out;
  } cases[] = {
      {"/a/b/../c", "/a/c"},     {"/a/./b//c/", "/a/b/c"}, {"/../..", "/"}, {"/", "/"},
      {"x.txt", cwd + "/x.txt"}, {"./d/../y", cwd + "/y"},
  };
  // Surplus .. steps stop at the root, and repeated or closing slashes vanish. The directory d
  // need not exist, since the names alone are worked on.
  for (const auto& c : cases) EXPECT_EQ(ExpandPath(c.in), c.out) << c.in;
}

TEST(DosFiles, ExpandPathKeepsSymlinks) {
  TempDir dir;
  ASSERT_EQ(::mkdir((dir.path() + "/real").c_str(), 0700), 0);
  ASSERT_EQ(::symlink("real", (dir.path() + "/link").c_str()), 0);
  // The link's own name stays in the path; resolving it would give real/f.
  EXPECT_EQ(ExpandPath(dir.path() + "/link/f"), dir.path() + "/link/f");
}

TEST(DosFiles, RelativeToCurrent) {
  TempDir dir;
  TCwdGuard guard;
  ASSERT_EQ(::chdir(dir.path().c_str()), 0);
  std::string cwd = CurrentDirectory();
  EXPECT_EQ(RelativeToCurrent(cwd + "/a.txt"), "a.txt");
  EXPECT_EQ(RelativeToCurrent(cwd + "/sub/a.txt"), "sub/a.txt");
  EXPECT_EQ(RelativeToCurrent("/etc/passwd"), "/etc/passwd");
  // A sibling whose name begins like the current directory is not inside it.
  EXPECT_EQ(RelativeToCurrent(cwd + "x/a.txt"), cwd + "x/a.txt");
}

// The extension starts at the last dot and includes it, so c.tar.gz splits into c.tar and .gz. A
// dot at the start of the name begins no extension, and the directory keeps its slash. Masks split
// like names.
TEST(DosFiles, SplitPathTable) {
  struct Case {
    const char *in, *dir, *name, *ext;
  } cases[] = {
      {"/a/b/c.txt", "/a/b/", "c", ".txt"}, {"c.tar.gz", "", "c.tar", ".gz"},
      {"noext", "", "noext", ""},           {"/x/.profile", "/x/", ".profile", ""},
      {"dir/*.PAS", "dir/", "*", ".PAS"},
  };
  for (const auto& c : cases) {
    TSplitPath s = SplitPath(c.in);
    EXPECT_EQ(s.dir, c.dir) << c.in;
    EXPECT_EQ(s.name, c.name) << c.in;
    EXPECT_EQ(s.ext, c.ext) << c.in;
  }
}

TEST(DosFiles, FindFilesMatchesFilesOnlyAndKeepsDiskNames) {
  TempDir dir;
  dir.Touch("B.PAS");
  dir.Touch("a.pas");
  dir.Touch("c.txt");
  // The directory's name fits the mask, so it would be found if directories were not left out.
  ASSERT_EQ(::mkdir((dir.path() + "/sub.pas").c_str(), 0700), 0);
  auto found = FindFiles(dir.path() + "/*.pas");
  ASSERT_EQ(found.size(), 2u);
  // B.PAS comes first because upper case sorts before lower case by byte value, 42h before 61h.
  EXPECT_EQ(found[0], dir.path() + "/B.PAS");
  EXPECT_EQ(found[1], dir.path() + "/a.pas");
}

TEST(DosFiles, FindFilesInMissingDirectoryReportsError) {
  ClearDosError();
  EXPECT_TRUE(FindFiles("/nonexistent_quill_dir/*.c").empty());
  EXPECT_EQ(LastDosError(), TDosError::FileNotFound);
}

TEST(DosFiles, FindFilesRelativeToCurrentDirectory) {
  TempDir dir;
  dir.Touch("one.c");
  TCwdGuard guard;
  ASSERT_EQ(::chdir(dir.path().c_str()), 0);
  auto found = FindFiles("*.C");
  ASSERT_EQ(found.size(), 1u);
  // A mask without a directory gives names without one, in the spelling on disk.
  EXPECT_EQ(found[0], "one.c");
}

TEST(DosFiles, ExistenceAndReadOnlyAttribute) {
  TempDir dir;
  std::string f = dir.Touch("f.txt");
  EXPECT_TRUE(FileExists(f));
  // FileExists means a file: a directory that exists still gives false.
  EXPECT_FALSE(FileExists(dir.path()));
  EXPECT_TRUE(IsDirectory(dir.path()));
  EXPECT_FALSE(IsReadOnly(f));
  ASSERT_TRUE(SetReadOnly(f, true));
  // Looks at the mode directly, so that the setter and the query cannot agree on a wrong idea of
  // read-only. The owner's write bit is what counts.
  struct stat st;
  ASSERT_EQ(::stat(f.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & S_IWUSR, 0u);
  EXPECT_TRUE(IsReadOnly(f));
  ASSERT_TRUE(SetReadOnly(f, false));
  EXPECT_FALSE(IsReadOnly(f));
  ClearDosError();
  EXPECT_FALSE(SetReadOnly(dir.path() + "/missing", true));
  EXPECT_EQ(LastDosError(), TDosError::FileNotFound);
  // POSIX lets open succeed on a directory for reading, so a bare open would not be enough to
  // refuse this.
  EXPECT_FALSE(CanOpenForReading(dir.path()));
  EXPECT_TRUE(CanOpenForReading(f));
}

TEST(DosFiles, ErrnoMapping) {
  struct Case {
    int err;
    TDosError dos;
  } cases[] = {
      {0, TDosError::None},
      {ENOENT, TDosError::FileNotFound},
      {EACCES, TDosError::AccessDenied},
      {EPERM, TDosError::AccessDenied},
      {EROFS, TDosError::AccessDenied},
      {ENOSPC, TDosError::DiskFull},
      {EDQUOT, TDosError::DiskFull},
      {EIO, TDosError::GeneralFailure},
      {ENOTDIR, TDosError::PathNotFound},
      {EMFILE, TDosError::TooManyFiles},
  };
  for (const auto& c : cases) EXPECT_EQ(DosErrorFromErrno(c.err), c.dos) << c.err;
  // These two are the DOS error numbers themselves, so the enumeration's values must not be
  // renumbered.
  EXPECT_EQ(static_cast<int>(TDosError::FileNotFound), 2);
  EXPECT_EQ(static_cast<int>(TDosError::AccessDenied), 5);
}

TEST(DosFiles, DiskFreeOfNewFileUsesItsDirectory) {
  TempDir dir;
  // Neither not nor yet exists, so the query has to climb to a directory that does.
  EXPECT_GT(DiskFree(dir.path() + "/not/yet/there.txt"), 0);
}

TEST(DosFiles, ExecutableDirectoryHoldsThisTest) {
  std::string d = ExecutableDirectory();
  ASSERT_FALSE(d.empty());
  EXPECT_EQ(d.back(), '/');
  EXPECT_TRUE(IsDirectory(d));
}

TEST(DosFiles, DefaultExtension) {
  EXPECT_EQ(WithDefaultExtension("test", "PAS"), "test.PAS");
  EXPECT_EQ(WithDefaultExtension("test.c", "PAS"), "test.c");
  // The dot in dir.d belongs to the directory and does not count as an extension of test.
  EXPECT_EQ(WithDefaultExtension("dir.d/test", "PAS"), "dir.d/test.PAS");
  EXPECT_EQ(WithDefaultExtension("test", ""), "test");
  ::setenv("QUILL_TEST_VAR", "v1", 1);
  EXPECT_EQ(GetEnv("QUILL_TEST_VAR"), "v1");
  // An unset variable reads as an empty string.
  EXPECT_EQ(GetEnv("QUILL_TEST_VAR_UNSET_X"), "");
}

}  // namespace
}  // namespace quill

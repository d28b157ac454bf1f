// Saving where a rename would change what the user has on disk (hard links, a directory the
// user may not write, a file of someone else's): the file is rewritten in place, and a failure
// halfway leaves the old content complete. Also the temporary names and the signals.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "platform/dos_files.h"
#include "platform/temp_names.h"
#include "store_test_support.h"

namespace quill::store_test {
namespace {

using Strings = std::vector<std::string>;
constexpr uid_t kNobody = 65534;

Strings DirEntries(const std::string& dir) {
  Strings out;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

struct stat StatOf(const std::string& path) {
  struct stat st {};
  ::lstat(path.c_str(), &st);
  return st;
}

std::string Numbered(int count, const std::string& word) {
  std::string s;
  for (int i = 0; i < count; ++i) s += word + " " + std::to_string(i) + "\n";
  return s;
}

// Runs body in a child process; its exit code (0 = all checks held), or 1000 + the signal
// that ended it.
int InChild(const std::function<int()>& body) {
  pid_t pid = ::fork();
  if (pid == 0) ::_exit(body());
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
}

// As the unprivileged user nobody (needs root to switch).
bool BecomeNobody() {
  return ::setgroups(0, nullptr) == 0 && ::setresgid(kNobody, kNobody, kNobody) == 0 &&
         ::setresuid(kNobody, kNobody, kNobody) == 0;
}

class FileInPlaceTest : public StoreFixture {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    // The copies an in-place save keeps go to TEMP: a directory of the test's own.
    tempDir = Path("tmp");
    ASSERT_EQ(::mkdir(tempDir.c_str(), 0777), 0);
    ::chmod(tempDir.c_str(), 01777);
    const char* old = std::getenv("TEMP");
    hadTemp = old != nullptr;
    if (old) savedTemp = old;
    ::setenv("TEMP", tempDir.c_str(), 1);
  }
  void TearDown() override {
    SetTempRandomSource({});
    if (hadTemp)
      ::setenv("TEMP", savedTemp.c_str(), 1);
    else
      ::unsetenv("TEMP");
    StoreFixture::TearDown();
  }

  // Loads path, replaces the text by `lines` lines of "neu" and saves.
  void SaveNew(TTextStore& store, const std::string& path, int lines) {
    store.LoadFromFile(path);
    store.FreeLines();
    for (int i = 0; i < lines; ++i) store.InsertLine(store.Count(), "neu " + std::to_string(i));
    store.SaveToFile();
  }
  static std::string NewBytes(int lines) {
    std::string s = Numbered(lines, "neu");
    s.pop_back();  // the last line has no line end
    return s;
  }

  std::string tempDir, savedTemp;
  bool hadTemp = false;
};

TEST_F(FileInPlaceTest, SavingThroughAHardLinkKeepsBothNamesEqual) {
  for (bool backup : {true, false}) {
    SCOPED_TRACE(backup ? "with backup" : "without backup");
    FileOptions().MakeBackup = backup;
    const std::string file = Path("t.txt"), other = Path("other.txt");
    WriteBytes(file, Numbered(5, "alt"));
    ASSERT_EQ(::link(file.c_str(), other.c_str()), 0);
    const ino_t inode = StatOf(file).st_ino;
    TTextStore store;
    SaveNew(store, file, 3);
    EXPECT_EQ(store.Status, tsOk);
    EXPECT_FALSE(store.Modified);
    EXPECT_EQ(ReadBytes(file), NewBytes(3));
    EXPECT_EQ(ReadBytes(other), NewBytes(3));
    EXPECT_EQ(StatOf(file).st_ino, inode);
    EXPECT_EQ(StatOf(file).st_nlink, 2u);
    if (backup) {
      // The backup is a copy: a second name of the file would have the new text too.
      EXPECT_EQ(ReadBytes(Path("t.BAK")), Numbered(5, "alt"));
      EXPECT_NE(StatOf(Path("t.BAK")).st_ino, inode);
    }
    EXPECT_EQ(DirEntries(dir), backup ? (Strings{"other.txt", "t.BAK", "t.txt", "tmp"})
                                      : (Strings{"other.txt", "t.txt", "tmp"}));
    EXPECT_TRUE(DirEntries(tempDir).empty());
    EXPECT_TRUE(RegisteredTempFiles().empty());
    for (const char* n : {"t.txt", "other.txt", "t.BAK"}) std::filesystem::remove(Path(n));
  }
}

// The user may write the file but not its directory: no backup can be made there (the
// question says so), the file is rewritten in place, and the copy kept meanwhile is gone.
TEST_F(FileInPlaceTest, UnwritableDirectorySavesInPlaceAsAnUnprivilegedUser) {
  if (::geteuid() != 0) GTEST_SKIP() << "switching to user nobody needs root";
  ASSERT_EQ(::chmod(dir.c_str(), 0755), 0);
  const std::string locked = Path("locked");
  ASSERT_EQ(::mkdir(locked.c_str(), 0755), 0);
  const std::string file = locked + "/conf.txt";
  WriteBytes(file, Numbered(4, "alt"));
  ASSERT_EQ(::chown(file.c_str(), kNobody, kNobody), 0);
  const ino_t inode = StatOf(file).st_ino;
  host.answers = {cmYes};  // "Fehler beim Erstellen der Backupdatei! Dennoch speichern?"
  int code = InChild([&] {
    if (!BecomeNobody()) return 2;
    TTextStore store;
    SaveNew(store, file, 6);
    if (store.Status != tsOk || store.Modified) return 3;
    if (host.MessageTexts() != Strings{kBackupErrorText}) return 4;
    return 0;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(ReadBytes(file), NewBytes(6));
  EXPECT_EQ(StatOf(file).st_ino, inode);
  EXPECT_EQ(StatOf(file).st_uid, kNobody);
  EXPECT_EQ(DirEntries(locked), Strings{"conf.txt"});
  EXPECT_TRUE(DirEntries(tempDir).empty());
}

// A file the user may write but does not own keeps its owner: it is rewritten, not replaced.
TEST_F(FileInPlaceTest, FileOfAnotherOwnerKeepsItsOwner) {
  if (::geteuid() != 0) GTEST_SKIP() << "switching to user nobody needs root";
  ASSERT_EQ(::chmod(dir.c_str(), 0777), 0);
  const std::string file = Path("shared.txt");
  WriteBytes(file, Numbered(4, "alt"));
  ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
  FileOptions().MakeBackup = false;
  int code = InChild([&] {
    if (!BecomeNobody()) return 2;
    TTextStore store;
    SaveNew(store, file, 2);
    return store.Status == tsOk && host.messages.empty() ? 0 : 3;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(ReadBytes(file), NewBytes(2));
  EXPECT_EQ(StatOf(file).st_uid, 0u);
  EXPECT_EQ(StatOf(file).st_mode & 07777, 0666u);
}

// Neither the directory nor the file may be written: the message says why.
TEST_F(FileInPlaceTest, NoAccessAtAllSaysSo) {
  if (::geteuid() != 0) GTEST_SKIP() << "switching to user nobody needs root";
  ASSERT_EQ(::chmod(dir.c_str(), 0755), 0);
  const std::string file = Path("root.txt");
  WriteBytes(file, "alt\n");
  FileOptions().MakeBackup = false;
  int code = InChild([&] {
    if (!BecomeNobody()) return 2;
    TTextStore store;
    SaveNew(store, file, 2);
    if (store.Status != tsNotSaved || !store.Modified) return 3;
    return host.MessageTexts() ==
                   Strings{
                       "Fehler beim Abspeichern von root.txt!\nZugriff "
                       "verweigert."}
               ? 0
               : 4;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(ReadBytes(file), "alt\n");
}

// A file-size limit stops the rewrite halfway: the old content is put back whole, from the
// backup, from a copy in TEMP, or (when no copy can be written) from memory.
TEST_F(FileInPlaceTest, FailureHalfwayThroughAnInPlaceWriteLeavesTheOldContent) {
  const struct {
    const char* name;
    bool backup;
    int oldLines;  // about 9 bytes a line
  } cases[] = {
      {"FromTheBackup", true, 1000}, {"FromACopyInTemp", false, 1000}, {"FromMemory", false, 3000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FileOptions().MakeBackup = c.backup;
    const std::string file = Path("t.txt"), other = Path("link.txt");
    const std::string original = Numbered(c.oldLines, "alt");
    WriteBytes(file, original);
    ASSERT_EQ(::link(file.c_str(), other.c_str()), 0);
    int code = InChild([&] {
      struct rlimit limit {};
      limit.rlim_cur = limit.rlim_max = 20000;
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
      TTextStore store;
      SaveNew(store, file, 4000);
      if (store.Status != tsNotSaved || !store.Modified) return 3;
      if (host.MessageTexts() != Strings{WriteErrorText("t.txt")}) return 4;
      return 0;
    });
    EXPECT_EQ(code, 0);
    // Compared as a whole without printing kilobytes on a failure.
    EXPECT_TRUE(ReadBytes(file) == original);
    EXPECT_TRUE(ReadBytes(other) == original);
    EXPECT_TRUE(DirEntries(tempDir).empty());
    for (const char* n : {"t.txt", "link.txt", "t.BAK"}) std::filesystem::remove(Path(n));
  }
}

// Every name the save could draw is taken beforehand, by files, directories and links (to a
// file elsewhere, and dangling): none is followed, opened or removed, and the save takes the
// first free name. When all are taken it fails without touching anything.
TEST_F(FileInPlaceTest, PrecreatedTemporaryNamesDoNotBlockTheSaveAndAreNotFollowed) {
  const std::string victim = tempDir + "/victim";
  WriteBytes(victim, "keep me");
  for (bool inPlace : {false, true}) {
    for (int taken : {kTempNameAttempts - 1, kTempNameAttempts}) {
      SCOPED_TRACE((inPlace ? "in place, " : "by rename, ") + std::to_string(taken) + " taken");
      FileOptions().MakeBackup = false;
      const std::string file = Path("t.txt");
      WriteBytes(file, "alt\n");
      if (inPlace) {
        ASSERT_EQ(::link(file.c_str(), Path("link.txt").c_str()), 0);
      }
      // In place the copy goes to TEMP, by rename the temporary beside the file.
      const std::string where = inPlace ? tempDir + "/" : dir + "/";
      for (int i = 0; i < taken; ++i) {
        const std::string name = SaveTempName(where, "t.txt", static_cast<uint64_t>(i) + 1);
        switch (i % 4) {
          case 0: WriteBytes(name, "pre"); break;
          case 1: ASSERT_EQ(::symlink(victim.c_str(), name.c_str()), 0); break;
          case 2: ASSERT_EQ(::symlink((dir + "/nowhere").c_str(), name.c_str()), 0); break;
          case 3: ASSERT_EQ(::mkdir(name.c_str(), 0700), 0); break;
        }
      }
      uint64_t next = 0;
      SetTempRandomSource([&] { return ++next; });
      TTextStore store;
      host.messages.clear();
      SaveNew(store, file, 2);
      const bool fits = taken < kTempNameAttempts;
      // In place, a copy that cannot be written is kept in memory: the save still succeeds.
      if (fits || inPlace) {
        EXPECT_EQ(store.Status, tsOk);
        EXPECT_EQ(ReadBytes(file), NewBytes(2));
      } else {
        EXPECT_EQ(store.Status, tsNotSaved);
        EXPECT_EQ(ReadBytes(file), "alt\n");
      }
      EXPECT_EQ(ReadBytes(victim), "keep me");
      EXPECT_FALSE(std::filesystem::exists(dir + "/nowhere"));
      for (int i = 0; i < taken; ++i) {
        const std::string name = SaveTempName(where, "t.txt", static_cast<uint64_t>(i) + 1);
        struct stat st = StatOf(name);
        if (i % 4 == 0) {
          EXPECT_EQ(ReadBytes(name), "pre");
        }
        if (i % 4 == 1 || i % 4 == 2) {
          EXPECT_TRUE(S_ISLNK(st.st_mode));
        }
        if (i % 4 == 3) {
          EXPECT_TRUE(S_ISDIR(st.st_mode));
        }
        std::filesystem::remove(name);
      }
      EXPECT_EQ(DirEntries(tempDir), Strings{"victim"});
      for (const char* n : {"t.txt", "link.txt"}) std::filesystem::remove(Path(n));
      EXPECT_EQ(DirEntries(dir), Strings{"tmp"});
      SetTempRandomSource({});
    }
  }
}

// A host that ends the process in the middle of the nth save's writing.
class TKillingHost : public TRecordingHost {
 public:
  int saves = 0, killAtSave = 0, signal = SIGTERM, lines = 0;
  void LoadBegin(uint16_t number, const std::string& text) override {
    if (number == kMsgSaving) {
      ++saves;
      lines = 0;
    }
    TRecordingHost::LoadBegin(number, text);
  }
  void LoadProgress() override {
    if (saves == killAtSave && ++lines == 100) ::raise(signal);
  }
};

// 70 saves in a row leave nothing registered; SIGTERM during the next one leaves no
// temporary file (by rename the temporary is deleted; in place the signal waits until the
// file is complete). SIGKILL by rename leaves the temporary, which no mask lists.
TEST_F(FileInPlaceTest, EndingSignalsDuringASaveLeaveNoTemporaryFile) {
  const struct {
    const char* name;
    bool inPlace;
    int signal;
    int savedLines;  // what the file holds afterwards
  } cases[] = {{"TermByRename", false, SIGTERM, 70},
               {"TermInPlace", true, SIGTERM, 71},
               {"KillByRename", false, SIGKILL, 70}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = Path("t.txt");
    WriteBytes(file, "alt\n");
    if (c.inPlace) {
      ASSERT_EQ(::link(file.c_str(), Path("link.txt").c_str()), 0);
    }
    int code = InChild([&] {
      TKillingHost killer;
      killer.killAtSave = 71;
      killer.signal = c.signal;
      SetStoreHost(&killer);
      TTextStore store;
      store.LoadFromFile(file);
      for (int save = 1; save <= 71; ++save) {
        store.FreeLines();
        for (int i = 0; i < 500; ++i) store.InsertLine(i, std::to_string(save));
        store.SaveToFile();
        if (store.Status != tsOk || !RegisteredTempFiles().empty()) return 2;
      }
      return 3;
    });
    EXPECT_EQ(code, 1000 + c.signal);
    std::string expected;
    for (int i = 0; i < 500; ++i) expected += std::to_string(c.savedLines) + (i < 499 ? "\n" : "");
    EXPECT_TRUE(ReadBytes(file) == expected);
    EXPECT_TRUE(DirEntries(tempDir).empty());
    Strings left;
    for (const std::string& name : DirEntries(dir))
      if (name != "t.txt" && name != "t.BAK" && name != "link.txt" && name != "tmp")
        left.push_back(name);
    if (c.signal == SIGKILL) {
      ASSERT_EQ(left.size(), 1u);
      EXPECT_TRUE(IsSaveTempName(left[0])) << left[0];
      Strings found = FindFiles(dir + "/*");
      EXPECT_EQ(std::count(found.begin(), found.end(), dir + "/" + left[0]), 0);
      EXPECT_EQ(FindFiles(dir + "/" + left[0]), Strings{dir + "/" + left[0]});
      std::filesystem::remove(dir + "/" + left[0]);
    } else {
      EXPECT_TRUE(left.empty()) << left[0];
    }
    for (const char* n : {"t.txt", "link.txt", "t.BAK"}) std::filesystem::remove(Path(n));
  }
}

}  // namespace
}  // namespace quill::store_test

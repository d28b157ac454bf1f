// Saving into a file system that runs full: the old file survives whole and the user is told.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "store_test_support.h"

namespace quill::store_test {
namespace {

using Strings = std::vector<std::string>;

// Loads a small file, swaps its text for one too big for the space allowed, saves, and checks that
// the bytes on disk, the store's status and the message fit a failed save. The space is limited
// once by a 64k tmpfs and once by a file-size limit in a forked child. The original takes under 4
// KB, so it and its backup fit under both limits and only the new text fails.
std::string OriginalBytes() {
  std::string s;
  for (int i = 0; i < 200; ++i) s += "original line " + std::to_string(i) + "\r\n";
  return s;
}

// Replaces the text by far more than the file system can take.
void MakeBig(TTextStore& store) {
  store.FreeLines();
  // 2000 lines of 70 characters are 140000 bytes even without line ends, above both the 64k and
  // the 20000 byte limit.
  for (int i = 0; i < 2000; ++i) store.InsertLine(store.Count(), std::string(70, 'n'));
}

void ExpectFullDiskOutcome(TTextStore& store, TRecordingHost& host, const std::string& dir,
                           const std::string& file, const std::string& original) {
  EXPECT_EQ(store.Status, tsNotSaved);
  EXPECT_TRUE(store.Modified);
  // An ASSERT leaves only this helper, not the calling test; it is needed because back() on an
  // empty list is undefined.
  ASSERT_FALSE(host.messages.empty());
  EXPECT_EQ(host.messages.back().text, "Fehler beim Abspeichern von t.txt!\nDatentr\x84ger voll?");
  EXPECT_EQ(host.messages.back().flags, mfError | mfOKButton);
  EXPECT_EQ(ReadBytes(file), original);
  Strings entries;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    std::string name = e.path().filename().string();
    if (name != "t.txt" && name != "t.BAK") entries.push_back(name);
  }
  // The streamed part is evaluated only when the check fails, so entries[0] is not touched on an
  // empty list.
  EXPECT_TRUE(entries.empty()) << "left behind: " << entries[0];
}

class FileFullDiskTest : public StoreFixture,
                         public ::testing::WithParamInterface<bool /*backup*/> {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    mountDir = Path("small");
    ASSERT_EQ(::mkdir(mountDir.c_str(), 0755), 0);
    if (::mount("tmpfs", mountDir.c_str(), "tmpfs", 0, "size=64k") != 0) {
      GTEST_SKIP() << "a small tmpfs cannot be mounted here (" << std::strerror(errno) << ")";
    }
    mounted = true;
  }
  void TearDown() override {
    // Detached before the base class tears down, as the mount lies inside its directory. After a
    // skip nothing was mounted and this is passed over.
    if (mounted) ::umount2(mountDir.c_str(), MNT_DETACH);
    StoreFixture::TearDown();
  }
  std::string mountDir;
  bool mounted = false;
};

TEST_P(FileFullDiskTest, LeavesTheOriginalIntact) {
  FileOptions().MakeBackup = GetParam();
  const std::string file = mountDir + "/t.txt";
  const std::string original = OriginalBytes();
  WriteBytes(file, original);
  TTextStore store;
  store.LoadFromFile(file);
  ASSERT_EQ(store.Status, tsOk);
  MakeBig(store);
  store.SaveToFile();
  ExpectFullDiskOutcome(store, host, mountDir, file, original);
  // After the failure the old text can still be saved back in full.
  store.LoadFromFile(file);
  store.ReplaceLine(0, "changed");
  store.SaveToFile();
  EXPECT_EQ(store.Status, tsOk);
  EXPECT_EQ(ReadBytes(file).substr(0, 9), "changed\r\n");
}

INSTANTIATE_TEST_SUITE_P(Backup, FileFullDiskTest, ::testing::Bool());

// The same through a file-size limit, in a child process so that the limit does not touch
// the rest of the run.
using FileSizeLimitTest = StoreFixture;

TEST_F(FileSizeLimitTest, LeavesTheOriginalIntact) {
  const std::string file = Path("t.txt");
  const std::string original = OriginalBytes();
  WriteBytes(file, original);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // Failed expectations in the child would not reach the parent, so the result travels as the exit
  // code: 0 good, 1 a wrong outcome, 2 no limit set. With SIGXFSZ ignored, a write past the limit
  // fails with an error instead of killing the child, and _exit keeps it from running the
  // fixture's TearDown.
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit {};
    limit.rlim_cur = limit.rlim_max = 20000;
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(2);
    TTextStore store;
    store.LoadFromFile(file);
    MakeBig(store);
    store.SaveToFile();
    bool ok =
        store.Status == tsNotSaved && store.Modified && !host.messages.empty() &&
        host.messages.back().text == "Fehler beim Abspeichern von t.txt!\nDatentr\x84ger voll?" &&
        ReadBytes(file) == original;
    ::_exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadBytes(file), original);
  Strings entries;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    entries.push_back(e.path().filename().string());
  }
  // Directory order is unspecified, so the names are sorted before comparing.
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (Strings{"t.BAK", "t.txt"}));
}

}  // namespace
}  // namespace quill::store_test

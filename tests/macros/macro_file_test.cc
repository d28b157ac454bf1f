// The macro file: the exact byte layout, round trips, the older resource form, and every
// kind of damaged file, which loads nothing; writing never leaves a partial file.
#include "macros/macro_file.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

#include "platform/memory.h"
#include "textui/stream_memory.h"

namespace quill {
namespace {

using TBytes = std::vector<uint8_t>;

TBytes Image(TMacroList& list, int16_t startup) {
  TMemoryStream s;
  WriteMacroStream(s, list, startup);
  EXPECT_TRUE(s.Ok());
  return s.Data();
}

TMacroReadResult Read(const TBytes& bytes, TMacroFileContent& content) {
  TMemoryStream s(bytes.data(), bytes.size());
  return ReadMacroStream(s, content);
}

TMacroReadResult Read(const TBytes& bytes) {
  TMacroFileContent content;
  return Read(bytes, content);
}

// Steps and description go in before the insert, which takes the macro over. A failed ASSERT here
// leaves only this helper, not the test that called it.
void Add(TMacroList& list, TKeyCode first, TKeyCode second, std::vector<TMacroStep> steps,
         const std::string& description = "", bool inDialogs = false) {
  auto m = TMacro::Create(first, second);
  ASSERT_TRUE(m->SetSteps(std::move(steps)));
  ASSERT_TRUE(m->SetDescription(description));
  m->InDialogs = inDialogs;
  ASSERT_GE(list.InsertMacro(std::move(m)), 0);
}

void Put16(TBytes& b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v & 0xFF);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}

// A list of three macros: F4 (2 steps, "Test"), Alt-M A (1 step), Alt-M B (no description).
TMacroList& Sample(TMacroList& list) {
  // F4 is added first but ends up last: the key 0x3200 of Alt-M is below 0x3E00, so the indices
  // are Alt-M A 0, Alt-M B 1, F4 2.
  Add(list, kbF4, 0, {{0x1E61, 0}, {kbRight, 0x03}}, "Test", true);
  Add(list, kbAltM, 0x1E41, {{0x3062, 0x20}});
  Add(list, kbAltM, 0x3042, {{0x2E63, 0}, {0x2064, 0}, {0x1265, 0}});
  return list;
}

// Count: 1 + 31 bytes for the file header, 2 for the type number and 1 + 34 for the resource
// header make 69. Records: three words later, after count, limit and delta.
constexpr size_t kCountAt = 69, kRecordsAt = 75;

TEST(MacroFile, ExactBytesOfOneMacro) {
  TMacroList list;
  Add(list, kbF4, 0, {{0x1E61, 0}, {kbRight, 0x03}}, "Test", true);
  const TBytes b = Image(list, 0);
  TBytes want;
  auto str = [&](std::string_view s) {
    want.push_back(static_cast<uint8_t>(s.size()));
    want.insert(want.end(), s.begin(), s.end());
  };
  str("Quilloran Editor 2.1 Makrodatei");
  want.insert(want.end(), {0x00, 0x04});
  str("Quillora Editor 2.2 Makroressource");
  want.insert(want.end(), {1, 0, 5, 0, 5, 0});                       // count, limit, delta
  // Little-endian words: first key 0x3E00, no second key, 2 steps; then 4 bytes that the reader
  // ignores and the InDialogs flag, 11 bytes in all before the steps.
  want.insert(want.end(), {0x00, 0x3E, 0, 0, 2, 0, 0, 0, 0, 0, 1});  // keys, steps, 4 bytes, flag
  want.insert(want.end(), {0x61, 0x1E, 0x00, 0x00, 0x4D, 0x03});     // the steps
  want.insert(want.end(), {0, 0, 0});                                // duplicates, start-up 0
  str("Test");
  EXPECT_EQ(b, want);
  ASSERT_GE(b.size(), 34u);
  EXPECT_EQ(b[0], 31);
  EXPECT_EQ(std::string(b.begin() + 1, b.begin() + 32), "Quilloran Editor 2.1 Makrodatei");
  EXPECT_EQ(b[32], 0x00);
  EXPECT_EQ(b[33], 0x04);
}

TEST(MacroFile, RoundTripIsByteIdentical) {
  TMacroList list;
  Sample(list);
  // The largest macro allowed: the characters run through a to z and the shift byte through all
  // 256 values, so a byte lost or moved within the steps shows.
  std::vector<TMacroStep> many(kMaxMacroSteps);
  for (size_t i = 0; i < many.size(); ++i)
    many[i] = {static_cast<TKeyCode>(0x1E61 + i % 26), static_cast<uint8_t>(i & 0xFF)};
  Add(list, kbF12, 0, many, "Lang");
  const TBytes first = Image(list, 2);
  TMacroFileContent c;
  ASSERT_EQ(Read(first, c), TMacroReadResult::Ok);
  ASSERT_EQ(c.list->Count(), 4);
  EXPECT_TRUE(c.hasStartupMacro);
  EXPECT_EQ(c.startupMacro, 2);
  const TMacro* f4 = c.list->MacroAt(c.list->FindExact(kbF4, 0));
  EXPECT_EQ(f4->Description(), "Test");
  EXPECT_TRUE(f4->InDialogs);
  // Steps are numbered from 1, so this is the second one added.
  EXPECT_EQ(f4->Step(2), (TMacroStep{kbRight, 0x03}));
  EXPECT_EQ(c.list->MacroAt(c.list->FindExact(kbF12, 0))->StepCount(), kMaxMacroSteps);
  EXPECT_EQ(Image(*c.list, c.startupMacro), first);
}

TEST(MacroFile, TheFourBytesOfTheDescriptionPlaceAreIgnored) {
  TMacroList list;
  Sample(list);
  TBytes b = Image(list, -1);
  // Skips the two keys and the step count, 2 + 2 + 2 bytes, to reach the four bytes of the first
  // record.
  for (size_t i = 0; i < 4; ++i) b[kRecordsAt + 6 + i] = 0xA5;
  TMacroFileContent c;
  ASSERT_EQ(Read(b, c), TMacroReadResult::Ok);
  EXPECT_EQ(c.list->MacroAt(0)->Description(), "");
  EXPECT_EQ(c.startupMacro, -1);
}

TEST(MacroFile, OlderResourceHasNoStartupMacro) {
  TMacroList list;
  Sample(list);
  TBytes b = Image(list, 1);
  // The 2.1 resource header (one byte longer) and no start-up field after the flag.
  TBytes old(b.begin(), b.begin() + 34);
  const std::string h = "Quilloran Editor 2.1 Makroressource";
  old.push_back(static_cast<uint8_t>(h.size()));
  old.insert(old.end(), h.begin(), h.end());
  TBytes body(b.begin() + kCountAt, b.end());
  // Cut the two start-up bytes that follow the duplicates flag.
  const size_t descriptions = 4 + 1 + 1 + 1;  // "Test", "", ""
  // Behind the flag are 2 start-up bytes and then 7 bytes of descriptions, so the flag itself is 3
  // before the descriptions; the erase takes the two bytes after it.
  const size_t flagAt = body.size() - descriptions - 3;
  body.erase(body.begin() + static_cast<long>(flagAt) + 1,
             body.begin() + static_cast<long>(flagAt) + 3);
  old.insert(old.end(), body.begin(), body.end());
  TMacroFileContent c;
  ASSERT_EQ(Read(old, c), TMacroReadResult::Ok);
  EXPECT_FALSE(c.hasStartupMacro);
  EXPECT_EQ(c.list->Count(), 3);
  EXPECT_EQ(c.list->MacroAt(c.list->FindExact(kbF4, 0))->Description(), "Test");
}

TEST(MacroFile, EveryTruncationIsRefused) {
  TMacroList list;
  Sample(list);
  const TBytes b = Image(list, 0);
  for (size_t n = 0; n < b.size(); ++n) {
    TBytes cut(b.begin(), b.begin() + static_cast<long>(n));
    const TMacroReadResult r = Read(cut);
    // The file header is 1 + 31 = 32 bytes. A cut inside it is no macro file at all; from 32 on
    // the header is whole and the content is what fails, even with just the last byte missing.
    EXPECT_EQ(r, n < 32 ? TMacroReadResult::BadHeader : TMacroReadResult::BadContent) << n;
  }
}

TEST(MacroFile, DamagedFilesLoadNothing) {
  TMacroList list;
  Sample(list);
  const TBytes good = Image(list, 0);
  // Records in key order: Alt-M A at 75 (11 + 3 bytes), Alt-M B at 89 (11 + 9), F4 at 109.
  const size_t altMA = kRecordsAt, altMB = altMA + 14, f4 = altMB + 20;
  // Offsets from the end: the last 5 bytes are "Test" with its length, two empty descriptions take
  // 2 more, so the start-up word is at size - 9. From a record's start, +2 is the second key and
  // +4 the step count. 9999 steps are an allowed number, but the data ends sooner.
  const struct {
    const char* what;
    std::function<void(TBytes&)> damage;
    TMacroReadResult result;
  } cases[] = {
      {"other file header", [](TBytes& b) { b[5] = 'X'; }, TMacroReadResult::BadHeader},
      {"other type number", [](TBytes& b) { Put16(b, 32, 1025); }, TMacroReadResult::BadContent},
      {"other resource header", [](TBytes& b) { b[40] = 'X'; }, TMacroReadResult::BadContent},
      {"negative count", [](TBytes& b) { Put16(b, kCountAt, 0xFFFF); },
       TMacroReadResult::BadContent},
      {"count above the limit", [](TBytes& b) { Put16(b, kCountAt, 6); },
       TMacroReadResult::BadContent},
      {"limit past 16380", [](TBytes& b) { Put16(b, kCountAt + 2, 16381); },
       TMacroReadResult::BadContent},
      {"negative delta", [](TBytes& b) { Put16(b, kCountAt + 4, 0x8000); },
       TMacroReadResult::BadContent},
      {"huge count without data",
       [](TBytes& b) {
         // Count and limit are raised together, so the count is not above the limit and the read
         // has to fail for want of records.
         Put16(b, kCountAt, 16380);
         Put16(b, kCountAt + 2, 16380);
       },
       TMacroReadResult::BadContent},
      {"10001 steps", [&](TBytes& b) { Put16(b, f4 + 4, 10001); }, TMacroReadResult::BadContent},
      {"steps beyond the data", [&](TBytes& b) { Put16(b, altMB + 4, 9999); },
       TMacroReadResult::BadContent},
      {"records out of order", [&](TBytes& b) { Put16(b, altMA, kbF12); },
       TMacroReadResult::BadContent},
      {"the same pair twice", [&](TBytes& b) { Put16(b, altMB + 2, 0x1E41); },
       TMacroReadResult::BadContent},
      {"one-key and two-key macro on one key", [&](TBytes& b) { Put16(b, altMA + 2, 0); },
       TMacroReadResult::BadContent},
      {"start-up macro past the list", [](TBytes& b) { Put16(b, b.size() - 9, 3); },
       TMacroReadResult::BadContent},
      {"start-up macro below -1", [](TBytes& b) { Put16(b, b.size() - 9, 0xFFFE); },
       TMacroReadResult::BadContent},
      {"description longer than 30",
       [](TBytes& b) {
         // The 27 bytes are really added, so the length of 31 fails by itself and not because the
         // data ends.
         b[b.size() - 5] = 31;  // "Test" and 27 more
         b.insert(b.end(), 27, 'x');
       },
       TMacroReadResult::BadContent},
      {"description beyond the data", [](TBytes& b) { b[b.size() - 5] = 200; },
       TMacroReadResult::BadContent},
  };
  for (const auto& c : cases) {
    TBytes b = good;
    c.damage(b);
    TMacroFileContent content;
    EXPECT_EQ(Read(b, content), c.result) << c.what;
    EXPECT_FALSE(content.list) << c.what;
  }
}

TEST(MacroFile, LowMemoryAfterReadingLoadsNothing) {
  TMacroList list;
  Sample(list);
  const TBytes b = Image(list, 0);
  const size_t budget = ConvBudget();
  const size_t before = MemAvail();
  // Budget minus what is available is what is in use, so this leaves exactly 8000 bytes free. The
  // image is only 136 bytes long, so the refusal shows that the reader wants more room than these
  // few macros take.
  ConvSetBudget(ConvBudget() - MemAvail() + 8000);
  TMacroFileContent c;
  EXPECT_EQ(Read(b, c), TMacroReadResult::NoMemory);
  EXPECT_FALSE(c.list);
  ConvSetBudget(ConvBudget() - MemAvail() + 30);  // not even the records fit
  EXPECT_EQ(Read(b, c), TMacroReadResult::NoMemory);
  // MemAvail depends on the budget, so the old budget has to be back before the comparison with
  // the first reading.
  ConvSetBudget(budget);
  EXPECT_EQ(MemAvail(), before);  // what was read is given back
}

class MacroFileOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/quill_mac_XXXXXX";
    dir_ = ::mkdtemp(tmpl);
    path_ = dir_ + "/QUILL.MAC";
  }
  void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }
  std::string Contents(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  int FilesInDir() {
    int n = 0;
    DIR* d = ::opendir(dir_.c_str());
    while (dirent* e = d ? ::readdir(d) : nullptr)
      if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) ++n;
    if (d) ::closedir(d);
    return n;
  }
  std::string dir_, path_;
};

TEST_F(MacroFileOnDisk, WrittenFileReadsBack) {
  TMacroList list;
  Sample(list);
  ASSERT_TRUE(WriteMacroFile(path_, list, 1));
  TMacroFileContent c;
  ASSERT_EQ(ReadMacroFile(path_, c), TMacroReadResult::Ok);
  EXPECT_EQ(c.list->Count(), 3);
  EXPECT_EQ(c.startupMacro, 1);
  EXPECT_EQ(ReadMacroFile(dir_ + "/missing.MAC", c), TMacroReadResult::BadHeader);
  EXPECT_EQ(ReadMacroFile(dir_, c), TMacroReadResult::BadHeader);  // a directory
  EXPECT_FALSE(WriteMacroFile(dir_ + "/no/such/dir.MAC", list, -1));
  EXPECT_EQ(FilesInDir(), 1);
}

TEST_F(MacroFileOnDisk, FullDiskLeavesTheOldFileAsItWas) {
  { std::ofstream(path_, std::ios::binary) << "old contents"; }
  // A child process takes the size limit, since a lowered hard limit would otherwise stay with the
  // test program.
  pid_t pid = ::fork();
  if (pid == 0) {
    // By default this signal ends the process; ignored, the write past the limit fails with an
    // error that WriteMacroFile can report. The 136-byte image does not fit in the 64 bytes
    // allowed.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit lim{64, 64};
    ::setrlimit(RLIMIT_FSIZE, &lim);
    TMacroList list;
    Sample(list);
    // _Exit leaves without running the clean-up of static objects a second time in the child. Exit
    // code 0 means that the failure was reported.
    std::_Exit(WriteMacroFile(path_, list, -1) ? 1 : 0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the write must report the failure";
  EXPECT_EQ(Contents(path_), "old contents");
  EXPECT_EQ(FilesInDir(), 1) << "no temporary file is left behind";
}

TEST_F(MacroFileOnDisk, ReadOnlyFileIsNotReplaced) {
  { std::ofstream(path_, std::ios::binary) << "old contents"; }
  ::chmod(dir_.c_str(), 0777);
  ::chmod(path_.c_str(), 0444);
  pid_t pid = ::fork();
  if (pid == 0) {
    // Root may write to read-only files, so the child becomes another user; the group goes first
    // because setgid is no longer permitted once the user has changed. The directory is open to
    // all, so only the mode of the file stands in the way. Exit code 2 leads to a skip.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) std::_Exit(2);
    TMacroList list;
    Sample(list);
    std::_Exit(WriteMacroFile(path_, list, -1) ? 1 : 0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "cannot change to an unprivileged user";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(Contents(path_), "old contents");
}

}  // namespace
}  // namespace quill

// Reading the lines of a text kept in the swap file writes nothing back: only changed pages
// go to the file when they leave the frame.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "storage/swap_memory.h"
#include "storage/text_store.h"

namespace quill {
namespace {

// Write system calls of this process so far.
long WriteCalls() {
  std::ifstream io("/proc/self/io");
  std::string key;
  long value = -1;
  while (io >> key >> value)
    if (key == "syscw:") return value;
  return -1;
}

class SwapReadIntegration : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/quill-swap-read-XXXXXX";
    dir_ = ::mkdtemp(pattern);
    TSwapConfig config;
    config.emsKB = 0;
    config.xmsKB = 0;
    config.swapFile = true;
    config.tempDir = dir_;
    SwapInitWith(config);
    SetSwapOptimization(TSwapOptimization::ManyWindows);
  }
  void TearDown() override {
    SetSwapOptimization(TSwapOptimization::Speed);
    SwapDone();
    std::system(("rm -rf '" + dir_ + "'").c_str());
  }
  std::string dir_;
};

TEST_F(SwapReadIntegration, ReadingLinesCausesNoWriteBack) {
  if (WriteCalls() < 0) GTEST_SKIP() << "no /proc/self/io";
  ASSERT_TRUE(SwapGetStats().swapFilePresent);
  TTextStore store(4000, 100);
  constexpr int kLines = 3000;
  for (int i = 0; i < kLines; ++i) {
    std::string line = "Zeile " + std::to_string(i) + " ";
    line.resize(70, static_cast<char>('a' + i % 26));
    store.InsertLine(i, line);
  }
  ASSERT_EQ(store.Status, tsOk);
  ASSERT_GT(SwapGetStats().diskPages, 2) << "the text spans several pages of the file";
  // Leave the last written page behind before counting.
  (void)store.StrAt(0);
  const long before = WriteCalls();
  size_t total = 0;
  for (int pass = 0; pass < 3; ++pass)
    for (int i = 0; i < store.Count(); ++i) total += store.StrAt(i).size();
  const long after = WriteCalls();
  EXPECT_EQ(total, 3u * (kLines * 70u));
  EXPECT_EQ(after - before, 0) << "pages read were written back";
  EXPECT_EQ(store.StringAt(1234).substr(0, 11), "Zeile 1234 ");
}

}  // namespace
}  // namespace quill

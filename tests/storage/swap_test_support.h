#pragma once
// Shared set-up of the swap-memory tests: a private temporary directory for the swap file and
// hooks that record what the manager reports instead of showing it.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/memory.h"
#include "storage/swap_memory.h"

namespace quill::swap_test {

struct TRecordedHooks {
  std::vector<std::string> information;
  std::vector<std::string> fatal;
  std::vector<int> criticalCodes;
  std::vector<int> runErrors;
  int retries = 0;  // how many critical errors are answered with retry

  void Install() {
    TSwapHooks hooks;
    hooks.information = [this](const std::string& text) { information.push_back(text); };
    hooks.fatal = [this](const std::string& text) { fatal.push_back(text); };
    hooks.criticalError = [this](int code, const std::string&) {
      criticalCodes.push_back(code);
      if (retries == 0) return false;
      --retries;
      return true;
    };
    hooks.runError = [this](int code) { runErrors.push_back(code); };
    SetSwapHooks(hooks);
  }
};

inline std::string MakeScratchDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "quill-swap-XXXXXX").string();
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  const char* made = ::mkdtemp(buffer.data());
  return made ? std::string(made) : std::string();
}

inline TSwapConfig Config(uint32_t emsKB, uint32_t xmsKB, bool swapFile, const std::string& dir) {
  TSwapConfig config;
  config.emsKB = emsKB;
  config.xmsKB = xmsKB;
  config.swapFile = swapFile;
  config.tempDir = dir;
  return config;
}

// KB for n EMS swap pages besides the base page, and for n XMS pages.
inline uint32_t EmsKBFor(uint32_t pages) {
  return (pages + 1) * 64;
}
inline uint32_t XmsKBFor(uint32_t pages) {
  return pages * 64;
}

class SwapFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ConvSetBudget(size_t{65536} * 1024);
    dir_ = MakeScratchDir();
    ASSERT_FALSE(dir_.empty());
    hooks_.Install();
    SetSwapOptimization(TSwapOptimization::ManyWindows);
  }
  void TearDown() override {
    SwapDone();
    SetSwapHooks({});
    SetSwapOptimization(TSwapOptimization::Speed);
    ConvSetBudget(size_t{65536} * 1024);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  void Init(uint32_t emsKB, uint32_t xmsKB, bool swapFile = true) {
    SwapInitWith(Config(emsKB, xmsKB, swapFile, dir_));
  }

  std::string dir_;
  TRecordedHooks hooks_;
};

}  // namespace quill::swap_test

#pragma once
// Every test program that runs the whole program keeps the user's configuration directory to
// itself: XDG_CONFIG_HOME points into a scratch directory of the process, so no test reads or
// writes the real ~/.config/quill and parallel test processes never share one.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace quill::testing {

class TConfigIsolation : public ::testing::Environment {
 public:
  void SetUp() override {
    char tmpl[] = "/tmp/quill_config_XXXXXX";
    if (::mkdtemp(tmpl) == nullptr) return;
    dir_ = tmpl;
    ::setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
  }
  void TearDown() override {
    if (dir_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  // The scratch configuration home ("" when it could not be made).
  static const std::string& Home() { return dir_; }

 private:
  static inline std::string dir_;
};

inline ::testing::Environment* const kConfigIsolation =
    ::testing::AddGlobalTestEnvironment(new TConfigIsolation);

}  // namespace quill::testing

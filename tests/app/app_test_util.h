#pragma once
// Helpers for tests that run the whole application over the headless display.
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/dos_files.h"
#include "tests/support/config_isolation.h"

namespace quill {

// A temporary directory that becomes the current directory for the test's lifetime.
class TScratchDir {
 public:
  TScratchDir() {
    char tmpl[] = "/tmp/quill_app_XXXXXX";
    path_ = ::mkdtemp(tmpl);
    old_ = CurrentDirectory();
    (void)!::chdir(path_.c_str());
  }
  ~TScratchDir() {
    (void)!::chdir(old_.c_str());
    std::system(("rm -rf '" + path_ + "'").c_str());
  }
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(path_ + "/" + name, std::ios::binary) << text;
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_, old_;
};

}  // namespace quill

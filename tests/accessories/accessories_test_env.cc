// Every test here that runs the whole program finds the help file beside the program and
// starts in a scratch directory without configuration files.
#include <gtest/gtest.h>

#include "app/editor_app.h"
#include "tests/app/app_test_util.h"

namespace {

class TAccessoriesTestEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    quill::TEditorApp::helpFilePath = QUILL_BINARY_DIR "/bin/QUILL.HLP";
    dir_ = std::make_unique<quill::TScratchDir>();
  }
  void TearDown() override { dir_.reset(); }

 private:
  std::unique_ptr<quill::TScratchDir> dir_;
};

const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new TAccessoriesTestEnvironment);

}  // namespace

// Every test of the running program finds the help file that the build compiles beside the program.
#include <gtest/gtest.h>

#include "app/editor_app.h"

namespace {

class TAppTestEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { quill::TEditorApp::helpFilePath = QUILL_BINARY_DIR "/bin/QUILL.HLP"; }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new TAppTestEnvironment);

}  // namespace

#pragma once
// Fixture for editor tests that run the whole program: a scratch directory as the current
// directory, a manual clock, the built-in options and editor state, and the editor's store
// host back in place afterwards.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/status_line.h"
#include "common/options.h"
#include "editor/editor_store_host.h"
#include "editor/text_view.h"
#include "platform/clock.h"
#include "platform/headless_display.h"
#include "tests/support/config_isolation.h"

namespace quill::testing {

class TProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/quill_program_XXXXXX";
    dir = mkdtemp(tmpl);
    oldDir = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    clock.SetTicks(1000);
    Options() = BuiltInOptions();
    EditorState() = TEditorState{};
  }
  void TearDown() override {
    SetStatusContextOverride(0);
    // The program gives up its store host when it ends; the other editor tests use the editor's.
    SetStoreHost(&EditorStoreHost());
    std::filesystem::current_path(oldDir);
    std::filesystem::remove_all(dir);
  }
  std::string dir;
  std::filesystem::path oldDir;
  TManualClock clock;
  THeadlessDisplay display{80, 25};
};

}  // namespace quill::testing

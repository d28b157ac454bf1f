#pragma once
// Shared set-up of the text-view tests: an application over an 80x25 headless screen with the
// editor installed, fixture texts in a fresh directory, and helpers to open windows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "../support/headless_app.h"
#include "common/options.h"
#include "editor/editor_module.h"
#include "editor/markers.h"
#include "editor/text_view.h"
#include "editor/text_window.h"
#include "storage/text_store.h"
#include "textui/desktop.h"
#include "textui/scroll_bar.h"

namespace quill::testing {

class ViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Options() = BuiltInOptions();
    EditorState() = TEditorState{};
    SetBlockMode(TBlockMode::Lines);
    ClearGlobalMarkers();
    char tmpl[] = "/tmp/quill_view_XXXXXX";
    dir = mkdtemp(tmpl);
    oldDir = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    InstallEditor();
  }
  void TearDown() override {
    std::filesystem::current_path(oldDir);
    std::filesystem::remove_all(dir);
  }

  std::string WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
    return dir + "/" + name;
  }
  // Lines "Zeile 1".."Zeile n" joined with CR LF.
  static std::string Numbered(int n, const std::string& prefix = "Zeile ") {
    std::string s;
    for (int i = 1; i <= n; ++i) s += prefix + std::to_string(i) + (i < n ? "\r\n" : "");
    return s;
  }
  std::string ReadFile(const std::string& name) {
    std::ifstream in(dir + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // Opens a window over the whole desktop (or bounds) and inserts it with its icon.
  TTextWindow* Open(const std::string& name, TRect bounds = TRect()) {
    if (bounds.IsEmpty()) bounds = TProgram::deskTop->GetExtent();
    auto* w = new TTextWindow(bounds, name);
    EXPECT_TRUE(w->Valid(cmValid));
    InsertTextWindow(w);
    return w;
  }

  void Keys(std::initializer_list<TKeyCode> keys, uint16_t shift = 0) {
    for (TKeyCode k : keys) app.Key(k, shift);
  }
  void Type(const std::string& text) {
    for (unsigned char c : text) app.Key(static_cast<TKeyCode>(c));
  }
  void Run() { app.Run(); }

  std::string dir;
  std::filesystem::path oldDir;
  THeadlessApp<TApplication> app{80, 25};
};

}  // namespace quill::testing

#pragma once
// The whole program over the headless display, in a fresh program context and a scratch
// directory, for the window list, the pick list and the desktop file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/config_search.h"
#include "app/editor_app.h"
#include "common/options.h"
#include "common/program_context.h"
#include "common/status_context.h"
#include "editor/text_view.h"
#include "editor/text_window.h"
#include "platform/headless_display.h"
#include "tests/app/app_test_util.h"
#include "tests/support/config_isolation.h"
#include "textui/desktop.h"
#include "textui/status_line.h"

namespace quill::testing {

class TListsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // A desktop saved into the user's configuration directory would be found by the next test.
    std::filesystem::remove(TConfigIsolation::Home() + "/quill/QUILL.DSK");
    ConfigFiles() = TConfigFiles();
    Options() = BuiltInOptions();
    SetStatusContextOverride(0);
  }
  void Key(TKeyCode key, uint16_t shift = 0) { display.PushKey(key, shift); }
  void Type(const std::string& text) {
    for (char c : text) display.PushKey(static_cast<TKeyCode>(static_cast<uint8_t>(c)));
  }
  void Check(std::function<void()> check) { display.PushCheckpoint(std::move(check)); }
  // Rows from..to (inclusive) of the screen, trailing blanks removed.
  std::vector<std::string> Rows(int from, int to) const {
    std::vector<std::string> rows;
    for (int y = from; y <= to; ++y) {
      std::string r = display.Row(y);
      while (!r.empty() && r.back() == ' ') r.pop_back();
      rows.push_back(r);
    }
    return rows;
  }
  std::vector<std::string> Screen() const { return Rows(0, display.Screen().Height() - 1); }
  // The text windows on the desktop, front to back (the clipboard not counted).
  static std::vector<TTextWindow*> Texts() {
    std::vector<TTextWindow*> out;
    if (!TProgram::deskTop) return out;
    for (TView* v : TProgram::deskTop->SubViews())
      if (auto* w = dynamic_cast<TTextWindow*>(v); w && !w->IsClipboard) out.push_back(w);
    return out;
  }
  static TTextWindow* Front() {
    auto t = Texts();
    return t.empty() ? nullptr : t.front();
  }
  static std::string Name(TTextWindow* w) { return w && w->View ? w->View->FileName() : ""; }

  TContextScope context;
  TScratchDir dir;
  THeadlessDisplay display{80, 25};
};

}  // namespace quill::testing

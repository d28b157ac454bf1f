/*
 * Plays scripted block operations against a text view and compares what is left. RunBlockCase sets
 * the block mode, opens the text, places the cursor and the marks, and hands the script to
 * BlockScript, which only queues keys and checkpoints; Run then works through them before the
 * checks. Marks and mode are set directly, so they take effect at once and must be in place before
 * Run. Screens recorded on the way gather in screenLog, where an expected message is looked for.
 */
#pragma once
// Set-up of the block and clipboard tests: texts from lines, a clipboard window, and scripts
// of keys and commands with their table form.
#include <map>
#include <string>
#include <vector>

#include "common/commands.h"
#include "edit_test_support.h"
#include "editor/block_commands.h"
#include "editor/clipboard.h"

namespace quill::testing {

struct TBlockCase {
  const char* name;
  std::vector<std::string> text;
  bool columns;
  TTextPos begin, end;  // line 0: nothing marked
  TTextPos cursor;
  std::string script;
  std::vector<std::string> expected;
  TTextPos expectedCursor;
  // When false, the expected marks below are not compared.
  bool expectedShown;
  TTextPos expectedBegin{0, 0}, expectedEnd{0, 0};
  std::string message = {};
};

inline void PrintTo(const TBlockCase& c, std::ostream* os) {
  *os << c.name;
}

class BlockTest : public EditTest {
 protected:
  TTextWindow* MakeClipboard() {
    auto* w = new TTextWindow(TProgram::deskTop->GetExtent(), "", true);
    TProgram::deskTop->Insert(w);
    if (w->icon && !w->icon->owner) TProgram::deskTop->InsertBefore(w->icon, w->Next());
    w->HideClipboard();
    return w;
  }

  // Characters are typed; {Name} is a key sequence or a command of the view: ^KB, ^KK ...,
  // Cut, Copy, Paste, DelBlock, F8; {Msg} records the screen, {Enter}, {Esc}, {Down} ... keys.
  void BlockScript(TTextView* v, const std::string& script) {
    static const std::map<std::string, std::vector<TKeyCode>> kKeys = {
        {"Enter", {kbEnter}}, {"Esc", {kbEsc}},     {"Down", {kbDown}},         {"Up", {kbUp}},
        {"Left", {kbLeft}},   {"Right", {kbRight}}, {"End", {kbEnd}},           {"Home", {kbHome}},
        {"Tab", {kbTab}},     {"^Y", {kbCtrlY}},    {"ShiftIns", {kbShiftIns}},
    };
    static const std::map<std::string, uint16_t> kCommands = {
        {"Cut", cmCut},
        {"Copy", cmCopyBlock},
        {"Paste", cmPaste},
        {"DelBlock", cmDeleteBlock},
    };
    for (size_t i = 0; i < script.size(); ++i) {
      if (script[i] != '{') {
        // Going through uint8_t keeps characters from 0x80 up from becoming negative where char is
        // signed.
        app.Key(static_cast<TKeyCode>(static_cast<uint8_t>(script[i])));
        continue;
      }
      // Every '{' needs its '}', so an opening brace cannot be typed as text.
      const size_t end = script.find('}', i);
      const std::string name = script.substr(i + 1, end - i - 1);
      i = end;
      if (name == "Msg") {
        app.Checkpoint([this] {
          for (int y = 0; y < 25; ++y) screenLog += app.Row(y) + "\n";
        });
      } else if (name == "F8") {
        app.Checkpoint([] { ToggleColumnBlocks(); });
      } else if (name.size() == 3 && name[0] == '^' && (name[1] == 'K' || name[1] == 'Q')) {
        app.Key(name[1] == 'K' ? kbCtrlK : kbCtrlQ);
        // Setting 0x20 makes the letter small: 'W' (0x57) is sent as 'w' (0x77).
        app.Key(static_cast<TKeyCode>(static_cast<uint8_t>(name[2] | 0x20)));
      } else if (auto c = kCommands.find(name); c != kCommands.end()) {
        const uint16_t command = c->second;
        // A checkpoint runs when the queue reaches it, so a command keeps its place among the
        // typed keys. The command is captured by value because BlockScript has returned by then.
        app.Checkpoint([v, command] {
          TEvent e = TEvent::Command(command, nullptr);
          v->HandleEvent(e);
        });
      } else {
        auto it = kKeys.find(name);
        // A failure leaves BlockScript only; the caller goes on with the keys queued so far.
        ASSERT_NE(it, kKeys.end()) << name;
        for (TKeyCode k : it->second) app.Key(k);
      }
    }
  }

  void RunBlockCase(const TBlockCase& c) {
    SetBlockMode(c.columns ? TBlockMode::Columns : TBlockMode::Lines);
    TTextView* v = OpenText(c.text);
    Place(v, c.cursor);
    if (c.begin.line > 0) {
      v->BlockBegin = c.begin;
      v->BlockEnd = c.end;
      v->BlockShown = true;
    }
    BlockScript(v, c.script);
    Run();
    EXPECT_EQ(Lines(v), c.expected);
    EXPECT_EQ((TTextPos{v->CurLine, v->CurCol}), c.expectedCursor);
    EXPECT_EQ(v->BlockShown, c.expectedShown);
    if (c.expectedShown) {
      EXPECT_EQ(v->BlockBegin, c.expectedBegin);
      EXPECT_EQ(v->BlockEnd, c.expectedEnd);
    }
    if (!c.message.empty()) {
      EXPECT_NE(screenLog.find(c.message), std::string::npos) << screenLog;
    }
  }
};

class BlockCaseTest : public BlockTest, public ::testing::WithParamInterface<TBlockCase> {};

inline std::string BlockCaseName(const ::testing::TestParamInfo<TBlockCase>& info) {
  return info.param.name;
}

}  // namespace quill::testing

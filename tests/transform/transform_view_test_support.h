#pragma once
// Set-up of the transformation tests in a text window through the event loop: a text, a
// block and a cursor, a script of keys (dialog answers among them), and the text, cursor and
// block afterwards.
#include <map>
#include <string>
#include <vector>

#include "../editor/edit_test_support.h"
#include "common/commands.h"
#include "editor/editor_store_host.h"
#include "editor/text_chars.h"
#include "transform/transform_commands.h"

namespace quill::testing {

struct TViewCase {
  const char* name;
  std::vector<std::string> text;
  bool columns;
  TTextPos begin, end;  // line 0: nothing marked
  TTextPos cursor;
  std::string script;
  std::vector<std::string> expected;
  TTextPos expectedCursor;
  bool expectedShown;
  TTextPos expectedBegin{0, 0}, expectedEnd{0, 0};
  std::string message = {};  // on the screen at some {Msg} of the script
};

inline void PrintTo(const TViewCase& c, std::ostream* os) {
  *os << c.name;
}

class TransformViewTest : public EditTest {
 protected:
  void SetUp() override {
    EditTest::SetUp();
    SetStoreHost(&EditorStoreHost());
    BuildCaseTables(false);
    InstallTransformCommands();
  }

  // Characters are typed; {^KX} and {^QZ} are the prefix keys with a letter; {Enc}, {Dec},
  // {ToAscii}, {ToAnsi} send the view command; {Msg} records the screen; {Tab}, {Enter},
  // {Esc}, {Down}, {Up}, {Space}, {BS}, {AltM} are keys.
  void TransformScript(TTextView* v, const std::string& script) {
    static const std::map<std::string, TKeyCode> kKeys = {
        {"Enter", kbEnter}, {"Esc", kbEsc}, {"Down", kbDown}, {"Up", kbUp},       {"Tab", kbTab},
        {"Space", kbSpace}, {"BS", kbBack}, {"AltM", kbAltM}, {"Right", kbRight}, {"Left", kbLeft},
    };
    static const std::map<std::string, uint16_t> kCommands = {
        {"Enc", cmEncrypt},
        {"Dec", cmDecrypt},
        {"ToAscii", cmAnsiToAscii},
        {"ToAnsi", cmAsciiToAnsi},
    };
    for (size_t i = 0; i < script.size(); ++i) {
      if (script[i] != '{') {
        app.Key(static_cast<TKeyCode>(static_cast<uint8_t>(script[i])));
        continue;
      }
      const size_t end = script.find('}', i);
      const std::string name = script.substr(i + 1, end - i - 1);
      i = end;
      if (name == "Msg") {
        app.Checkpoint([this] {
          for (int y = 0; y < 25; ++y) screenLog += app.Row(y) + "\n";
        });
      } else if (name.size() == 3 && name[0] == '^' && (name[1] == 'K' || name[1] == 'Q')) {
        app.Key(name[1] == 'K' ? kbCtrlK : kbCtrlQ);
        app.Key(static_cast<TKeyCode>(static_cast<uint8_t>(name[2] | 0x20)));
      } else if (auto c = kCommands.find(name); c != kCommands.end()) {
        const uint16_t command = c->second;
        app.Checkpoint([v, command] {
          TEvent e = TEvent::Command(command, nullptr);
          v->HandleEvent(e);
        });
      } else {
        auto it = kKeys.find(name);
        ASSERT_NE(it, kKeys.end()) << name;
        app.Key(it->second);
      }
    }
  }

  TTextView* Prepare(const TViewCase& c, const std::string& fileName = "t.txt") {
    SetBlockMode(c.columns ? TBlockMode::Columns : TBlockMode::Lines);
    EditorState().ColumnBlocks = c.columns;
    TTextView* v = OpenText(c.text, fileName);
    Place(v, c.cursor);
    if (c.begin.line > 0) {
      v->BlockBegin = c.begin;
      v->BlockEnd = c.end;
      v->BlockShown = true;
    }
    return v;
  }

  void RunViewCase(const TViewCase& c) {
    TTextView* v = Prepare(c);
    TransformScript(v, c.script);
    Run();
    EXPECT_EQ(Lines(v), c.expected);
    EXPECT_EQ((TTextPos{v->CurLine, v->CurCol}), c.expectedCursor);
    EXPECT_EQ(v->BlockShown, c.expectedShown);
    if (c.expectedBegin.line > 0) {
      EXPECT_EQ(v->BlockBegin, c.expectedBegin);
      EXPECT_EQ(v->BlockEnd, c.expectedEnd);
    }
    if (!c.message.empty()) {
      EXPECT_NE(screenLog.find(c.message), std::string::npos) << screenLog;
    }
  }
};

class TransformCaseTest : public TransformViewTest,
                          public ::testing::WithParamInterface<TViewCase> {};

inline std::string TransformCaseName(const ::testing::TestParamInfo<TViewCase>& info) {
  return info.param.name;
}

}  // namespace quill::testing

#pragma once
// Shared set-up of the editing-command tests: a text from lines, key scripts written as text
// with {Name} for special keys, and a table form of cases (text, cursor, keys, expected text,
// cursor and block).
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "common/commands.h"
#include "view_test_fixture.h"

namespace quill::testing {

// Options a case changes from the built-in ones.
enum : uint32_t {
  kNoIndent = 1,
  kNoAutoTab = 2,
  kOverwrite = 4,
  kWrap = 8,
  kNoOutdent = 16,
  kColumnBlocks = 32,
  kCursorInText = 64,
};

struct TEditCase {
  const char* name;
  std::vector<std::string> text;
  TTextPos cursor;
  std::string keys;
  std::vector<std::string> expected;
  TTextPos expectedCursor;
  uint32_t flags = 0;
  // A block to mark before the keys and where it must end up (line 0: no block).
  TTextPos blockBegin{0, 0}, blockEnd{0, 0};
  TTextPos expectedBegin{0, 0}, expectedEnd{0, 0};
  // A text the screen must show at some {Msg} of the script.
  std::string message;
};

inline void PrintTo(const TEditCase& c, std::ostream* os) {
  *os << c.name;
}

class EditTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    Options().EndColumn = 20;
  }

  void Apply(uint32_t flags) {
    if (flags & kNoIndent) Options().Editor.AutoIndent = false;
    if (flags & kNoAutoTab) Options().Editor.AutoTabs = false;
    if (flags & kWrap) Options().Editor.WordWrap = true;
    if (flags & kNoOutdent) Options().Editor.AutoOutdent = false;
    if (flags & kColumnBlocks) SetBlockMode(TBlockMode::Columns);
    if (flags & kCursorInText) Options().Editor.CursorInText = true;
    Options().PackWords();
  }

  TTextView* OpenText(const std::vector<std::string>& lines, const std::string& name = "t.txt",
                      TRect bounds = TRect()) {
    std::string bytes;
    for (size_t i = 0; i < lines.size(); ++i)
      bytes += lines[i] + (i + 1 < lines.size() ? "\r\n" : "");
    WriteFile(name, bytes);
    return Open(name, bounds)->View;
  }

  static void Place(TTextView* v, TTextPos at) {
    TPickEntry e;
    e.CurLine = static_cast<uint16_t>(at.line);
    e.CurCol = static_cast<uint16_t>(at.col);
    e.TopLine = 1;
    e.LeftCol = 1;
    v->SetPosition(e);
  }

  static std::vector<std::string> Lines(TTextView* v) {
    std::vector<std::string> out;
    for (int l = 1; l <= v->LineCount(); ++l) out.push_back(v->Line(l));
    return out;
  }

  // Pushes the script: plain characters are typed, {Name} is a special key, {Msg} records the
  // screen, {LD} and {LK} switch line drawing and its kind through the view's commands.
  void Script(TTextView* v, const std::string& keys) {
    static const std::map<std::string, std::vector<TKeyCode>> kKeys = {
        {"Enter", {kbEnter}},
        {"Tab", {kbTab}},
        {"BS", {kbBack}},
        {"Del", {kbDel}},
        {"^T", {kbCtrlT}},
        {"^U", {kbCtrlU}},
        {"^Y", {kbCtrlY}},
        {"^N", {kbCtrlN}},
        {"^QY", {kbCtrlQ, 'Y'}},
        {"^QL", {kbCtrlQ, 'l'}},
        {"AltBS", {kbAltBack}},
        {"Left", {kbLeft}},
        {"Right", {kbRight}},
        {"Up", {kbUp}},
        {"Down", {kbDown}},
        {"Home", {kbHome}},
        {"End", {kbEnd}},
        {"^Q<", {kbCtrlQ, '<'}},
        {"^Q^\\", {kbCtrlQ, kbCtrlBackslash}},
        {"^M", {kbCtrlM}},
        {"^QM", {kbCtrlQ, 'M'}},
        {"^QN", {kbCtrlQ, 'n'}},
        {"^QI", {kbCtrlQ, 'I'}},
        {"^KN", {kbCtrlK, 'N'}},
        {"^P", {kbCtrlP}},
        {"^A", {kbCtrlA}},
        {"Esc", {kbEsc}},
        {"Ins", {kbIns}},
        {"Space", {kbSpace}},
        {"^Enter", {kbCtrlEnter}},
        {"^OW", {kbCtrlO, 'W'}},
        {"^OS", {kbCtrlO, 'S'}},
        {"^OI", {kbCtrlO, 'I'}},
    };
    for (size_t i = 0; i < keys.size(); ++i) {
      if (keys[i] != '{') {
        app.Key(static_cast<TKeyCode>(static_cast<uint8_t>(keys[i])));
        continue;
      }
      const size_t end = keys.find('}', i);
      const std::string name = keys.substr(i + 1, end - i - 1);
      i = end;
      if (name == "Msg") {
        app.Checkpoint([this] {
          for (int y = 0; y < 25; ++y) screenLog += app.Row(y) + "\n";
        });
      } else if (name == "LD") {
        app.Checkpoint([v] { v->RunCommand(cmLineDrawing); });
      } else if (name == "LK") {
        app.Checkpoint([v] { v->RunCommand(cmLineDrawKind); });
      } else {
        auto it = kKeys.find(name);
        ASSERT_NE(it, kKeys.end()) << name;
        for (TKeyCode k : it->second) app.Key(k);
      }
    }
  }

  // Runs one table case in a window over the desktop.
  void RunCase(const TEditCase& c) {
    Apply(c.flags);
    TTextView* v = OpenText(c.text);
    if (c.flags & kOverwrite) EditorState().InsertMode = false;
    Place(v, c.cursor);
    if (c.blockBegin.line > 0) {
      v->BlockBegin = c.blockBegin;
      v->BlockEnd = c.blockEnd;
      v->BlockShown = true;
    }
    Script(v, c.keys);
    Run();
    EXPECT_EQ(Lines(v), c.expected);
    EXPECT_EQ(v->CurLine, c.expectedCursor.line);
    EXPECT_EQ(v->CurCol, c.expectedCursor.col);
    if (c.expectedBegin.line > 0) {
      EXPECT_EQ(v->BlockBegin, c.expectedBegin);
      EXPECT_EQ(v->BlockEnd, c.expectedEnd);
    }
    if (!c.message.empty()) {
      EXPECT_NE(screenLog.find(c.message), std::string::npos) << screenLog;
    }
  }

  std::string screenLog;
};

class EditCaseTest : public EditTest, public ::testing::WithParamInterface<TEditCase> {};

inline std::string CaseName(const ::testing::TestParamInfo<TEditCase>& info) {
  return info.param.name;
}

}  // namespace quill::testing

#pragma once
// A scripted host for the macro engine and a one-line editor that receives the events, so
// that recording and playing can be tested as a user would do it: keys in, text out.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/commands.h"
#include "common/help_contexts.h"
#include "common/key_name.h"
#include "macros/macro_engine.h"
#include "textui/event.h"
#include "textui/msg_box.h"

namespace quill::testing {

class TScriptHost : public TMacroHost {
 public:
  TMacroEngine* engine = nullptr;
  // The platform: input typed by the user, events put back.
  std::deque<TEvent> input;
  std::deque<TEvent> putBack;
  // Answers of the key queries and message boxes, in order (Esc / cmOK when none is left).
  std::deque<TQueriedKey> keys;
  std::deque<uint16_t> answers;
  std::deque<TRepeatData> repeats;  // what the user leaves in "Makro wiederholen" (OK)
  // What the user saw.
  std::vector<std::string> prompts, boxes, status;
  std::vector<uint16_t> contexts, helps;
  std::vector<TRepeatData> repeatsShown;
  uint16_t context = 0;
  std::string trace;
  int polls = 0, waitKeys = 0, outOfMemory = 0, menuChanges = 0, ended = 0;
  std::function<void(int poll)> onPoll;
  // Program state.
  TModalKind modal = TModalKind::Application;
  bool prefix = false, breakHit = false, breakPrompt = true;
  std::string fileName = "QUILL.MAC";
  bool saveOnExit = false;
  std::optional<std::string> chosenFile;
  std::vector<std::string> chosenFiles;

  bool EventPending() override { return !putBack.empty(); }
  void ReadEvent(TEvent& e) override {
    e = TEvent{};
    if (!putBack.empty()) {
      e = putBack.front();
      putBack.pop_front();
    } else if (!input.empty()) {
      e = input.front();
      input.pop_front();
    }
  }
  void PutBack(const TEvent& e) override { putBack.push_back(e); }
  void WaitEvent(TEvent& e) override {
    ReadEvent(e);
    if (e.what == evNothing) e = TEvent::Key(kbEsc);
  }
  void NextEvent(TEvent& e) override { engine->GetEvent(e); }
  void WaitForKey() override {
    ++waitKeys;
    TEvent e;
    while (!breakHit && !input.empty()) {
      ReadEvent(e);
      if (e.what == evKeyDown) break;
    }
  }
  void RunIdle() override {}
  void PollInput() override {
    ++polls;
    if (onPoll) onPoll(polls);
  }
  TModalKind Modal() override { return modal; }
  bool PrefixPending() override { return prefix; }
  void CommandSetChanged() override {}
  bool BreakHit() override { return breakHit; }
  void ClearBreak() override { breakHit = false; }
  void SetBreakPrompt(bool on) override { breakPrompt = on; }
  TQueriedKey QueryKey(std::string_view prompt, bool keepCase) override {
    prompts.emplace_back(prompt);
    EXPECT_FALSE(engine->MacroHookOn) << "the query's key must not reach the recorder";
    if (keys.empty()) return {kbEsc, 0};
    TQueriedKey k = keys.front();
    keys.pop_front();
    if (!keepCase) k.code = MacroKeyUpper(k.code);
    return k;
  }
  uint16_t Message(std::string_view text, uint16_t) override {
    boxes.emplace_back(text);
    if (answers.empty()) return cmOK;
    uint16_t a = answers.front();
    answers.pop_front();
    return a;
  }
  void StatusMessage(std::string_view text) override { status.emplace_back(text); }
  void SetStatusContext(uint16_t c) override {
    context = c;
    contexts.push_back(c);
  }
  void SetTraceText(std::string_view text) override { trace = text; }
  void OutOfMemory() override { ++outOfMemory; }
  uint16_t RepeatDialog(TRepeatData& data) override {
    repeatsShown.push_back(data);
    if (repeats.empty()) return cmCancel;
    data = repeats.front();
    repeats.pop_front();
    return cmOK;
  }
  void Help(uint16_t command) override {
    helps.push_back(command);
    EXPECT_TRUE(engine->MacroPaused) << "the run is held while help is shown";
  }
  uint16_t ExecDialog(TDialog*) override { return cmCancel; }
  bool InputEnded() override { return input.empty() && putBack.empty(); }
  std::string MacroFileName() override { return fileName; }
  void MacroFileChosen(const std::string& name) override {
    fileName = name;
    saveOnExit = true;
  }
  void ClearMacroFileName() override { fileName.clear(); }
  bool SaveMacrosOnExit() override { return saveOnExit; }
  std::optional<std::string> ChooseMacroFile(bool, const std::string& initial) override {
    chosenFiles.push_back(initial);
    return chosenFile;
  }
  void MacroMenuChanged() override { ++menuChanges; }
  void MacroEnded() override { ++ended; }
  void HoldWindowUpdates(bool hold) override { held = hold; }
  bool held = false;
};

// One line of text with a cursor, the Ctrl-K commands of the macro language and marker 1,
// and a key ('%') that opens a dialog, which Esc closes.
struct TMiniEditor {
  std::string text;
  int col = 1;
  int shiftedMoves = 0;  // cursor moves made with Shift held (block marking)
  bool markerSet = false;
  int markerCol = 0;
  std::string fileName = "a.txt", markerFile = "a.txt";
  std::vector<TKeyCode> dialogKeys;  // keys that reached the open dialog
  std::vector<TEvent> others;        // events the editor has no use for

  void Handle(TEvent& e, TMacroEngine& engine, TScriptHost& host) {
    if (e.what == evNothing) return;
    if (e.what != evKeyDown) {
      others.push_back(e);
      return;
    }
    const TKeyCode k = e.keyDown.keyCode;
    const uint8_t ch = CharCode(k);
    if (host.modal == TModalKind::Dialog) {
      if (k == kbEsc)
        host.modal = TModalKind::Application;
      else
        dialogKeys.push_back(k);
      return;
    }
    if (host.prefix) {
      host.prefix = false;
      uint8_t c = ch >= 1 && ch <= 26 ? static_cast<uint8_t>('@' + ch) : ch;
      if (c >= 'a' && c <= 'z') c = static_cast<uint8_t>(c - 32);
      const TJumpContext ctx{fileName, 1, col, markerSet, markerFile, 1, markerCol};
      switch (c) {
        case 'Q': engine.MacroJump(cmMacroJump, ctx); break;
        case 'M': engine.MacroJump(cmMacroJumpLine, ctx); break;
        case 'J': engine.MacroJump(cmMacroJumpColumn, ctx); break;
        case 'D': engine.WaitForKey(); break;
        case '1':
          markerSet = true;
          markerCol = col;
          markerFile = fileName;
          break;
        default: break;
      }
      return;
    }
    if (k == kbCtrlK) {
      host.prefix = true;
      return;
    }
    if (k == kbLeft || k == kbRight) {
      if (e.keyDown.controlKeyState & kbShift) ++shiftedMoves;
      col = std::max(1, col + (k == kbLeft ? -1 : 1));
      return;
    }
    if (k == kbHome) {
      col = 1;
      return;
    }
    if (ch == '%') {
      host.modal = TModalKind::Dialog;
      return;
    }
    if (ch >= 0x20 && ScanCode(k) != 0) {
      if (static_cast<size_t>(col - 1) > text.size())
        text.resize(static_cast<size_t>(col - 1), ' ');
      text.insert(static_cast<size_t>(col - 1), 1, static_cast<char>(ch));
      ++col;
      return;
    }
    others.push_back(e);
  }
};

inline TEvent Key(TKeyCode k, uint16_t shift = 0) {
  return TEvent::Key(k, shift);
}
inline TEvent Command(uint16_t c) {
  return TEvent::Command(c);
}
// A key of a printable character (US scan codes are not needed by the engine).
inline TKeyCode Char(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<TKeyCode>(0x1E00 | static_cast<uint8_t>(c));
  if (c >= 'A' && c <= 'Z') return static_cast<TKeyCode>(0x1E00 | static_cast<uint8_t>(c));
  return static_cast<TKeyCode>(0x0200 | static_cast<uint8_t>(c));
}

class MacroEngineTest : public ::testing::Test {
 protected:
  MacroEngineTest() { host.engine = &engine; }

  void Type(std::initializer_list<TEvent> events) {
    for (const TEvent& e : events) host.input.push_back(e);
  }
  void TypeText(const std::string& s) {
    for (char c : s) host.input.push_back(Key(Char(c)));
  }
  // Runs the event loop until the input is used up and the player has stopped feeding.
  void Run(int limit = 200000) {
    int idle = 0;
    for (int i = 0; i < limit; ++i) {
      const bool hadInput = !host.input.empty() || !host.putBack.empty();
      TEvent e;
      engine.GetEvent(e);
      const bool nothing = e.what == evNothing && !hadInput;
      editor.Handle(e, engine, host);
      idle = nothing ? idle + 1 : 0;
      if (host.input.empty() && host.putBack.empty() && idle >= 3) return;
    }
    ADD_FAILURE() << "the event loop did not end";
  }
  // Records a macro on first (and second), answering "auch in Dialogfenstern?" with inDialogs.
  void Record(TKeyCode first, TKeyCode second, bool inDialogs, const std::string& typed) {
    host.keys.push_back({first, 0});
    host.keys.push_back({second ? second : kbEnter, 0});
    host.answers.push_back(inDialogs ? cmYes : cmNo);
    Type({Key(kbF4)});
    TypeText(typed);
    Type({Key(kbCtrlF4)});
    Run();
  }
  // A macro made directly from its steps.
  TMacro* Make(TKeyCode first, std::vector<TEvent> steps, bool inDialogs = false) {
    auto m = TMacro::Create(first, 0);
    for (const TEvent& e : steps)
      m->AppendStep({e.keyDown.keyCode, static_cast<uint8_t>(e.keyDown.controlKeyState)});
    m->InDialogs = inDialogs;
    TMacro* raw = m.get();
    EXPECT_GE(engine.List().InsertMacro(std::move(m)), 0);
    return raw;
  }
  static std::vector<TEvent> Keys(const std::string& s) {
    std::vector<TEvent> v;
    for (char c : s) v.push_back(Key(Char(c)));
    return v;
  }
  bool Saw(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
  }

  TScriptHost host;
  TMacroEngine engine{host};
  TMiniEditor editor;
};

}  // namespace quill::testing

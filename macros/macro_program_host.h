#pragma once
// The macro machine's host in the running program: the application's event source, its
// modal views, the status line, the program's message box and the macro dialogs, and the
// macro file as the program's configuration files keep it.
#include <functional>

#include "macros/macro_host.h"

namespace quill {

class TMacroEngine;

class TMacroProgramHost : public TMacroHost {
 public:
  void SetEngine(TMacroEngine* engine) { engine_ = engine; }
  // Tests of the whole program: called on every poll of the player (to press Ctrl-Break
  // after some steps; a scripted display is not read while the player feeds).
  std::function<void()> onPoll;

  bool EventPending() override;
  void ReadEvent(TEvent& event) override;
  void PutBack(const TEvent& event) override;
  void WaitEvent(TEvent& event) override;
  void NextEvent(TEvent& event) override;
  void WaitForKey() override;
  void RunIdle() override;
  void PollInput() override;
  TModalKind Modal() override;
  bool PrefixPending() override;
  void CommandSetChanged() override;
  bool BreakHit() override;
  void ClearBreak() override;
  void SetBreakPrompt(bool on) override;
  bool BreakPromptOn() const { return breakPrompt_; }
  TQueriedKey QueryKey(std::string_view prompt, bool keepCase) override;
  uint16_t Message(std::string_view text, uint16_t flags) override;
  void StatusMessage(std::string_view text) override;
  void SetStatusContext(uint16_t context) override;
  void SetTraceText(std::string_view text) override;
  void OutOfMemory() override;
  uint16_t RepeatDialog(TRepeatData& data) override;
  void Help(uint16_t command) override;
  uint16_t ExecDialog(TDialog* dialog) override;
  bool InputEnded() override;
  std::string MacroFileName() override;
  void MacroFileChosen(const std::string& name) override;
  void ClearMacroFileName() override;
  bool SaveMacrosOnExit() override;
  std::optional<std::string> ChooseMacroFile(bool save, const std::string& initial) override;
  void MacroMenuChanged() override;
  void MacroEnded() override;
  void HoldWindowUpdates(bool hold) override;

 private:
  // Reads the next event with the macro machine out of the way (not recorded, not played).
  void ReadUnhooked(TEvent& event);

  TMacroEngine* engine_ = nullptr;
  bool breakPrompt_ = true;
  uint64_t lastFlushMs_ = 0;
};

}  // namespace quill

#pragma once
// TMacroEngine is the keyboard-macro machinery of the program: the one macro list, the
// recorder that appends the key events the program receives, and the player that feeds
// recorded ones back, once, repeatedly or step by step, with the small jump language. It
// sits in the program's event source: the program calls GetEvent for every event and routes
// the macro commands to it. Everything outside (events, dialogs, status line) goes through
// TMacroHost, so the machine can be driven by a script in tests.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "macros/macro_host.h"
#include "macros/macro_list.h"

namespace quill {

struct TEvent;
struct TMacroListEntry;

inline constexpr uint16_t mfUpdateWindows = 0x0001;
inline constexpr int kMaxRepeatCount = 9999;
// Only the macros at these indexes get a menu entry (commands 1700..1749).
inline constexpr int kMacroMenuEntries = 50;

// The player state, named as the rest of the program knows it.
struct TMacroState {
  bool MacroRecording = false;
  bool MacroPlaying = false;
  bool MacroHookOn = true;  // off around the macro system's own modal dialogs
  bool MacroSingleStep = false;
  bool MacroPaused = false;
  bool MacroStepWanted = false;
  bool MacroInTraceCommand = false;
  bool MacroAwaitingParameter = false;
  int StepPointer = 0;  // the next step to play; while tracing, the step shown
  int RepeatsLeft = 1;  // runs still to do, the current one included
  uint8_t PlaybackShift = 0;
  bool PlaybackShiftValid = false;
  uint16_t MacroFlags = mfUpdateWindows;
};

// One entry of the macro menu (macros with a description, indexes 0..49).
struct TMacroMenuItem {
  int index = 0;
  std::string text;     // the description
  std::string keyText;  // the two key names, trimmed, joined by a blank
};

// The two key names of a macro as menus and messages show them: trailing blanks and zero
// characters removed, joined by one blank ("Alt-M", "Ctrl-K X").
std::string MacroKeyText(TKeyCode first, TKeyCode second);

class TMacroEngine : public TMacroState {
 public:
  explicit TMacroEngine(TMacroHost& host);
  ~TMacroEngine();
  TMacroEngine(const TMacroEngine&) = delete;
  TMacroEngine& operator=(const TMacroEngine&) = delete;

  TMacroList& List() { return *list_; }
  TMacroHost& Host() { return host_; }
  // Replaces the list as a whole; a recording or run ends first, the start-up macro is none.
  void ReplaceList(std::unique_ptr<TMacroList> list);
  // Frees the macro at index (the start-up macro and the current macro follow).
  void FreeMacro(int index);

  // The start-up macro is kept by identity, so it stays the same macro when others are
  // added or removed; its index is what the file stores (-1: none).
  int StartupMacro();
  void SetStartupMacro(int index);

  // The event source: every event of the program passes through here (macro_event_source.cc).
  // GetEvent is Source (before the platform's event is read: true when the player fed a
  // step into event), the platform's event otherwise, then Filter (every event after that).
  void GetEvent(TEvent& event);
  bool Source(TEvent& event);
  void Filter(TEvent& event);

  // Recording (macro_recording.cc).
  void StartRecording();
  void StopRecording();
  // Playing (macro_running.cc). StartRun arms the player for the macro at index.
  void StartRun(int index, int repeats);
  void RepeatMacro();                               // cmRepeatMacro
  void RunMenuMacro(std::string_view description);  // cmMacroRun + k
  void RunStartupMacro();                           // once after start-up
  void StopPlayer();                                // Ctrl-F12
  void ToggleStepMode();                            // cmMacroStepMode
  // A tracing command (216..220) that came as a command rather than through the event source.
  void TraceCommand(uint16_t command);
  std::vector<TMacroMenuItem> MenuItems();
  // The macro being recorded or played (nullptr when none).
  TMacro* Current() const { return current_; }
  int CurrentIndex();
  // The count the dialog "Makro wiederholen" proposes: the one entered last.
  int LastRepeatCount() const { return lastRepeatCount_; }

  // The macro language (macro_language.cc), run by the text view.
  void MacroJump(uint16_t command, const TJumpContext& context);
  void WaitForKey();  // cmMacroWaitKey

  // The macro list dialog (macro_list_apply.cc): runs "Makroliste" and applies its result.
  void EditMacroList();
  // Takes the working list of the dialog over: macros without an entry are freed, the others
  // get the entry's keys, flag and description; startupOriginal is the original index of
  // the start-up macro (-1: none).
  void ApplyListEntries(const std::vector<TMacroListEntry>& entries, int startupOriginal);

  // The macro file (macro_file_commands.cc).
  void ReadMacrosAtStart(const std::string& fileName);
  void SaveMacrosAs();  // cmSaveMacrosAs
  void LoadMacros();    // cmLoadMacros
  // At the end and before a child program: writes the macro file when that is wanted.
  void WriteMacrosWhenWanted();
  // Writes the file with the hint "Speichere Makro-Datei..."; the error box on failure.
  bool WriteMacros(const std::string& fileName);

  // The status context that fits the state (700 recording, 701 playing, 702/703 tracing).
  uint16_t RunContext() const;

  // Shows a message box of the macro system with the event source unhooked.
  uint16_t OwnMessage(std::string_view text, uint16_t flags);
  TQueriedKey OwnQuery(std::string_view prompt, bool keepCase);
  uint16_t OwnDialog(TDialog* dialog);

 private:
  // macro_event_source.cc
  bool ModalAllowed(const TMacro* m);
  bool FeedStep(TEvent& event);
  void AppendStep(const TEvent& event);
  bool CallMacro(TEvent& event);
  bool HandleControlEvent(TEvent& event);
  // macro_recording.cc
  void EndRecording(const char* message);
  // macro_running.cc
  void EndOrRepeat();
  void EndRun(bool broken);
  void DisableMacroCommands();
  // macro_trace.cc
  void ShowStep();
  void HandleTraceEvent(TEvent& event);
  void TraceInsert();
  void TraceDelete();
  void TraceHelp(uint16_t command);
  void EnableTraceCommands(bool enable);
  // macro_language.cc: one parameter key, or 0 for Esc (or a run that ended meanwhile).
  uint8_t ReadParameter(uint16_t hint, std::string_view accepted);

  TMacroHost& host_;
  std::unique_ptr<TMacroList> list_;
  TMacro* current_ = nullptr;
  TMacro* startup_ = nullptr;
  bool jumpedBeyond_ = false;  // a jump went past the last step: the run ends
  // What Source found for the event that Filter sees next.
  bool hooked_ = false, fed_ = false, pending_ = false;
  int lastRepeatCount_ = 1;
  std::string traceShown_;  // what the step display shows now
};

}  // namespace quill

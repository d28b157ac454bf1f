#pragma once
// What the macro recorder and player need from the program around them: the platform's
// events, the modal view, the status line, message boxes and the few dialogs they run. The
// program implements it over its application object; tests implement it over a script.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/key_codes.h"

namespace quill {

class TDialog;
struct TEvent;

// What kind of view runs modally; macros feed and record only in the first two, and in
// dialogs when they are allowed there.
enum class TModalKind { Application, Menu, Dialog, Other };

// A key answered in the key query, with the shift state it was pressed with.
struct TQueriedKey {
  TKeyCode code = kbEsc;
  uint8_t shift = 0;
};

// The data of the dialog "Makro wiederholen".
struct TRepeatData {
  std::string count;  // at most 4 characters
  uint16_t flags = 0;
};

class TMacroHost {
 public:
  virtual ~TMacroHost() = default;

  // Events. ReadEvent takes the next event from the platform (queued, then input; it may
  // return evNothing when nothing came); EventPending tells whether an event was put back.
  virtual bool EventPending() = 0;
  virtual void ReadEvent(TEvent& event) = 0;
  virtual void PutBack(const TEvent& event) = 0;
  // Waits until the platform delivers an event (a scripted display whose input has ended
  // delivers Esc).
  virtual void WaitEvent(TEvent& event) = 0;
  // The whole event source of the program (recorder and player included), for commands that
  // read their parameters as keys.
  virtual void NextEvent(TEvent& event) = 0;
  // Waits for a key from the keyboard itself, never from the player; returns when one came
  // (it is dropped) or Ctrl-Break was pressed.
  virtual void WaitForKey() = 0;
  // One idle pass of the application (command enabling, status line, menu texts).
  virtual void RunIdle() = 0;
  // Looks at waiting input without taking it, so that a Ctrl-Break is noticed while the
  // player feeds steps; the screen may be brought up to date here.
  virtual void PollInput() = 0;
  virtual TModalKind Modal() = 0;
  // A two-key editor command (Ctrl-K, Ctrl-Q, ...) is half typed.
  virtual bool PrefixPending() = 0;
  // The command set changed: broadcast it.
  virtual void CommandSetChanged() = 0;

  // Ctrl-Break: the flag the interrupt sets, and the program's own prompt, which is off
  // while a macro runs so that Ctrl-Break only sets the flag.
  virtual bool BreakHit() = 0;
  virtual void ClearBreak() = 0;
  virtual void SetBreakPrompt(bool on) = 0;

  // The key-query dialog "Tastenabfrage" (the event source is unhooked around it).
  virtual TQueriedKey QueryKey(std::string_view prompt, bool keepCase) = 0;
  // A message box with this text shown as it is; the result is the button's command.
  virtual uint16_t Message(std::string_view text, uint16_t flags) = 0;
  // A message on the status line (the program's temporary status message).
  virtual void StatusMessage(std::string_view text) = 0;
  // The status-line context override (0: none) and the text of the tracing context 703.
  virtual void SetStatusContext(uint16_t context) = 0;
  virtual void SetTraceText(std::string_view text) = 0;
  virtual void OutOfMemory() = 0;
  // The dialog "Makro wiederholen"; the result is the command that ended it.
  virtual uint16_t RepeatDialog(TRepeatData& data) = 0;
  // Help for command (cmHelp, the previous topic, the index) while a traced run is held.
  virtual void Help(uint16_t command) = 0;

  // Runs one of the macro system's own dialogs modally (the caller keeps and destroys it);
  // the result is the command that ended it.
  virtual uint16_t ExecDialog(TDialog* dialog) = 0;
  // True when a scripted display's input has run out (loops that wait for keys end).
  virtual bool InputEnded() = 0;

  // The macro file: its name, the name chosen by the user (it becomes the macro file name and
  // is written back at the end from then on), a name that turned out unreadable, whether it
  // is to be written at the end, and the file dialog (nullopt when cancelled).
  virtual std::string MacroFileName() = 0;
  virtual void MacroFileChosen(const std::string& name) = 0;
  virtual void ClearMacroFileName() = 0;
  virtual bool SaveMacrosOnExit() = 0;
  virtual std::optional<std::string> ChooseMacroFile(bool save, const std::string& initial) = 0;

  // Notifications: the macro menu must be rebuilt; a run ended (text views redraw).
  virtual void MacroMenuChanged() = 0;
  virtual void MacroEnded() = 0;
  // While a run goes on with "Fenster aktualisieren" off, text views do not redraw.
  virtual void HoldWindowUpdates(bool hold) = 0;
};

// What the conditional jumps compare: the active text and text marker 1.
struct TJumpContext {
  std::string fileName;  // of the active text
  int line = 1, column = 1;
  bool markerSet = false;
  std::string markerFile;
  int markerLine = 0, markerColumn = 0;
};

}  // namespace quill

#pragma once
// The program events: what happens in the program that subsystems subscribe to, instead of the
// program naming the subsystems. Each event is a list of subscribers in the order they came;
// the payloads are typed.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/pick_entry.h"
#include "common/system_figures.h"

namespace quill {

class TTextStore;
class TWindow;
struct TEvent;

// A list of subscribers to one event. Subscribe answers an id for Unsubscribe.
template <typename... Args>
class TSignal {
 public:
  using TFunction = std::function<void(Args...)>;
  int Subscribe(TFunction f) {
    subscribers_.emplace_back(++lastId_, std::move(f));
    return lastId_;
  }
  void Unsubscribe(int id) {
    std::erase_if(subscribers_, [id](const auto& s) { return s.first == id; });
  }
  void Emit(Args... args) const {
    // A copy: a subscriber may subscribe or unsubscribe while the event runs.
    const auto subscribers = subscribers_;
    for (const auto& s : subscribers) s.second(args...);
  }
  bool Empty() const { return subscribers_.empty(); }

 private:
  std::vector<std::pair<int, TFunction>> subscribers_;
  int lastId_ = 0;
};

// A question every subscriber must answer yes to (false from one ends the asking).
template <typename... Args>
class TVeto {
 public:
  using TFunction = std::function<bool(Args...)>;
  int Subscribe(TFunction f) {
    subscribers_.emplace_back(++lastId_, std::move(f));
    return lastId_;
  }
  void Unsubscribe(int id) {
    std::erase_if(subscribers_, [id](const auto& s) { return s.first == id; });
  }
  bool Ask(Args... args) const {
    const auto subscribers = subscribers_;
    for (const auto& s : subscribers)
      if (!s.second(args...)) return false;
    return true;
  }

 private:
  std::vector<std::pair<int, TFunction>> subscribers_;
  int lastId_ = 0;
};

// A changed text: line 0-based, column 1-based, the deltas as the store operation defines them.
struct TTextChange {
  TTextStore* store = nullptr;
  int line = 0;
  int column = 1;
  int lineDelta = 0;
  int columnDelta = 0;
};

// A text window that closes: its file and the position the user was at.
struct TWindowClosing {
  TWindow* window = nullptr;
  TPickEntry position;  // FileName: the full name; empty for an untitled text
  bool modified = false;
};

// Where a task runs within the idle pass: tasks that are due in the same pass run in this
// order (then by their due times). The program's own steps (command enabling, autosave, the
// menu texts of modes) come before all of them, the status line after.
enum class TIdleStep : uint8_t {
  Print = 5,       // one line of the print queue
  SecondTick = 6,  // cmSecondTick to the time views
  Alarm = 7,       // the alarm check of the clock
  Ringing = 8,     // the alarm sounding while its question is open
  Macros = 9,      // the status of a macro recording
  Sound = 11,      // releasing a played sound
  Other = 12,
};

// A task the idle pass runs when its time has come. run gets the tick count and answers the
// tick it wants to run again at, or nullopt when it is done (it is removed then). Due times are
// tick counts that start again at 0 at midnight (TicksAfter); the event loop sleeps until the
// earliest one, so a task that has nothing to do must not ask to run at once again.
struct TIdleTask {
  std::string name;
  uint32_t due = 0;
  std::function<std::optional<uint32_t>(uint32_t now)> run;
  TIdleStep step = TIdleStep::Other;
  // While this answers true the task has nothing to do until an event changes that (no print
  // job): it neither runs nor ends the wait, and it is due at once when it wakes up.
  std::function<bool()> asleep;
  // False: the task runs at the passes that come anyway (after events) but never ends the
  // wait for itself (work that only follows what the events did).
  bool wakes = true;
};

// Where a writer runs at the end: options, desktop, macros, fonts, then the others.
enum class TShutdownStep : uint8_t { Options = 1, Desktop = 2, Macros = 3, Fonts = 4, Other = 5 };

// A file the program writes back at the end (and, when beforeRuns, before a child program
// runs) when its write-back flag says so: the options, the desktop, the macros, the fonts.
struct TShutdownWriter {
  std::string name;
  std::function<bool()> wanted;  // the write-back flag (an environment option)
  std::function<void()> write;   // reports its own errors through the message box
  bool beforeRuns = false;
  TShutdownStep step = TShutdownStep::Other;
};

// Which settings the options dialogs or an options file changed.
enum class TOptionsChange {
  Printer,   // the printer settings (the print channel reopens)
  Programs,  // the child programs (their menu texts follow)
};

class TProgramEvents {
 public:
  // Settings changed (after they are in Options()).
  TSignal<TOptionsChange> optionsChanged;
  // A line store changed (after the change; the views adjust to it through the desktop
  // broadcast the same host sends).
  TSignal<const TTextChange&> textChanged;
  // A file was opened in a text window (name as the user gave it).
  TSignal<const std::string&> fileOpened;
  // A text window is closing (still on the desktop).
  TSignal<const TWindowClosing&> windowClosing;
  // The desktop was cleared ("Desktop neu initialisieren").
  TSignal<> desktopCleared;
  // Once per clock tick (1/18.2 s) that passes while the program is idle; the tick count.
  TSignal<uint32_t> tick;
  // Before a child program runs; false from a subscriber stops the run (the subscriber said
  // why).
  TVeto<> beforeChildRun;
  // May the program end? False from a subscriber (who asked the user) keeps it running.
  TVeto<> exitQuery;
  // The figures of the box "System-Information" that subsystems keep.
  TSignal<TSystemFigures&> systemFigures;
  // Start-up has looked for a configuration file (kind as TConfigFile, 0..3; the name found,
  // "" when there is none): the subsystem that owns the file reads it now.
  TSignal<int, const std::string&> configFileFound;
  // Start-up is complete and the event loop is about to run (the start-up macro starts).
  TSignal<> startupDone;
  // Ctrl-Break: may the program show its prompt? A subscriber that takes the Ctrl-Break
  // itself answers false (a playing macro, which only notes it).
  TVeto<> breakPrompt;

  // Events as TEditorApp::GetEvent gets them. A source is asked before the program reads its
  // input: true when it put an event in (a macro player). A filter sees every event after
  // that (key events translated), and may change or clear it (a macro recorder, the player's
  // stop key).
  int AddEventSource(std::function<bool(TEvent&)> source);
  int AddEventFilter(std::function<void(TEvent&)> filter);
  void RemoveEventSource(int id);
  void RemoveEventFilter(int id);
  bool FromSources(TEvent& event) const;
  // While held (nested holds add up), no source puts an event in: the user answers a prompt
  // even while a macro plays ("$MACROPROMPT" of the child programs).
  void HoldEventSources(bool hold) { sourcesHeld_ += hold ? 1 : -1; }
  bool EventSourcesHeld() const { return sourcesHeld_ > 0; }
  void Filter(TEvent& event) const;

  // Idle tasks; Add answers an id for RemoveIdleTask. A task counts its time from the tick at
  // which it was added or last ran, so a due time past midnight is reached after the count
  // started again at 0, and intervals that run across midnight do not stall.
  int AddIdleTask(TIdleTask task);
  void RemoveIdleTask(int id);
  // A new due time for a task (counted from now).
  void RescheduleIdleTask(int id, uint32_t due);
  bool HasIdleTask(int id) const;
  // Runs every task whose time has come, by their steps, then their due times. A task that is
  // running (it shows a message box whose event loop runs the idle pass) is not run again.
  void RunIdleTasks(uint32_t now);
  // The ticks until the earliest task is due (0: one is due now), or nullopt when there is
  // none (the event loop then waits for input only).
  std::optional<uint32_t> TicksUntilNextIdleTask(uint32_t now) const;
  // The earliest time a task is due, or nullopt when there is none.
  std::optional<uint32_t> NextIdleDue() const;

  // Stream types: registrars run in the order they came before the program reads a stream
  // (each registrar must be idempotent).
  void AddStreamTypes(std::function<void()> registrar);
  void RegisterStreamTypes() const;

  void AddShutdownWriter(TShutdownWriter writer);
  // Runs the writers whose flag is set, by their steps; with beforeRun only those that write
  // before runs.
  void RunShutdownWriters(bool beforeRun) const;
  const std::vector<TShutdownWriter>& ShutdownWriters() const { return writers_; }

 private:
  std::vector<std::pair<int, std::function<bool(TEvent&)>>> sources_;
  std::vector<std::pair<int, std::function<void(TEvent&)>>> filters_;
  struct TScheduled {
    int id = 0;
    TIdleTask task;
    uint32_t since = 0;  // the tick the due time is counted from
    bool running = false;
  };
  std::vector<TScheduled> idleTasks_;
  std::vector<std::function<void()>> streamTypes_;
  std::vector<TShutdownWriter> writers_;
  int lastId_ = 0;
  int sourcesHeld_ = 0;
};

// The events of the context in force.
TProgramEvents& Events();

}  // namespace quill

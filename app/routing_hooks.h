#pragma once
// What the application's routing and command enabling need from subsystems that plug in
// later (printing, child programs, message evaluation, macros, pick list, accessories). Each
// subsystem fills its members at start; an empty member means "not there": no print job, no
// error list, no macros, an empty pick list. Command handlers registered here receive the
// commands the application routes to their subsystem; a command without a handler does
// nothing.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/pick_entry.h"
#include "textui/commands.h"

namespace quill {

class TView;
class TWindow;
struct TEvent;

struct TMacroMenuEntry {
  int index = 0;            // position in the macro list (command 1700 + index)
  std::string description;  // empty: no menu entry
  std::string keyText;      // the names of its two keys, joined by a blank
};

struct TRoutingHooks {
  // Printing.
  std::function<bool()> printJobExists;
  std::function<bool()> printingPaused;
  // Message evaluation: the current error index (-1 when not set) and the number of errors.
  std::function<int()> currentError;
  std::function<int()> errorCount;
  // Child programs 1..3: set up and their file exists.
  std::function<bool(int)> programReady;
  // A program-output window; whether it has a marked block.
  std::function<bool(const TView*)> isProgramOutputWindow;
  std::function<bool(const TView*)> outputHasBlock;
  // Result windows of find-in-all-files and message evaluation answer cmTileBottomQuery.
  // Macros.
  std::function<bool()> macroRecording;
  std::function<bool()> macroPlaying;
  std::function<int()> macroCount;
  std::function<std::vector<TMacroMenuEntry>()> macroEntries;
  std::function<void(const std::string& description)> playMacro;
  std::function<void()> stopMacroPlayer;  // Ctrl-F12
  std::function<bool()> macroStepMode;
  // Pick list: the file names front to back; removing every record with a name; clearing;
  // the record of entry i (name and stored position).
  std::function<std::vector<std::string>()> pickNames;
  std::function<void(const std::string& name)> pickRemove;
  std::function<void()> pickClear;
  std::function<bool(int i, TPickEntry& entry)> pickRecord;
  // MAP lookup.
  std::function<bool()> mapFileSet;
  // Accessory windows by their finding broadcast (7907, 1421, 1431): the factory.
  std::map<TCommand, std::function<TWindow*()>> accessoryFactories;
  // Commands of other subsystems (printing, child programs, macros, fonts, lists, ...).
  std::map<TCommand, std::function<void(TEvent&)>> handlers;
};

TRoutingHooks& RoutingHooks();

}  // namespace quill

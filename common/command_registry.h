#pragma once
// The command registry: every command a subsystem offers, declared by the subsystem itself when
// it is installed. The program's routing, command enabling, hints, variable menu texts, menu
// tails and status-line definitions are loops over it. A menu or status-line command that no
// installed subsystem declares is withdrawn (shown disabled), so an unbuilt feature cannot be
// chosen.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/help_contexts.h"
#include "common/program_facts.h"
#include "platform/key_codes.h"
#include "textui/command_set.h"
#include "textui/commands.h"

namespace quill {

struct TEvent;

using TCommandHandler = std::function<void(TEvent& event)>;
using TEnablingRule = std::function<bool(const TProgramFacts& facts)>;

struct TCommandDescriptor {
  TCommand code = 0;
  // The context of the command's menu entry or dialog, and its status-line hint (CP437); the
  // hint is shown for that context when the program's hint table has none.
  THelpContext helpContext = 0;
  std::string_view hint;
  // A menu text that changes with the program's state (toggles, run entries); empty: the
  // entry keeps the text of the menu table.
  std::function<std::string()> menuText;
  // Carries the command out when no view on the desktop took it. Empty: the command is one
  // that a view handles (it goes to the desktop like every command the program does not
  // route).
  TCommandHandler handler;
  // Enabled when this answers true (codes 0..255; higher codes cannot be disabled through the
  // command set). Empty: the enabling leaves the command as it is.
  TEnablingRule enabled;
};

// A status-line definition a subsystem adds for the help contexts of its own windows and
// dialogs (checked before the program's table).
struct TStatusKey {
  std::string text;  // CP437, highlighted part between tildes; "" binds the key only
  TKeyCode key;      // kbNoKey: a label the mouse can click
  TCommand command;  // 0: none
};
struct TStatusRangeDef {
  THelpContext min = 0, max = 0;
  std::vector<TStatusKey> keys;
};

// Entries a subsystem appends to a menu after a fixed entry (the pick list's files after
// "Ende", the macros after "System-Information"); rebuilt whenever updateCommand arrives.
struct TMenuTailEntry {
  std::string text;
  TCommand command = 0;
  THelpContext helpContext = 0;
  std::string keyText;
};
struct TMenuTail {
  TCommand after = 0;          // the entry the tail follows
  TCommand updateCommand = 0;  // sent (evCommand) when the entries changed
  std::function<std::vector<TMenuTailEntry>()> entries;
};

// Adjusts the enabled set after the rules, for the window in front (a window that lends the
// block commands another meaning); before is the set as the enabling pass found it.
using TEnablingAdjuster =
    std::function<void(const TProgramFacts& facts, const TCommandSet& before, TCommandSet& set)>;

class TCommandRegistry {
 public:
  // Declares a command; a code declared twice is a programming error.
  void Add(TCommandDescriptor descriptor);
  void Add(std::initializer_list<TCommandDescriptor> descriptors);
  const TCommandDescriptor* Find(TCommand code) const;
  bool Has(TCommand code) const { return Find(code) != nullptr; }
  const std::vector<TCommandDescriptor>& All() const { return commands_; }

  // A hint for a context that is not a command's (a subsystem's dialog or its controls).
  void AddHint(THelpContext context, std::string_view hint);
  // The registered hint of a context (a command's or an added one), else an empty view.
  std::string_view Hint(THelpContext context) const;
  std::vector<THelpContext> HintContexts() const;

  void AddStatusRange(TStatusRangeDef range);
  const std::vector<TStatusRangeDef>& StatusRanges() const { return statusRanges_; }

  void AddMenuTail(TMenuTail tail);
  const std::vector<TMenuTail>& MenuTails() const { return menuTails_; }

  void AddEnablingAdjuster(TEnablingAdjuster adjuster);
  const std::vector<TEnablingAdjuster>& EnablingAdjusters() const { return adjusters_; }

  // Goes up whenever something is added (users cache what they derive from the registry).
  uint32_t Version() const { return version_; }

 private:
  std::vector<TCommandDescriptor> commands_;
  std::vector<int32_t> index_ = std::vector<int32_t>(65536, -1);
  std::vector<std::pair<THelpContext, std::string_view>> hints_;
  std::vector<TStatusRangeDef> statusRanges_;
  std::vector<TMenuTail> menuTails_;
  std::vector<TEnablingAdjuster> adjusters_;
  uint32_t version_ = 0;
};

// The registry of the context in force.
TCommandRegistry& Commands();

// A handler that sends command to the desktop (a menu command that a text view carries out
// under another code).
TCommandHandler ToDesktop(TCommand command);

}  // namespace quill

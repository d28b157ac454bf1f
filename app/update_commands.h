#pragma once
// Command enabling: which commands the state of the desktop allows. The facts are gathered
// from the desktop (GatherProgramFacts) and turned into the enabled set by the rules that the
// installed subsystems declared (ApplyEnabling), so that the rules can be checked situation by
// situation. A menu or status-line command that no installed subsystem declares is withdrawn.
#include <cstdint>

#include "common/program_facts.h"
#include "textui/command_set.h"

namespace quill {

class TCommandRegistry;

// Applies the registry's rules and adjusters to set (commands without a rule keep set's
// state); on a monochrome screen the font commands stay off.
void ApplyEnabling(const TProgramFacts& facts, const TCommandRegistry& registry, TCommandSet& set);
TProgramFacts GatherProgramFacts();

// Withdraws every command of the menu bar and the status line that the registry does not
// declare (and that is not one of the windowing layer's own), and puts the others back.
void WithdrawUndeclaredCommands(const TCommandRegistry& registry);

// The whole pass: facts, rules, then the program's command set. Does nothing while a menu
// window is being used.
void UpdateCommands();

// The font commands (209, 210, 211, 213), which stay off for good on a monochrome screen
// (start-up disables them; enabling never turns them on again).
TCommandSet FontCommands();

}  // namespace quill

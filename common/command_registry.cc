/*
 * Collects what subsystems declare and answers lookups by command code or help context. A table
 * indexed by code gives the position in the command list, so a command is found without a search,
 * while hints are found by walking the lists. Each entry added raises the version, which tells
 * users that data derived from the registry is out of date.
 */
#include "common/command_registry.h"

#include <algorithm>
#include <cassert>

#include "common/program_context.h"
#include "textui/desktop.h"
#include "textui/event.h"
#include "textui/program.h"

namespace quill {

void TCommandRegistry::Add(TCommandDescriptor descriptor) {
  assert(index_[descriptor.code] < 0 && "a command is declared once");
  if (index_[descriptor.code] >= 0) return;
  // -1 means undeclared; the size before the push is the new entry's position, so the first
  // command gets 0.
  index_[descriptor.code] = static_cast<int32_t>(commands_.size());
  commands_.push_back(std::move(descriptor));
  ++version_;
}

void TCommandRegistry::Add(std::initializer_list<TCommandDescriptor> descriptors) {
  for (const TCommandDescriptor& d : descriptors) Add(d);
}

const TCommandDescriptor* TCommandRegistry::Find(TCommand code) const {
  const int32_t i = index_[code];
  // Good only until the next Add, which may move the entries.
  return i < 0 ? nullptr : &commands_[static_cast<size_t>(i)];
}

void TCommandRegistry::AddHint(THelpContext context, std::string_view hint) {
  // Only a view is stored, so the characters must outlive the registry.
  hints_.emplace_back(context, hint);
  ++version_;
}

std::string_view TCommandRegistry::Hint(THelpContext context) const {
  if (context == 0) return {};
  // Added hints win over a command's own, and the first match counts.
  for (const auto& [c, text] : hints_)
    if (c == context) return text;
  for (const TCommandDescriptor& d : commands_)
    if (d.helpContext == context && !d.hint.empty()) return d.hint;
  return {};
}

std::vector<THelpContext> TCommandRegistry::HintContexts() const {
  std::vector<THelpContext> contexts;
  for (const auto& h : hints_) contexts.push_back(h.first);
  for (const TCommandDescriptor& d : commands_)
    if (d.helpContext != 0 && !d.hint.empty()) contexts.push_back(d.helpContext);
  std::sort(contexts.begin(), contexts.end());
  contexts.erase(std::unique(contexts.begin(), contexts.end()), contexts.end());
  return contexts;
}

void TCommandRegistry::AddStatusRange(TStatusRangeDef range) {
  statusRanges_.push_back(std::move(range));
  ++version_;
}

void TCommandRegistry::AddMenuTail(TMenuTail tail) {
  menuTails_.push_back(std::move(tail));
  ++version_;
}

void TCommandRegistry::AddEnablingAdjuster(TEnablingAdjuster adjuster) {
  adjusters_.push_back(std::move(adjuster));
  ++version_;
}

TCommandRegistry& Commands() {
  return Context().Commands();
}

TCommandHandler ToDesktop(TCommand command) {
  // The desktop is looked up when the handler runs, so the handler can be made before one exists;
  // without one nothing is sent.
  return [command](TEvent&) {
    if (TProgram::deskTop) Message(TProgram::deskTop, evCommand, command, nullptr);
  };
}

}  // namespace quill

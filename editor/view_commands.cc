/*
 * Keeps an ordered list of command handlers and a list of claimed code ranges in the current
 * context. Dispatch uses the handlers alone and the enabling query the ranges alone, so a family
 * registers both.
 */
#include "editor/view_commands.h"

#include <algorithm>
#include <vector>

#include "common/program_context.h"

namespace quill {
namespace {

// The families of the context in force, in order, and the codes they claim.
struct TViewCommandTable {
  std::vector<TViewCommandHandler> handlers;
  std::vector<std::pair<uint16_t, uint16_t>> codes;
};

std::vector<TViewCommandHandler>& Handlers() {
  return Context().Service<TViewCommandTable>().handlers;
}

std::vector<std::pair<uint16_t, uint16_t>>& Codes() {
  return Context().Service<TViewCommandTable>().codes;
}

}  // namespace

void RegisterViewCommandHandler(TViewCommandHandler handler) {
  auto& h = Handlers();
  // A repeated handler keeps its earlier place in the order.
  if (handler && std::find(h.begin(), h.end(), handler) == h.end()) h.push_back(handler);
}

void RegisterViewCommandHandlerFirst(TViewCommandHandler handler) {
  auto& h = Handlers();
  if (!handler) return;
  // Removing it first turns a repeated registration into a move to the front.
  h.erase(std::remove(h.begin(), h.end(), handler), h.end());
  h.insert(h.begin(), handler);
}

void UnregisterViewCommandHandler(TViewCommandHandler handler) {
  auto& h = Handlers();
  h.erase(std::remove(h.begin(), h.end(), handler), h.end());
}

bool DispatchViewCommand(TTextView& view, const TViewCommand& command) {
  // Walks the live list, so a handler must not register or unregister families while it runs.
  for (TViewCommandHandler h : Handlers())
    if (h(view, command)) return true;
  return false;
}

void RegisterViewCommandCodes(uint16_t first, uint16_t last) {
  Codes().push_back({first, last});
}

bool ViewCommandRegistered(uint16_t command) {
  // Both ends belong to the range: 100 to 110 claims 100 and 110 too.
  for (auto [a, b] : Codes())
    if (command >= a && command <= b) return true;
  return false;
}

}  // namespace quill

#include "common/program_context.h"

#include <algorithm>

#include "common/command_registry.h"
#include "common/program_events.h"
#include "common/program_host.h"

namespace quill {

namespace {

TProgramContext* current = nullptr;

}  // namespace

TProgramContext::TProgramContext()
    : commands_(std::make_unique<TCommandRegistry>()),
      events_(std::make_unique<TProgramEvents>()),
      defaultHost_(std::make_unique<TProgramHost>()),
      host_(defaultHost_.get()) {}

TProgramContext::~TProgramContext() {
  // Reverse order of making: a service made later may use one made before it.
  // (Reverse iterators rather than a ranges view: clang 14, which builds the fuzz targets,
  // cannot instantiate libstdc++ 12's views.)
  for (auto it = slots_.rbegin(); it != slots_.rend(); ++it) it->destroy(it->object);
}

void TProgramContext::SetHost(TProgramHost* host) {
  host_ = host ? host : defaultHost_.get();
}

bool TProgramContext::BeginInstall(std::string_view subsystem) {
  if (Installed(subsystem)) return false;
  installed_.emplace_back(subsystem);
  return true;
}

bool TProgramContext::Installed(std::string_view subsystem) const {
  return std::find(installed_.begin(), installed_.end(), subsystem) != installed_.end();
}

void* TProgramContext::Find(const void* key) const {
  for (const TSlot& s : slots_)
    if (s.key == key) return s.object;
  return nullptr;
}

void TProgramContext::Add(const void* key, void* object, void (*destroy)(void*)) {
  slots_.push_back(TSlot{key, object, destroy});
}

TProgramContext& Context() {
  if (current) return *current;
  // Never destroyed: the state of code run outside a program outlives every static.
  static TProgramContext* shared = new TProgramContext();
  return *shared;
}

TContextScope::TContextScope()
    : owned_(std::make_unique<TProgramContext>()), context_(owned_.get()), previous_(current) {
  current = context_;
}

TContextScope::TContextScope(TProgramContext& context) : context_(&context), previous_(current) {
  current = context_;
}

TContextScope::~TContextScope() {
  assert(current == context_ && "context scopes end in reverse order");
  current = previous_;
}

}  // namespace quill

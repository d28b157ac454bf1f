#pragma once
// The program context: one object that owns the program's shared state (options, editor state,
// search settings, the command registry, the program events, store hosts, markers, ...) with one
// lifetime. main builds it before the application; a test builds a fresh one with
// TContextScope instead of resetting globals by hand.
//
// Layers above common/ keep their own state in the context as services: a type the context
// makes on first use (Service<T>) and destroys with itself, in reverse order of making. So a
// layer's state is owned by the context without common/ knowing the layer's types.
#include <cassert>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

class TCommandRegistry;
class TProgramEvents;
class TProgramHost;

class TProgramContext {
 public:
  TProgramContext();
  ~TProgramContext();
  TProgramContext(const TProgramContext&) = delete;
  TProgramContext& operator=(const TProgramContext&) = delete;

  TCommandRegistry& Commands() { return *commands_; }
  TProgramEvents& Events() { return *events_; }

  // What the program around the subsystems offers them (windows, files); a host that does
  // nothing until the application sets its own (nullptr puts that back).
  TProgramHost& Host() { return *host_; }
  void SetHost(TProgramHost* host);

  // The context's one T, made (value-initialised) on first use.
  template <typename T>
  T& Service() {
    if (void* p = Find(Key<T>())) return *static_cast<T*>(p);
    T* made = new T();
    Add(Key<T>(), made, [](void* p) { delete static_cast<T*>(p); });
    return *made;
  }
  // The context's T when one was made, else nullptr.
  template <typename T>
  T* FindService() {
    return static_cast<T*>(Find(Key<T>()));
  }

  // Install<Subsystem> functions call this first: true the first time a name is given (the
  // subsystem installs itself), false afterwards (it is in already).
  bool BeginInstall(std::string_view subsystem);
  bool Installed(std::string_view subsystem) const;

 private:
  template <typename T>
  static const void* Key() {
    static const char key = 0;
    return &key;
  }
  void* Find(const void* key) const;
  void Add(const void* key, void* object, void (*destroy)(void*));

  struct TSlot {
    const void* key;
    void* object;
    void (*destroy)(void*);
  };
  std::vector<TSlot> slots_;
  std::vector<std::string> installed_;
  std::unique_ptr<TCommandRegistry> commands_;
  std::unique_ptr<TProgramEvents> events_;
  std::unique_ptr<TProgramHost> defaultHost_;
  TProgramHost* host_;
};

// The context in force: the innermost TContextScope's, else a process-wide one that code run
// outside the program (unit tests of single parts) shares.
TProgramContext& Context();

// Puts a context in force for the scope's lifetime (the previous one comes back after it).
// Without an argument the scope owns a fresh context.
class TContextScope {
 public:
  TContextScope();
  explicit TContextScope(TProgramContext& context);
  ~TContextScope();
  TContextScope(const TContextScope&) = delete;
  TContextScope& operator=(const TContextScope&) = delete;
  TProgramContext& Get() { return *context_; }

 private:
  std::unique_ptr<TProgramContext> owned_;
  TProgramContext* context_;
  TProgramContext* previous_;
};

}  // namespace quill

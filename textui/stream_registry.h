#pragma once
// Object streams: every object is written as its registered 16-bit type number followed by
// the form its store function writes; type 0 stands for a null pointer. A registered type
// belongs to a family (its polymorphic base, such as TView), and Get<Family> only builds
// objects of that family. Reading never throws: an unknown type, a type of another family or a
// damaged form leaves an error status, and whatever had been built is freed.
#include <cstdint>
#include <functional>
#include <string>
#include <typeindex>
#include <typeinfo>

#include "textui/stream.h"

namespace quill {

// Stream type 0 is the null object.
inline constexpr uint16_t kNullStreamType = 0;

struct TStreamRec {
  uint16_t type = 0;
  std::string name;
  std::type_index cls = typeid(void);
  std::type_index family = typeid(void);
  // Builds the object from its form; returns it as a pointer to its family base.
  std::function<void*(TStream&)> load;
  // Writes the form; receives the most-derived object.
  std::function<void(TStream&, const void*)> store;
  // Frees an object built by load (given as its family base).
  std::function<void(void*)> destroy;
};

// Registers a record; false when the type number or the class is already taken by another
// record (registering the very same pair again is harmless). With replace, the record takes
// the number over from whatever class had it (the program's own desktop class takes 31).
bool RegisterStreamRec(TStreamRec rec, bool replace = false);
const TStreamRec* FindStreamType(uint16_t type);
const TStreamRec* FindStreamClass(std::type_index cls);

// RegisterType<TWindow, TView>(7, "TWindow", LoadWindow, StoreWindow): Load builds a new object
// (nullptr on failure) and Store writes the form of an existing one.
template <class C, class Family>
bool RegisterType(uint16_t type, const char* name, C* (*loadFn)(TStream&),
                  void (*storeFn)(TStream&, const C&), bool replace = false) {
  TStreamRec rec;
  rec.type = type;
  rec.name = name;
  rec.cls = typeid(C);
  rec.family = typeid(Family);
  rec.load = [loadFn](TStream& s) -> void* {
    Family* obj = loadFn(s);
    return obj;
  };
  rec.store = [storeFn](TStream& s, const void* p) { storeFn(s, *static_cast<const C*>(p)); };
  rec.destroy = [](void* p) { delete static_cast<Family*>(p); };
  return RegisterStreamRec(std::move(rec), replace);
}

// RegisterType that takes over a number already registered for another class.
template <class C, class Family>
bool OverrideType(uint16_t type, const char* name, C* (*loadFn)(TStream&),
                  void (*storeFn)(TStream&, const C&)) {
  return RegisterType<C, Family>(type, name, loadFn, storeFn, true);
}

// Writes the type number of obj's dynamic class and its form; a null pointer is type 0.
// An unregistered class sets stPutError.
void PutObjectRaw(TStream& s, std::type_index cls, const void* mostDerived);

template <class T>
void Put(TStream& s, const T* obj) {
  if (!obj) {
    PutObjectRaw(s, typeid(void), nullptr);
    return;
  }
  PutObjectRaw(s, typeid(*obj), dynamic_cast<const void*>(obj));
}

// Reads one object of the given family. Returns nullptr for type 0 and on every failure; the
// stream status tells them apart.
void* GetObjectRaw(TStream& s, std::type_index family);

template <class Family>
Family* Get(TStream& s) {
  return static_cast<Family*>(GetObjectRaw(s, typeid(Family)));
}

// Nesting depth beyond which Get refuses to go on (a hostile stream cannot exhaust the stack).
inline constexpr int kMaxStreamDepth = 64;

}  // namespace quill

namespace quill {

// A TStreamable is the base of the program's own non-view stream types: it writes its form
// with Store, and its class provides a static Load that builds a new object.
class TStreamable {
 public:
  virtual ~TStreamable() = default;
  virtual void Store(TStream& s) const = 0;
};

// Registers C (derived from TStreamable) with C::Load(TStream&) -> C* and C::Store.
template <class C>
bool RegisterStreamable(uint16_t type, const char* name) {
  return RegisterType<C, TStreamable>(
      type, name, [](TStream& s) -> C* { return C::Load(s); },
      [](TStream& s, const C& obj) { obj.Store(s); });
}

}  // namespace quill

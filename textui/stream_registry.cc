/*
 * Maps stream type numbers and C++ classes to the same shared records, so that writing finds a
 * record by class and reading finds it by number. PutObjectRaw emits the number and lets the
 * record's store write the form; GetObjectRaw reads the number back and lets load build the
 * object. A load function may read nested objects through GetObjectRaw again, and getDepth, shared
 * by those calls, bounds the recursion.
 */
#include "textui/stream_registry.h"

#include <map>
#include <memory>
#include <unordered_map>

namespace quill {
namespace {

struct Registry {
  std::map<uint16_t, std::shared_ptr<TStreamRec>> byType;
  std::unordered_map<std::type_index, std::shared_ptr<TStreamRec>> byClass;
};

Registry& TheRegistry() {
  static Registry r;
  return r;
}

int getDepth = 0;

}  // namespace

bool RegisterStreamRec(TStreamRec rec, bool replace) {
  Registry& r = TheRegistry();
  if (rec.type == kNullStreamType) return false;
  auto t = r.byType.find(rec.type);
  auto c = r.byClass.find(rec.cls);
  if (replace) {
    // A replacement may evict another class from this number, but a class already registered under
    // a different number is refused. The evicted class loses its byClass entry, so storing it then
    // ends in stPutError.
    if (c != r.byClass.end() && c->second->type != rec.type) return false;
    if (t != r.byType.end()) r.byClass.erase(t->second->cls);
  } else if (t != r.byType.end() || c != r.byClass.end()) {
    // Both lookups giving one record means the pair is registered already; the first record and
    // its functions stay.
    return t != r.byType.end() && c != r.byClass.end() && t->second == c->second;
  }
  auto shared = std::make_shared<TStreamRec>(std::move(rec));
  r.byType[shared->type] = shared;
  r.byClass[shared->cls] = shared;
  return true;
}

const TStreamRec* FindStreamType(uint16_t type) {
  Registry& r = TheRegistry();
  auto it = r.byType.find(type);
  return it == r.byType.end() ? nullptr : it->second.get();
}

const TStreamRec* FindStreamClass(std::type_index cls) {
  Registry& r = TheRegistry();
  auto it = r.byClass.find(cls);
  return it == r.byClass.end() ? nullptr : it->second.get();
}

void PutObjectRaw(TStream& s, std::type_index cls, const void* mostDerived) {
  if (!mostDerived) {
    s.WriteU16(kNullStreamType);
    return;
  }
  const TStreamRec* rec = FindStreamClass(cls);
  if (!rec) {
    s.Error(TStreamStatus::stPutError);
    return;
  }
  s.WriteU16(rec->type);
  rec->store(s, mostDerived);
}

void* GetObjectRaw(TStream& s, std::type_index family) {
  uint16_t type = s.ReadU16();
  if (!s.Ok() || type == kNullStreamType) return nullptr;
  const TStreamRec* rec = FindStreamType(type);
  if (!rec) {
    s.Error(TStreamStatus::stGetError, type);
    return nullptr;
  }
  // Checked before load runs, because Get casts the returned pointer to the family without a
  // further test.
  if (rec->family != family || getDepth >= kMaxStreamDepth) {
    s.Error(TStreamStatus::stFormatError, type);
    return nullptr;
  }
  ++getDepth;
  void* obj = rec->load(s);
  --getDepth;
  // A load function may return a half-read object along with an error status; it is freed here.
  if (!s.Ok() && obj) {
    rec->destroy(obj);
    obj = nullptr;
  } else if (!obj) {
    s.Error(TStreamStatus::stFormatError, type);
  }
  return obj;
}

}  // namespace quill

/*
 * Keeps run-time class records in one process-wide map keyed by class name and guarded by a mutex.
 * The registry is a function-local static, so registrations made from static initialisers in other
 * files still find it constructed.
 */
#include "framework/CObject.h"

#include <mutex>
#include <string>
#include <unordered_map>

namespace {

struct Registry {
  std::mutex lock;  // guards classes
  std::unordered_map<std::string, const CRuntimeClass*> classes;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

// Walks from this class up the base links; a class counts as derived from itself.
bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
  for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
    if (c == base) return true;
  return false;
}

const CRuntimeClass* CObject::GetThisClass() {
  static const CRuntimeClass cls{"CObject", 0xFFFF, nullptr, nullptr};
  return &cls;
}

void CObject::Serialize(CArchive&) {}

void RegisterRuntimeClass(const CRuntimeClass* cls) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.lock);
  // Registering a second class under the same name replaces the first.
  r.classes[cls->m_lpszClassName] = cls;
}

const CRuntimeClass* FindRuntimeClass(std::string_view name) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.lock);
  auto it = r.classes.find(std::string(name));
  return it == r.classes.end() ? nullptr : it->second;
}

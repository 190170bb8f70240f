/*
 * Keeps search results in three levels: class, then caller, then callee. Add creates the missing
 * levels, and Lookup, IsCalled and ForEach walk them through CallerMap and CalleeMap. m_nCount is
 * kept in step by Add, Remove and RemoveModule and recomputed by Recount after a load. Loading
 * reads into a temporary map and checks the class of every level first. Only then does it swap, so
 * a load that throws leaves this map unchanged.
 */
#include "model/CFuncCallMap.h"

#include <utility>

#include "framework/CArchive.h"

namespace {

// Returns the inner map under key, inserting a new empty one when absent. The new map is reached
// through the pointer SetAt returns.
CMapStringToOb& MapAt(CMapStringToOb& map, std::string_view key) {
  if (auto* inner = static_cast<CMapStringToOb*>(map.Lookup(key))) return *inner;
  return *static_cast<CMapStringToOb*>(map.SetAt(key, std::make_unique<CMapStringToOb>()));
}

}  // namespace

bool CFuncCallMap::Add(std::unique_ptr<CSearchResult> result) {
  // The duplicate is checked before any map is created, so a refused result changes nothing;
  // result is destroyed when the unique_ptr goes out of scope.
  if (Lookup(result->m_strClass, result->m_strFunction, result->m_strName)) return false;
  CMapStringToOb& callers = MapAt(m_map, result->m_strClass);
  CMapStringToOb& callees = MapAt(callers, result->m_strFunction);
  // The key is copied because result is moved into the map in the same call.
  std::string callee = result->m_strName;
  callees.SetAt(callee, std::move(result));
  ++m_nCount;
  return true;
}

const CMapStringToOb* CFuncCallMap::CallerMap(std::string_view cls) const {
  return static_cast<const CMapStringToOb*>(m_map.Lookup(cls));
}

const CMapStringToOb* CFuncCallMap::CalleeMap(const CMapStringToOb& callerMap, std::string_view caller) {
  return static_cast<const CMapStringToOb*>(callerMap.Lookup(caller));
}

CSearchResult* CFuncCallMap::Lookup(std::string_view cls, std::string_view caller, std::string_view callee) const {
  const CMapStringToOb* callers = CallerMap(cls);
  const CMapStringToOb* callees = callers ? CalleeMap(*callers, caller) : nullptr;
  return callees ? static_cast<CSearchResult*>(callees->Lookup(callee)) : nullptr;
}

bool CFuncCallMap::Remove(std::string_view cls, std::string_view caller, std::string_view callee) {
  auto* callers = static_cast<CMapStringToOb*>(m_map.Lookup(cls));
  auto* callees = callers ? static_cast<CMapStringToOb*>(callers->Lookup(caller)) : nullptr;
  // The caller and class maps stay even when emptied.
  if (!callees || !callees->RemoveKey(callee)) return false;
  --m_nCount;
  return true;
}

bool CFuncCallMap::RemoveModule(std::string_view cls) {
  const CMapStringToOb* callers = CallerMap(cls);
  if (!callers) return false;
  // Each caller's callee count is subtracted before the class goes. Example: callers with 2 and 3
  // callees lower the count by 5.
  for (const auto& caller : *callers) m_nCount -= AsMap(caller.value.get()).GetCount();
  m_map.RemoveKey(cls);
  return true;
}

void CFuncCallMap::DeleteAll() {
  m_map.RemoveAll();
  m_nCount = 0;
}

void CFuncCallMap::Swap(CFuncCallMap& other) noexcept {
  m_map.Swap(other.m_map);
  std::swap(m_nCount, other.m_nCount);
}

bool CFuncCallMap::IsCalled(std::string_view cls, std::string_view name) const {
  const CMapStringToOb* callers = CallerMap(cls);
  if (!callers) return false;
  // Every caller is checked, the empty one of the top functions too.
  for (const auto& caller : *callers)
    if (AsMap(caller.value.get()).Lookup(name)) return true;
  return false;
}

void CFuncCallMap::Recount() {
  m_nCount = 0;
  for (const auto& module : m_map)
    for (const auto& caller : AsMap(module.value.get())) m_nCount += AsMap(caller.value.get()).GetCount();
}

void CFuncCallMap::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    m_map.Serialize(ar);
    return;
  }
  CFuncCallMap loaded;
  loaded.m_map.Serialize(ar);
  const CRuntimeClass* mapClass = CMapStringToOb::GetThisClass();
  // Each level is checked before AsMap casts its values, so the casts only meet maps.
  if (!loaded.m_map.ValuesAreKindOf(mapClass)) throw CArchiveException(CArchiveException::badClass);
  for (const auto& module : loaded.m_map) {
    const CMapStringToOb& callers = AsMap(module.value.get());
    if (!callers.ValuesAreKindOf(mapClass)) throw CArchiveException(CArchiveException::badClass);
    for (const auto& caller : callers)
      if (!AsMap(caller.value.get()).ValuesAreKindOf(CSearchResult::GetThisClass()))
        throw CArchiveException(CArchiveException::badClass);
  }
  // The count is not stored in the archive; it is counted again from the loaded map.
  loaded.Recount();
  // The old contents move into loaded and are destroyed when it goes out of scope.
  Swap(loaded);
}

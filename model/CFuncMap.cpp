/*
 * Keeps search results in two levels, class name then function name. Add refuses a name already
 * present and creates the class map on demand. ShareTopLevel moves the class maps of another map
 * into this one. Loading reads into a temporary map and checks the class of each value, then
 * swaps, so a throwing load leaves this map as it was.
 */
#include "model/CFuncMap.h"

#include "framework/CArchive.h"

bool CFuncMap::Add(std::unique_ptr<CSearchResult> result) {
  auto* functions = static_cast<CMapStringToOb*>(m_map.Lookup(result->m_strClass));
  // The duplicate is checked before any class map is created.
  if (functions && functions->Lookup(result->m_strName)) return false;
  if (!functions)
    functions = static_cast<CMapStringToOb*>(m_map.SetAt(result->m_strClass, std::make_unique<CMapStringToOb>()));
  // The name is copied because result is moved into the map in the same call.
  std::string name = result->m_strName;
  functions->SetAt(name, std::move(result));
  return true;
}

void CFuncMap::ShareTopLevel(CFuncMap& other) {
  // Entered one by one in other's order, as the framework's map would be.
  while (!other.m_map.IsEmpty()) {
    std::string cls = other.m_map.begin()->key;
    m_map.SetAt(cls, other.m_map.Detach(cls));
  }
}

CSearchResult* CFuncMap::Lookup(std::string_view cls, std::string_view name) const {
  auto* functions = static_cast<const CMapStringToOb*>(m_map.Lookup(cls));
  return functions ? static_cast<CSearchResult*>(functions->Lookup(name)) : nullptr;
}

void CFuncMap::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    m_map.Serialize(ar);
    return;
  }
  // Read into a temporary so that a badClass throw leaves m_map untouched.
  CMapStringToOb loaded;
  loaded.Serialize(ar);
  if (!loaded.ValuesAreKindOf(CMapStringToOb::GetThisClass()))
    throw CArchiveException(CArchiveException::badClass);
  for (const auto& module : loaded)
    if (!static_cast<const CMapStringToOb&>(*module.value).ValuesAreKindOf(CSearchResult::GetThisClass()))
      throw CArchiveException(CArchiveException::badClass);
  m_map.Swap(loaded);
}

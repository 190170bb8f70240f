#pragma once
// The function list of a function structure: class or module name ->
// (function name -> the function list's row). A row is addressed by its
// (m_strClass, m_strName); the empty class holds functions outside any class.
#include <memory>
#include <string_view>

#include "model/CMapStringToOb.h"
#include "model/CSearchResult.h"

class CArchive;

class CFuncMap {
 public:
  CFuncMap() = default;
  CFuncMap(const CFuncMap&) = delete;
  CFuncMap& operator=(const CFuncMap&) = delete;

  // Files result under (class, name), creating the class's map when new.
  // False, with result deleted and nothing changed, when that pair is present.
  bool Add(std::unique_ptr<CSearchResult> result);

  // Moves every class of other, with its functions, into this map in other's
  // order; other is left empty. A class present in both takes other's map.
  void ShareTopLevel(CFuncMap& other);

  void DeleteAll() { m_map.RemoveAll(); }
  void Swap(CFuncMap& other) noexcept { m_map.Swap(other.m_map); }
  bool IsEmpty() const { return m_map.IsEmpty(); }

  bool Contains(std::string_view cls, std::string_view name) const { return Lookup(cls, name) != nullptr; }
  bool ContainsModule(std::string_view cls) const { return m_map.Lookup(cls) != nullptr; }
  // The definition's row, or nullptr.
  CSearchResult* Lookup(std::string_view cls, std::string_view name) const;

  // Calls visit(cls, name, result) for every row in map order.
  template <class Visit>
  void ForEach(Visit&& visit) const {
    for (const auto& module : m_map)
      for (const auto& func : static_cast<const CMapStringToOb&>(*module.value))
        visit(module.key, func.key, static_cast<CSearchResult*>(func.value.get()));
  }

  // Class name -> CMapStringToOb of function name -> CSearchResult.
  const CMapStringToOb& Modules() const { return m_map; }

  // The map layout, written without an object tag. Loading replaces the
  // contents only when the whole map was read and every value is of the
  // class its level holds (otherwise a badClass archive error).
  void Serialize(CArchive& ar);

 private:
  CMapStringToOb m_map;
};

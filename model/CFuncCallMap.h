#pragma once
// The calls of a function structure: class or module name -> caller map;
// caller map: calling function -> callee map; callee map: called name ->
// CSearchResult. A result is addressed by its (m_strClass, m_strFunction,
// m_strName). The empty caller holds the class's top functions.
#include <cstddef>
#include <memory>
#include <string_view>

#include "model/CMapStringToOb.h"
#include "model/CSearchResult.h"

class CArchive;

class CFuncCallMap {
 public:
  CFuncCallMap() = default;
  CFuncCallMap(const CFuncCallMap&) = delete;
  CFuncCallMap& operator=(const CFuncCallMap&) = delete;

  // Files result under (class, caller, callee), creating missing maps.
  // False, with result deleted and nothing changed, when the triple is present.
  bool Add(std::unique_ptr<CSearchResult> result);

  CSearchResult* Lookup(std::string_view cls, std::string_view caller, std::string_view callee) const;
  // Deletes that entry's result and removes the callee; emptied maps stay.
  bool Remove(std::string_view cls, std::string_view caller, std::string_view callee);
  // Deletes everything below the class and removes it.
  bool RemoveModule(std::string_view cls);
  void DeleteAll();
  void Swap(CFuncCallMap& other) noexcept;

  // Whether any caller of the class calls name.
  bool IsCalled(std::string_view cls, std::string_view name) const;
  // The number of results: calls and top functions together.
  std::size_t GetCount() const { return m_nCount; }

  // Calls visit(cls, caller, callee, result) for every result in map order.
  template <class Visit>
  void ForEach(Visit&& visit) const {
    for (const auto& module : m_map)
      for (const auto& caller : AsMap(module.value.get()))
        for (const auto& callee : AsMap(caller.value.get()))
          visit(module.key, caller.key, callee.key, static_cast<CSearchResult*>(callee.value.get()));
  }

  // Class name -> caller map (CMapStringToOb) -> callee map (CMapStringToOb)
  // -> CSearchResult.
  const CMapStringToOb& Modules() const { return m_map; }
  // The caller map of a class, the callee map of a caller; nullptr when absent.
  const CMapStringToOb* CallerMap(std::string_view cls) const;
  static const CMapStringToOb* CalleeMap(const CMapStringToOb& callerMap, std::string_view caller);

  // The map layout, written without an object tag. Loading replaces the
  // contents only when the whole map was read and every value is of the
  // class its level holds (otherwise a badClass archive error).
  void Serialize(CArchive& ar);

 private:
  static const CMapStringToOb& AsMap(const CObject* value) { return static_cast<const CMapStringToOb&>(*value); }
  void Recount();

  CMapStringToOb m_map;
  std::size_t m_nCount = 0;
};

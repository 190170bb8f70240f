/*
 * Builds the text outline of a function call structure. Each module of calls gets its shown name,
 * and the modules are sorted with ShownClassBefore. A fresh TreeBuilder then walks that module's
 * caller map from the empty key, expanding each callee's own callees into Node trees, and Write
 * renders them one tab deeper per level. The builder's node counter is shared across the whole
 * recursion of one module, and its path set stops a function from being expanded beneath itself. A
 * module cut short by the limit is still written, and its shown name also goes to cutClasses.
 */
#include "cli/CallOutline.h"

#include <algorithm>
#include <set>
#include <string_view>

#include "model/CFuncCallMap.h"
#include "model/CompareCallNodes.h"

namespace {

struct Node {
  const CSearchResult* result;
  std::vector<Node> children;
};

bool CallSiteBefore(const Node& a, const Node& b) { return CompareCallNodes(*a.result, *b.result) < 0; }

class TreeBuilder {
 public:
  TreeBuilder(const CMapStringToOb& callers, std::size_t maxNodes) : m_callers(callers), m_maxNodes(maxNodes) {}

  // The callees of key under out; false once the node limit stopped it.
  bool Build(std::string_view key, std::vector<Node>& out) {
    // A key with no callee map is a leaf and counts as complete.
    const CMapStringToOb* callees = CFuncCallMap::CalleeMap(m_callers, key);
    if (!callees) return true;
    bool complete = true;
    for (const auto& callee : *callees) {
      // Checked before counting, so with maxNodes 2 the third node met anywhere in the class stops
      // the build, and false travels up through every enclosing Build call.
      if (m_maxNodes != 0 && m_nodes >= m_maxNodes) {
        complete = false;
        break;
      }
      ++m_nodes;
      out.push_back({static_cast<const CSearchResult*>(callee.value.get()), {}});
      // The path guard keeps recursion and cycles finite.
      if (!m_path.insert(callee.key).second) continue;
      complete = Build(callee.key, out.back().children);
      m_path.erase(callee.key);
      if (!complete) break;
    }
    // Sorting runs even after a cut, so a partial tree keeps the file-then-line sibling order.
    std::stable_sort(out.begin(), out.end(), CallSiteBefore);
    return complete;
  }

 private:
  const CMapStringToOb& m_callers;
  std::size_t m_maxNodes;
  std::size_t m_nodes = 0;
  std::set<std::string_view> m_path;
};

void Write(const std::vector<Node>& nodes, std::size_t depth, std::string& text) {
  for (const Node& node : nodes) {
    text.append(depth, '\t');
    text += node.result->m_strName;
    text += '\n';
    Write(node.children, depth + 1, text);
  }
}

}  // namespace

CallOutline MakeCallOutline(const CFuncCallMap& calls, std::size_t maxNodes) {
  struct Module {
    std::string shown;
    const CMapStringToOb* callers;
  };
  std::vector<Module> modules;
  for (const auto& module : calls.Modules())
    modules.push_back({ClassDisplayName(module.key), static_cast<const CMapStringToOb*>(module.value.get())});
  std::stable_sort(modules.begin(), modules.end(),
                   [](const Module& a, const Module& b) { return ShownClassBefore(a.shown, b.shown); });

  CallOutline outline;
  for (const Module& module : modules) {
    std::vector<Node> top;
    if (!TreeBuilder(*module.callers, maxNodes).Build("", top)) outline.cutClasses.push_back(module.shown);
    outline.text += module.shown;
    outline.text += '\n';
    Write(top, 1, outline.text);
  }
  return outline;
}

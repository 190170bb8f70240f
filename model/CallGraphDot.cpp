#include "model/CallGraphDot.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "model/CFuncCallMap.h"
#include "model/CompareCallNodes.h"
#include "platform/CodePage.h"

namespace {

std::string Quoted(const std::string& cp932) {
  std::string out = "\"";
  for (char c : platform::CodePage::ToUtf8(cp932)) {
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\n' || c == '\r') {
      out += ' ';
      continue;
    }
    out += c;
  }
  return out + '"';
}

// One class: its nodes and edges, sorted so that the same map always gives
// the same text.
void WriteClass(const CMapStringToOb& callers, const std::string& prefix,
                const std::string& indent, std::string& out) {
  std::map<std::string, bool> nodes;  // name -> called from here but defined elsewhere
  std::set<std::pair<std::string, std::string>> edges;
  for (const auto& caller : callers) {
    if (!caller.key.empty()) nodes.emplace(caller.key, false);
    for (const auto& callee : *CFuncCallMap::CalleeMap(callers, caller.key)) {
      const auto* result = static_cast<const CSearchResult*>(callee.value.get());
      auto [it, added] = nodes.emplace(callee.key, result->m_bOtherModule != 0);
      if (!added && result->m_bOtherModule == 0) it->second = false;
      if (!caller.key.empty()) edges.emplace(caller.key, callee.key);
    }
  }
  for (const auto& [name, elsewhere] : nodes) {
    out += indent + Quoted(prefix + name) + " [label=" + Quoted(name);
    if (elsewhere) out += ", style=dashed";
    out += "];\n";
  }
  for (const auto& [from, to] : edges) out += indent + Quoted(prefix + from) + " -> " + Quoted(prefix + to) + ";\n";
}

const char kHeader[] =
    "  graph [rankdir=LR, fontname=\"Noto Sans CJK JP\"];\n"
    "  node [shape=box, fontname=\"Noto Sans CJK JP\"];\n";

}  // namespace

std::string MakeCallGraphDot(const CFuncCallMap& calls) {
  // Classes in the tree's order: by shown name, ASCII case folded.
  std::vector<std::pair<std::string, const CMapStringToOb*>> classes;  // shown name, callers
  for (const auto& module : calls.Modules())
    classes.emplace_back(ClassDisplayName(module.key), static_cast<const CMapStringToOb*>(module.value.get()));
  std::stable_sort(classes.begin(), classes.end(),
                   [](const auto& a, const auto& b) { return ShownClassBefore(a.first, b.first); });
  std::string out = "digraph calls {\n";
  out += kHeader;
  int n = 0;
  for (const auto& [shown, callers] : classes) {
    // Node names carry the cluster number: two classes may have functions of one name.
    const std::string prefix = std::to_string(n) + ":";
    out += "  subgraph " + Quoted("cluster_" + std::to_string(n++)) + " {\n";
    out += "    label=" + Quoted(shown) + ";\n";
    WriteClass(*callers, prefix, "    ", out);
    out += "  }\n";
  }
  return out + "}\n";
}

std::string MakeClassCallGraphDot(const CFuncCallMap& calls, const std::string& cls) {
  const std::string title = Quoted(ClassDisplayName(cls));
  std::string out = "digraph " + title + " {\n";
  out += kHeader;
  out += "  label=" + title + ";\n";
  if (const CMapStringToOb* callers = calls.CallerMap(cls)) WriteClass(*callers, std::string(), "  ", out);
  return out + "}\n";
}

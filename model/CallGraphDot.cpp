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

using Nodes = std::map<std::string, bool>;  // name -> called from here but defined elsewhere
using Edges = std::set<std::pair<std::string, std::string>>;

// A callee as a node: dashed while every call of it is to another class's.
bool AddCallee(Nodes& nodes, const std::string& name, const CSearchResult& call) {
  auto [it, added] = nodes.emplace(name, call.m_bOtherModule != 0);
  if (!added && call.m_bOtherModule == 0) it->second = false;
  return added;
}

// Nodes and edges, sorted so that the same map always gives the same text;
// root (if any) is drawn bold.
void WriteGraph(const Nodes& nodes, const Edges& edges, const std::string& prefix, const std::string& indent,
                const std::string* root, std::string& out) {
  for (const auto& [name, elsewhere] : nodes) {
    out += indent + Quoted(prefix + name) + " [label=" + Quoted(name);
    if (elsewhere) out += ", style=dashed";
    if (root && name == *root) out += ", penwidth=2";
    out += "];\n";
  }
  for (const auto& [from, to] : edges) out += indent + Quoted(prefix + from) + " -> " + Quoted(prefix + to) + ";\n";
}

// One class: its nodes and edges.
void WriteClass(const CMapStringToOb& callers, const std::string& prefix, const std::string& indent,
                std::string& out) {
  Nodes nodes;
  Edges edges;
  for (const auto& caller : callers) {
    if (!caller.key.empty()) nodes.emplace(caller.key, false);
    for (const auto& callee : *CFuncCallMap::CalleeMap(callers, caller.key)) {
      AddCallee(nodes, callee.key, *static_cast<const CSearchResult*>(callee.value.get()));
      if (!caller.key.empty()) edges.emplace(caller.key, callee.key);
    }
  }
  WriteGraph(nodes, edges, prefix, indent, nullptr, out);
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

std::string MakeCalleeGraphDot(const CFuncCallMap& calls, const std::string& cls, const std::string& function,
                               int depth) {
  const std::string title = Quoted(function);
  std::string out = "digraph " + title + " {\n";
  out += kHeader;
  out += "  label=" + Quoted(function + " (" + ClassDisplayName(cls) + ")") + ";\n";
  Nodes nodes{{function, false}};
  Edges edges;
  // Breadth first, so that a function is drawn at its shortest call depth
  // and a recursion ends the walk instead of repeating it.
  std::vector<std::string> level{function};
  const CMapStringToOb* callers = calls.CallerMap(cls);
  for (int d = 0; callers && d < depth && !level.empty(); ++d) {
    std::vector<std::string> next;
    for (const std::string& caller : level) {
      const CMapStringToOb* callees = CFuncCallMap::CalleeMap(*callers, caller);
      if (!callees) continue;
      for (const auto& callee : *callees) {
        edges.emplace(caller, callee.key);
        if (AddCallee(nodes, callee.key, *static_cast<const CSearchResult*>(callee.value.get())))
          next.push_back(callee.key);
      }
    }
    level = std::move(next);
  }
  WriteGraph(nodes, edges, std::string(), "  ", &function, out);
  return out + "}\n";
}

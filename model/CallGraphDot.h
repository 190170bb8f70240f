#pragma once
// A function structure as a Graphviz DOT graph (UTF-8): one node per
// function, one edge per calling pair however often it calls; a function
// called from another class or module is drawn dashed.
#include <string>

class CFuncCallMap;

// Every class or module as a cluster of its own.
std::string MakeCallGraphDot(const CFuncCallMap& calls);
// Only the class cls (CP932; empty for the global scope).
std::string MakeClassCallGraphDot(const CFuncCallMap& calls, const std::string& cls);
// What function (of class cls) calls, and what those call, down to depth
// calls (1: its direct callees); function itself is drawn bold.
std::string MakeCalleeGraphDot(const CFuncCallMap& calls, const std::string& cls, const std::string& function,
                               int depth);

#pragma once
// The call trees of a function structure as the tree view copies them: per
// class or module its name, then its functions, one tab deeper per level.
#include <cstddef>
#include <string>
#include <vector>

class CFuncCallMap;

struct CallOutline {
  std::string text;                     // CP932 lines, each ending in "\n"
  std::vector<std::string> cutClasses;  // shown names of the classes cut short
};

// Classes in alphabetical order (ASCII case folded); under each, the top
// functions and their callees, siblings by file and then line of their
// result. A function already on the path above it is shown again without
// its callees. A class whose tree reaches maxNodes function nodes (0: no
// limit) ends there, what was built still sorted.
CallOutline MakeCallOutline(const CFuncCallMap& calls, std::size_t maxNodes);

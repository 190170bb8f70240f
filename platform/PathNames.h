#pragma once
#include <string>

namespace platform {

class PathNames {
 public:
  static constexpr char kSeparator = '/';
  // Absolute form of a path (relative to the working folder), with "." and
  // ".." resolved lexically. Does not need the path to exist.
  static std::string FullPath(const std::string& path);
  // The path's components as the file system spells them; empty when the
  // path does not exist.
  static std::string ExistingPath(const std::string& path);
  // The path with every link resolved, as the kernel names it; empty when it
  // does not exist. Keys what is stored per tree (the search index).
  static std::string RealPath(const std::string& path);
  // The longest path the platform accepts.
  static std::size_t MaxPath();
};

}  // namespace platform

#pragma once
#include <string>

namespace platform {

class TempFile {
 public:
  // The temporary folder ($TMPDIR when it is absolute, else /tmp), without a
  // trailing separator.
  static std::string Folder();
  // Creates a new empty file "<folder>/<prefix>XXXXXX" and returns its full
  // path, or an empty string when no file could be created.
  static std::string Create(const std::string& prefix);
};

}  // namespace platform

/*
 * Three ways to give a path in absolute form: purely lexical (FullPath), lexical but only for
 * paths that exist (ExistingPath), and with links resolved by the kernel (RealPath).
 */
#include "platform/PathNames.h"

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace platform {

std::string PathNames::FullPath(const std::string& path) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(path, ec);
  // On failure the path comes back unchanged.
  if (ec) return path;
  std::string out = p.lexically_normal().string();
  // "/home/a/../b/" normalizes to "/home/b/" and loses the final slash; "/" alone is kept.
  if (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

std::string PathNames::ExistingPath(const std::string& path) {
  std::error_code ec;
  std::filesystem::path full = std::filesystem::absolute(path, ec);
  if (ec || !std::filesystem::exists(full, ec)) return std::string();
  // Symbolic links stay as the user named them; only "." and ".." go.
  std::string out = full.lexically_normal().string();
  if (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

std::string PathNames::RealPath(const std::string& path) {
  char* real = ::realpath(path.c_str(), nullptr);
  if (!real) return std::string();
  std::string out = real;
  // realpath returned a buffer from malloc, so it is freed here.
  std::free(real);
  return out;
}

std::size_t PathNames::MaxPath() { return PATH_MAX; }

}  // namespace platform

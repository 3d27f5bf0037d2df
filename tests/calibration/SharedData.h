#pragma once
#include <cstdlib>
#include <fstream>
#include <string>

// The published reference tables live in shared/data beside the source tree (one
// level up from a checkout, two from a worktree under wt/). Empty when not there.
inline std::string SharedDataPath(const std::string& file) {
  const char* root = std::getenv("LUMAVAR_SOURCE_DIR");
  if (!root) return {};
  for (const char* up : {"/../shared/data/", "/../../shared/data/"}) {
    const std::string path = std::string(root) + up + file;
    if (std::ifstream(path)) return path;
  }
  return {};
}

/*
 * Counts a registry path's non-empty backslash-separated components to decide whether its key may
 * be deleted whole.
 */
#include "platform/registry_path.h"

#include "platform/text.h"

namespace {
constexpr int deletable_key_depth = 2;
}

bool is_deletable_registry_key(const Text& path) {
  int levels = 0;
  for (const Text& component : split_text(path, "\\"))
    if (!component.empty()) ++levels;
  return levels >= deletable_key_depth;
}

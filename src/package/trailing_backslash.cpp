/*
 * Removes at most one final backslash byte from a path text.
 */
#include "package/trailing_backslash.h"

Text strip_trailing_backslash(const Text& path) {
  if (!path.empty() && path.back() == '\\') return path.substr(0, path.size() - 1);
  return path;
}

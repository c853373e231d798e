#include <windows.h>

#include "platform/files.h"
#include "platform/win32/gbk_conversion.h"

namespace {

DWORD attributes_of(const Text& path) {
  if (path.empty()) return INVALID_FILE_ATTRIBUTES;
  return GetFileAttributesW(gbk_to_wide(path).c_str());
}

}  // namespace

bool create_directory(const Text& path) {
  if (path.empty()) return false;
  return CreateDirectoryW(gbk_to_wide(path).c_str(), nullptr) != 0;
}

bool directory_exists(const Text& path) {
  const DWORD attributes = attributes_of(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool path_exists(const Text& path) { return attributes_of(path) != INVALID_FILE_ATTRIBUTES; }

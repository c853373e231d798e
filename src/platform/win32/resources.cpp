/*
 * Copies one resource of the running executable, found by a GBK type name and a numeric id, into a
 * byte buffer. Any failed lookup step returns false and leaves the buffer untouched.
 */
#include "platform/resources.h"

#include <windows.h>

#include <cstring>

#include "platform/win32/gbk_conversion.h"

bool load_resource_bytes(const Text& type_name, int id, Bytes& out) {
  const std::wstring type = gbk_to_wide(type_name);
  // MAKEINTRESOURCEW carries only a 16-bit id, so ids outside 1 to 65535 are refused.
  if (type.empty() || id <= 0 || id > 0xFFFF) return false;
  HMODULE module = GetModuleHandleW(nullptr);
  HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(id), type.c_str());
  if (resource == nullptr) return false;
  const DWORD size = SizeofResource(module, resource);
  if (size == 0) return false;
  HGLOBAL loaded = LoadResource(module, resource);
  if (loaded == nullptr) return false;
  const void* data = LockResource(loaded);
  if (data == nullptr) return false;
  const auto* first = static_cast<const std::uint8_t*>(data);
  out.assign(first, first + size);
  return true;
}

/*
 * Deletes a file now, counting an already missing file as success, or asks the system to delete it
 * at the next restart.
 */
#include "platform/file_removal.h"

#include <windows.h>

#include "platform/win32/gbk_conversion.h"

bool delete_file(const Text& path) {
  const std::wstring wide = gbk_to_wide(path);
  if (wide.empty()) return false;
  return DeleteFileW(wide.c_str()) != 0 || GetLastError() == ERROR_FILE_NOT_FOUND;
}

bool schedule_removal_at_restart(const Text& path) {
  const std::wstring wide = gbk_to_wide(path);
  return !wide.empty() && MoveFileExW(wide.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT) != 0;
}

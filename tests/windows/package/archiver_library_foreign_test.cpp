#include <gtest/gtest.h>

#include <windows.h>

#include "package/archiver_library.h"
#include "package/startup.h"
#include "platform/files.h"
#include "platform/win32/gbk_conversion.h"
#include "platform/win32/unique_handle.h"

namespace {

std::wstring module_path_of(void* function) {
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     static_cast<LPCWSTR>(function), &module);
  wchar_t buffer[MAX_PATH * 4] = {};
  GetModuleFileNameW(module, buffer, static_cast<DWORD>(std::size(buffer)));
  return buffer;
}

TEST(ArchiverLibraryForeignFile, IsNeverLoadedAndAPrivateCopyIsUsed) {
  const Text shared = archiver_dll_path();
  const Bytes foreign = to_bytes("MZ this is somebody else's library");
  ASSERT_TRUE(write_whole_file(shared, foreign));
  // Held open without write sharing, as another process could: the start-up write fails.
  UniqueHandle holder(CreateFileW(gbk_to_wide(shared).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(holder);

  install_archiver_dll();
  const ArchiverFunctions& functions = archiver_functions();
  ASSERT_TRUE(functions.loaded());
  EXPECT_NE(_wcsicmp(module_path_of(functions.seven_zip).c_str(), gbk_to_wide(shared).c_str()), 0);
  holder.reset();
  EXPECT_EQ(read_whole_file(shared), foreign);
}

}  // namespace

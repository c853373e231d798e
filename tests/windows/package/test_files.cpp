/*
 * Implements the shared test helpers: UTF-8 to GBK conversion through wide text, and one scratch
 * folder per test in the temp folder.
 */
#include "platform/directories.h"
#include "platform/ignore_failure.h"
#include "test_files.h"

#include <windows.h>

#include "platform/shell_folders.h"
#include "platform/win32/gbk_conversion.h"

Bytes utf8_to_gbk(const std::string& utf8) {
  // The first call only sizes the wide string; the second fills it.
  const int units = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(units), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), units);
  return to_bytes(wide_to_gbk(wide));
}

void ScratchFolder::SetUp() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  folder_ = special_folder_path(special_folder_temp) + to_text(utf8_to_gbk("测试目录_")) + info->name();
  // Parameterized test names contain '/', which a folder name cannot.
  for (char& c : folder_) {
    if (c == '/') c = '_';
  }
  ignore_failure(delete_directory(folder_));  // may be missing
  ASSERT_TRUE(create_directory(folder_)) << folder_;
}

void ScratchFolder::TearDown() { ignore_failure(delete_directory(folder_)); }

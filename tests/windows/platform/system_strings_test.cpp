#include <windows.h>

#include <gtest/gtest.h>

#include "platform/system_strings.h"

namespace system_strings_test {

// An id that no string table of Shell32 uses.
constexpr unsigned unused_string_id = 64999;

TEST(Shell32String, MissingStringIsEmpty) { EXPECT_EQ(shell32_string(unused_string_id), ""); }

TEST(Shell32String, SameTextAsTheSystemsOwnShell32) {
  wchar_t folder[MAX_PATH + 1] = {};
  ASSERT_GT(GetSystemDirectoryW(folder, MAX_PATH + 1), 0u);
  HMODULE shell32 = LoadLibraryExW((std::wstring(folder) + L"\\shell32.dll").c_str(), nullptr,
                                   LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  ASSERT_NE(shell32, nullptr);
  // Walk the low ids for one that this system's Shell32 carries: the ids differ by
  // version, and the comparison is what matters.
  int checked = 0;
  for (unsigned id = 1; id < 20000 && checked < 3; ++id) {
    wchar_t buffer[256] = {};
    const int length = LoadStringW(shell32, id, buffer, 256);
    if (length <= 0) continue;
    char gbk[1024] = {};
    const int gbk_length = WideCharToMultiByte(936, 0, buffer, length, gbk, sizeof gbk, nullptr, nullptr);
    ASSERT_GT(gbk_length, 0);
    EXPECT_EQ(shell32_string(id), std::string(gbk, static_cast<std::size_t>(gbk_length))) << id;
    ++checked;
  }
  FreeLibrary(shell32);
  EXPECT_EQ(checked, 3);
}

}  // namespace

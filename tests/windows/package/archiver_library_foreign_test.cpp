/*
 * Sets up a case where the library file at archiver_dll_path holds someone else's bytes and stays
 * open without write sharing, so install_archiver_dll cannot replace it. An ArchiverBinding then
 * loads a private copy from another path. When the binding ends, that copy is unloaded and
 * deleted, and the shared file keeps its bytes. The second test shows run_archiver_command working
 * through such a copy and leaving only its target directory in the temp folder.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include "package/archiver_bridge.h"
#include "package/archiver_library.h"
#include "package/package_state.h"
#include "package/setup_mode.h"
#include "platform/files.h"
#include "platform/shell_folders.h"
#include "platform/win32/gbk_conversion.h"
#include "platform/win32/unique_handle.h"
#include "support/fresh_state.h"

namespace archiver_library_foreign_test {

// Counts every entry FindFirstFileW returns for temp + "*". temp ends in a backslash, and a failed
// search counts 0.
std::size_t temp_entries(const Text& temp) {
  std::size_t count = 0;
  WIN32_FIND_DATAW found;
  const UniqueFindHandle search(FindFirstFileW((gbk_to_wide(temp) + L"*").c_str(), &found));
  if (!search) return 0;
  do ++count;
  while (FindNextFileW(search.get(), &found));
  return count;
}

// Finds the module holding the given address without changing its reference count, and returns
// that module's file path.
std::wstring module_path_of(void* function) {
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     static_cast<LPCWSTR>(function), &module);
  wchar_t buffer[MAX_PATH * 4] = {};
  GetModuleFileNameW(module, buffer, static_cast<DWORD>(std::size(buffer)));
  return buffer;
}

TEST(ArchiverLibraryForeignFile, IsNeverLoadedAndAPrivateCopyIsUsedThenRemoved) {
  const Text shared = archiver_dll_path();
  const Bytes foreign = to_bytes("MZ this is somebody else's library");
  ASSERT_TRUE(write_whole_file(shared, foreign));
  // Held open without write sharing, as another process could: the start-up write fails.
  UniqueHandle holder(CreateFileW(gbk_to_wide(shared).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(holder);
  // Runs with the write blocked; the foreign bytes must still be there at the end.
  install_archiver_dll();

  // Two rounds, so each binding has to make and remove its own copy.
  for (int run = 0; run < 2; ++run) {
    std::wstring private_copy;
    {
      const ArchiverBinding binding;
      ASSERT_TRUE(binding.functions().loaded());
      // The loaded seven_zip function must come from a file other than the shared one, and that
      // file must exist while the binding lives.
      private_copy = module_path_of(binding.functions().seven_zip);
      EXPECT_NE(_wcsicmp(private_copy.c_str(), gbk_to_wide(shared).c_str()), 0);
      EXPECT_NE(GetFileAttributesW(private_copy.c_str()), INVALID_FILE_ATTRIBUTES);
    }
    // Unloaded and gone once the binding ends: no copy piles up in the temp folder.
    EXPECT_EQ(GetFileAttributesW(private_copy.c_str()), INVALID_FILE_ATTRIBUTES) << "left behind: run " << run;
    HMODULE still_loaded = nullptr;
    // The private copy is no longer loaded in this process.
    EXPECT_FALSE(GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, private_copy.c_str(), &still_loaded));
  }
  holder.reset();
  EXPECT_EQ(read_whole_file(shared), foreign);
}

TEST(ArchiverLibraryForeignFile, BridgeRunsThroughThePrivateCopy) {
  FreshState<PackageState> package;  // the bridge's call state
  const Text shared = archiver_dll_path();
  ASSERT_TRUE(write_whole_file(shared, to_bytes("MZ still somebody else's")));
  UniqueHandle holder(CreateFileW(gbk_to_wide(shared).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(holder);
  const Text temp = special_folder_path(special_folder_temp);
  const Text not_an_archive = temp + "plain.bin";
  ASSERT_TRUE(write_whole_file(not_an_archive, to_bytes("no archive in here")));
  // Counted after plain.bin is written, so the single new entry afterwards is the out directory.
  const std::size_t before = temp_entries(temp);
  // The library is reached (it reports the missing archive) and its copy is removed.
  EXPECT_FALSE(run_archiver_command(not_an_archive, temp + "out", false, "", nullptr, ""));
  EXPECT_EQ(temp_entries(temp), before + 1) << "only the target directory is new";
}

}  // namespace

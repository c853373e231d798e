// Loading a library by its full path only.
#include <gtest/gtest.h>

#include "platform/library.h"
#include "platform/shell_folders.h"

namespace library_at_path_test {

// A full path into the system folder loads and exposes a real export but not a made-up one; a bare
// name, a dot-relative path, a folder-relative path, empty text and a missing file all give 0.
TEST(LoadLibraryAtPath, LoadsByFullPathAndRefusesANameTheLoaderWouldSearch) {
  const Text system = special_folder_path(special_folder_system);
  ASSERT_FALSE(system.empty());
  const LibraryHandle library = load_library_at_path(system + "version.dll");
  ASSERT_NE(library, 0u);
  EXPECT_NE(library_function(library, "GetFileVersionInfoSizeW"), nullptr);
  EXPECT_EQ(library_function(library, "no_such_function"), nullptr);

  for (const Text& searched : {Text("version.dll"), Text(".\\version.dll"), Text("system32\\version.dll"), Text()}) {
    EXPECT_EQ(load_library_at_path(searched), 0u) << searched;
  }
  EXPECT_EQ(load_library_at_path(system + "no_such_library.dll"), 0u);
}

}  // namespace

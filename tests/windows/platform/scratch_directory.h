#pragma once
// A fresh 中文目录 in the temp folder for each test, removed afterwards.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "gbk_names.h"
#include "platform/directories.h"
#include "platform/files.h"
#include "platform/ignore_failure.h"
#include "platform/shell_folders.h"

class ScratchDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    temp_ = special_folder_path(special_folder_temp);
    ASSERT_FALSE(temp_.empty());
    root_ = temp_ + gbk_chinese_folder;
    if (path_exists(root_)) {
      ASSERT_TRUE(delete_directory(root_));
    }
    ASSERT_TRUE(create_directory(root_));
  }
  void TearDown() override {
    SetCurrentDirectoryW(L"C:\\");
    // What cannot go now goes with the test's own prefix.
    if (path_exists(root_)) ignore_failure(delete_directory(root_));
  }

  // A path inside the scratch directory.
  Text in_root(const Text& name) const { return root_ + "\\" + name; }

  // The scratch directory's path as the W functions see it, for checks that bypass
  // the GBK layer.
  std::wstring wide_root() const {
    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, temp);
    std::wstring path = temp;
    if (path.back() != L'\\') path += L'\\';
    return path + wide_chinese_folder;
  }

  static bool wide_path_exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
  }

  Text temp_;
  Text root_;
};

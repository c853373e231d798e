#pragma once
// Scratch folders with Chinese names in the temp folder, removed after each test.
#include <gtest/gtest.h>

#include "platform/bytes.h"

class ScratchFolder : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  Text path(const Text& name) const { return folder_ + "\\" + name; }

  Text folder_;
};

Bytes utf8_to_gbk(const std::string& utf8);

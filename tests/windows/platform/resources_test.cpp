/*
 * Checks loading of linked resources by GBK type name and numeric id. A hit must return the linked
 * bytes exactly, and every miss must return false without touching the output vector.
 */
#include <gtest/gtest.h>

#include "gbk_names.h"
#include "platform/resources.h"

namespace resources_test {

// The bytes of config_resource.bin, linked in as resource 100 of the Chinese type.
const Bytes linked_resource = [] {
  const char text[] = "configuration archive stand-in";
  // Subtracting one drops the literal's terminating null, so only the visible characters are
  // copied; the four bytes after them include a zero and 0xff to show that binary content
  // survives.
  Bytes bytes(text, text + sizeof(text) - 1);
  for (std::uint8_t b : {0x00, 0x01, 0x02, 0xff}) bytes.push_back(b);
  return bytes;
}();

TEST(LoadResourceBytes, FindsTheConfigurationResourceByItsChineseType) {
  Bytes out;
  ASSERT_TRUE(load_resource_bytes(gbk_config_resource_type, 100, out));
  EXPECT_EQ(out, linked_resource);
}

struct MissCase {
  Text type_name;
  int id;
};

class LoadResourceMissTest : public ::testing::TestWithParam<MissCase> {};

TEST_P(LoadResourceMissTest, LeavesTheOutputUntouched) {
  Bytes out = {'k', 'e', 'e', 'p'};
  EXPECT_FALSE(load_resource_bytes(GetParam().type_name, GetParam().id, out));
  EXPECT_EQ(out, (Bytes{'k', 'e', 'e', 'p'}));
}

// The misses are a wrong id, id 0, a different type name, and an empty type name.
INSTANTIATE_TEST_SUITE_P(Misses, LoadResourceMissTest, ::testing::Values(
    MissCase{gbk_config_resource_type, 101},
    MissCase{gbk_config_resource_type, 0},
    MissCase{"\xe1\xb0\xd6\xdb\xb0\xb2\xd7\xb0\xb0\xfc", 100},  // 岚舟安装包, a shorter type
    MissCase{"", 100}
));

}  // namespace

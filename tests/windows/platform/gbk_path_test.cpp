#include <windows.h>

#include <gtest/gtest.h>

#include "platform/win32/gbk_conversion.h"
#include "platform/win32/gbk_path.h"
#include "scratch_directory.h"

namespace gbk_path_test {

struct Conversion {
  const wchar_t* wide;
  const char* gbk;  // nullptr: no GBK form, so no result
};

// ö and Å have no GBK form; best fit would turn them into o and A, which names
// another file. ü and ā are among GBK's pinyin letters.
const Conversion conversions[] = {
    {L"C:\\Users\\Jörg\\Downloads", nullptr},
    {L"Åsa", nullptr},
    {L"C:\\中文目录\\setup.exe", "C:\\\xd6\xd0\xce\xc4\xc4\xbf\xc2\xbc\\setup.exe"},
    {L"lü", "l\xa8\xb9"},
    {L"mā", "m\xa8\xa1"},
    {L"plain", "plain"},
};

TEST(WideToGbk, ConvertsOnlyWithoutLoss) {
  for (const Conversion& c : conversions) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - conversions));
    const Text gbk = wide_to_gbk(c.wide);
    if (c.gbk == nullptr) {
      EXPECT_TRUE(gbk.empty()) << gbk;
      EXPECT_FALSE(converts_to_gbk(c.wide));
    } else {
      EXPECT_EQ(gbk, c.gbk);
      EXPECT_TRUE(converts_to_gbk(c.wide));
    }
  }
}

using GbkPathTest = ScratchDirectoryTest;

TEST_F(GbkPathTest, APathGbkCanSpellStaysAsItIs) {
  EXPECT_EQ(gbk_expressible_path(wide_root()), wide_root());
}

TEST_F(GbkPathTest, AnExistingPathOutsideGbkFallsBackToItsShortForm) {
  const std::wstring folder = wide_root() + L"\\Jörg Downloads";
  ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
  const std::wstring path = gbk_expressible_path(folder);
  ASSERT_FALSE(path.empty());
  EXPECT_NE(path, folder);
  EXPECT_TRUE(converts_to_gbk(path));
  // The short form names the same folder.
  wchar_t long_form[MAX_PATH] = {};
  ASSERT_GT(GetLongPathNameW(path.c_str(), long_form, MAX_PATH), 0u);
  EXPECT_EQ(_wcsicmp(long_form, folder.c_str()), 0);
}

TEST_F(GbkPathTest, APathOutsideGbkWithoutShortFormHasNoSpelling) {
  // A missing path has no short form.
  EXPECT_TRUE(gbk_expressible_path(wide_root() + L"\\Jörg").empty());
  EXPECT_TRUE(gbk_expressible_path(L"").empty());
}

}  // namespace

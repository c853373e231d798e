/*
 * Checks environment_variable, a lookup by narrow name that returns the value in the narrow
 * encoding; the values are set here through the wide API.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/environment.h"

namespace environment_test {

TEST(EnvironmentVariable, NamesIgnoreCase) {
  ASSERT_TRUE(SetEnvironmentVariableW(L"LanzhouTestVar", L"C:\\用户"));
  // The lookup ignores case and returns the expected narrow bytes of the wide value.
  EXPECT_EQ(environment_variable("LANZHOUTESTVAR"), "C:\\\xd3\xc3\xbb\xa7");
  EXPECT_EQ(environment_variable("lanzhoutestvar"), "C:\\\xd3\xc3\xbb\xa7");
  // Passing null deletes the variable again.
  SetEnvironmentVariableW(L"LanzhouTestVar", nullptr);
}

TEST(EnvironmentVariable, MissingOrEmptyGivesNothing) {
  EXPECT_EQ(environment_variable("LANZHOU_SURELY_UNSET"), "");
  EXPECT_EQ(environment_variable(""), "");
}

TEST(EnvironmentVariable, LongValuesComeBackWhole) {
  // 5000 characters, well beyond a MAX_PATH-sized buffer.
  const std::wstring value(5000, L'x');
  ASSERT_TRUE(SetEnvironmentVariableW(L"LANZHOU_LONG", value.c_str()));
  EXPECT_EQ(environment_variable("LANZHOU_LONG"), Text(5000, 'x'));
  SetEnvironmentVariableW(L"LANZHOU_LONG", nullptr);
}

TEST(EnvironmentVariable, TheSystemsOwnVariablesAreThere) {
  EXPECT_FALSE(environment_variable("ProgramFiles").empty());
  EXPECT_FALSE(environment_variable("userprofile").empty());
}

}  // namespace

/*
 * Tests placeholder substitution over three byte buffers and the values of the built-in
 * placeholders. Buffers holds the data.ini, registry-list and DLL-parameter buffers and passes all
 * three to substitute_placeholders together, so each placeholder in the list is replaced in every
 * buffer before the next one is applied. builtin_placeholder_value maps a built-in name to a field
 * of BuiltinPlaceholderValues, and strip_trailing_backslash trims one byte from a path.
 */
#include <gtest/gtest.h>

#include "package/placeholders.h"
#include "platform/text_paths.h"

namespace placeholders_test {

struct Buffers {
  Bytes data_ini, registry_list, dll_parameters;
  void substitute(const std::vector<Placeholder>& placeholders) {
    substitute_placeholders(placeholders, {&data_ini, &registry_list, &dll_parameters});
  }
  static Text text(const Bytes& b) { return Text(b.begin(), b.end()); }
};

// Trace for registry_list: after %A% it reads y=%B%;[%B%], and after %B% it reads y=(%A%);[(%A%)].
TEST(SubstitutePlaceholders, ValuesAccumulateInSectionOrder) {
  Buffers b{to_bytes("x=%A%"), to_bytes("y=%B%;%A%"), to_bytes("z=%C%")};
  // %A%'s value brings in %B%, which comes later and is replaced in its turn; %B%'s value
  // brings in %A%, already done, which stays.
  b.substitute({{"%A%", "[%B%]"}, {"%B%", "(%A%)"}, {"%C%", ""}});
  EXPECT_EQ(Buffers::text(b.data_ini), "x=[(%A%)]");
  EXPECT_EQ(Buffers::text(b.registry_list), "y=(%A%);[(%A%)]");
  EXPECT_EQ(Buffers::text(b.dll_parameters), "z=");  // an empty value deletes
}

// Text inserted for a name is not searched again for that same name, so "%A%%A%" becomes two
// copies of "<%A%>" and does not loop.
TEST(SubstitutePlaceholders, AValueHoldingItsOwnNameIsInsertedOnce) {
  Buffers b{to_bytes("%A%%A%"), {}, {}};
  b.substitute({{"%A%", "<%A%>"}});
  EXPECT_EQ(Buffers::text(b.data_ini), "<%A%><%A%>");
}

// Matching is a plain case-sensitive byte search, so "ABCD" becomes "1D" and "abc" stays as it is.
TEST(SubstitutePlaceholders, NamesNeedNoPercentSignsAndKeepTheirCase) {
  Buffers b{to_bytes("ABCD abc XABCX"), to_bytes("ABC"), {}};
  b.substitute({{"ABC", "1"}});
  EXPECT_EQ(Buffers::text(b.data_ini), "1D abc X1X");
  EXPECT_EQ(Buffers::text(b.registry_list), "1");
}

// The product name holds %Version% so the ordering test below can show when that inner name gets
// expanded.
BuiltinPlaceholderValues sample_values() {
  BuiltinPlaceholderValues v;
  v.product_name = "P%Version%";
  v.version = "1.0";
  v.company = "Co";
  v.main_exe = "app.exe";
  v.program_files = "C:\\Program Files";
  v.user_profile = "C:\\users\\me";
  v.temp_dir = "C:\\temp";
  v.system_dir = "C:\\windows\\system32";
  v.menu_dir = "C:\\menu";
  v.desktop = "C:\\desk";
  return v;
}

// Each name maps to its field. %InstallPath% maps to itself, so substituting it leaves the text
// unchanged, and %QuickLaunch% is the user profile with the quick-launch folder appended.
TEST(BuiltinPlaceholderValue, TheTwelveBuiltins) {
  const BuiltinPlaceholderValues v = sample_values();
  const std::pair<Text, Text> cases[] = {
      {"%ProductName%", "P%Version%"},
      {"%Version%", "1.0"},
      {"%CompanyName%", "Co"},
      {"%MainExe%", "app.exe"},
      {"%ProgramFiles%", "C:\\Program Files"},
      {"%TempDir%", "C:\\temp"},
      {"%WindowsDir%", "C:\\windows\\system32"},
      {"%MenuDir%", "C:\\menu"},
      {"%InstallPath%", "%InstallPath%"},
      {"%Desktop%", "C:\\desk"},
      {"%QuickLaunch%", "C:\\users\\me\\AppData\\Roaming\\Microsoft\\Internet Explorer\\Quick Launch"},
      {"%UserProfile%", "C:\\users\\me"},
  };
  for (const auto& [name, value] : cases) EXPECT_EQ(builtin_placeholder_value(name, v), value) << name;
}

// Lookup is case-sensitive and needs the percent signs; any other name gives an empty optional.
TEST(BuiltinPlaceholderValue, OtherCaseOrOtherNamesAreOrdinary) {
  const BuiltinPlaceholderValues v = sample_values();
  EXPECT_FALSE(builtin_placeholder_value("%productname%", v));
  EXPECT_FALSE(builtin_placeholder_value("ProductName", v));
  EXPECT_FALSE(builtin_placeholder_value("%Homepage%", v));
  // Without a user profile the quick-launch value is the suffix alone.
  EXPECT_EQ(builtin_placeholder_value("%QuickLaunch%", BuiltinPlaceholderValues{}),
            "\\AppData\\Roaming\\Microsoft\\Internet Explorer\\Quick Launch");
}

// When %Version% comes first, the %Version% that %ProductName% brings in later is never replaced.
// When the order is reversed it becomes P1.0, so the order of the list decides the result.
TEST(SubstitutePlaceholders, ABuiltinFromDataIniIsRawAndReplacedOnlyByALaterSection) {
  const BuiltinPlaceholderValues v = sample_values();
  Buffers early{to_bytes("n=%ProductName%"), {}, {}};
  early.substitute({{"%Version%", *builtin_placeholder_value("%Version%", v)},
                    {"%ProductName%", *builtin_placeholder_value("%ProductName%", v)}});
  EXPECT_EQ(Buffers::text(early.data_ini), "n=P%Version%");
  Buffers late{to_bytes("n=%ProductName%"), {}, {}};
  late.substitute({{"%ProductName%", *builtin_placeholder_value("%ProductName%", v)},
                   {"%Version%", *builtin_placeholder_value("%Version%", v)}});
  EXPECT_EQ(Buffers::text(late.data_ini), "n=P1.0");
}

// At most one backslash goes: a doubled one keeps its first, a lone one leaves empty text, and
// text without one is returned unchanged.
TEST(StripTrailingBackslash, RemovesOneFinalByte) {
  EXPECT_EQ(strip_trailing_backslash("C:\\Windows\\system32\\"), "C:\\Windows\\system32");
  EXPECT_EQ(strip_trailing_backslash("C:\\Prod"), "C:\\Prod");
  EXPECT_EQ(strip_trailing_backslash("\\"), "");
  EXPECT_EQ(strip_trailing_backslash("C:\\\\"), "C:\\");
  EXPECT_EQ(strip_trailing_backslash(""), "");
  EXPECT_EQ(strip_trailing_backslash("\x81\x5c"), "\x81");  // byte-wise, even a trail byte
}

}  // namespace

/*
 * Tests reading registry entries from a list of named sections. The "num" section gives the entry
 * count, and entry i reads REGpath, REGtype, REGdata, REGoff and REGname, each followed by i.
 * registry_value_data converts an entry's data according to its type word. It updates a type
 * number held by the caller, so an unknown word reuses the last known type.
 * parse_registry_key_path splits a path into one of four roots and a sub key.
 */
#include <gtest/gtest.h>

#include "engine/registry_list_entries.h"
#include "package/named_section.h"
#include "platform/registry.h"
#include "test_bytes.h"

namespace registry_list_entries_test {

Bytes list_of(std::initializer_list<std::pair<const char*, Bytes>> sections) {
  Bytes list;
  // Sections are appended in the given order.
  for (const auto& [name, content] : sections) list = append_named_section(list, b(name), content);
  return list;
}

// Only type and data are set; the other fields keep their defaults.
RegistryEntry entry(const char* type, const Bytes& data) {
  RegistryEntry e;
  e.type = type;
  e.data = data;
  return e;
}

TEST(RegistryListEntries, TypeWordsConvertTheirData) {
  struct Case {
    const char* type;
    Bytes data;
    std::uint32_t type_before;
    std::uint32_t type_written;
    Bytes written;
  };
  // Binary data is read as hex pairs with separators skipped, stopping at a zero byte; "ABC" keeps
  // only 0xab. DWORD reads a decimal number up to its first non-digit, stored little-endian:
  // "123abc" gives 123 = 0x7b, and "-2" gives 0xfffffffe.
  const Case cases[] = {
      {"REG_SZ", b("C:\\App"), 0, registry_type_text, b("C:\\App")},  // no zero added
      {"REG_BINARY", b("0A, 0b 1C"), 0, registry_type_binary, {0x0a, 0x0b, 0x1c}},
      {"REG_BINARY", b("0A,0B\0FF"), 0, registry_type_binary, {0x0a, 0x0b}},  // up to the zero byte
      {"REG_BINARY", b("ABC"), 0, registry_type_binary, {0xab}},
      {"REG_DWORD", b("123abc"), 0, registry_type_dword, {0x7b, 0, 0, 0}},
      {"REG_DWORD", b("abc"), 0, registry_type_dword, {0, 0, 0, 0}},
      {"REG_DWORD", b("-2"), 0, registry_type_dword, {0xfe, 0xff, 0xff, 0xff}},
      {"reg_sz", b("x"), 0, registry_type_none, b("x")},  // unknown before any known word
      {"reg_sz", b("x"), registry_type_dword, registry_type_dword, b("x")},  // raw bytes, earlier type
      {"REG_MULTI_SZ", b("12"), registry_type_binary, registry_type_binary, b("12")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // type_number is passed in and out. Each case checks that it ends as the written type, so
    // lower-case or unlisted words keep the earlier number.
    std::uint32_t type_number = c.type_before;
    const RegistryValueData value = registry_value_data(entry(c.type, c.data), type_number);
    EXPECT_EQ(value.type, c.type_written);
    EXPECT_EQ(value.data, c.written);
    EXPECT_EQ(type_number, c.type_written);
  }
}

TEST(RegistryListEntries, EntriesReadFromTheirNumberedSections) {
  const Bytes list = list_of({{"num", b("2")},
                              {"REGpath1", b("HKEY_CURRENT_USER\\Software\\A")},
                              {"REGtype1", b("REG_SZ")},
                              {"REGdata1", b("v1")},
                              {"REGoff1", b("\xd5\xe6")},
                              {"REGname1", b("\xc3\xfb")},  // 名
                              {"REGpath2", b("HKEY_USERS\\S")},
                              {"REGtype2", b("file")}});
  EXPECT_EQ(registry_entry_count(list), 2);
  const RegistryEntry first = read_registry_entry(list, 1);
  EXPECT_EQ(first.path, "HKEY_CURRENT_USER\\Software\\A");
  EXPECT_EQ(first.type, "REG_SZ");
  EXPECT_EQ(first.data, b("v1"));
  EXPECT_EQ(first.remove_at_uninstall, "\xd5\xe6");
  EXPECT_EQ(first.value_name, "\xc3\xfb");
  // The line is the path, a backslash, the value name, then CRLF.
  EXPECT_EQ(uninstall_registry_line(first), "HKEY_CURRENT_USER\\Software\\A\\\xc3\xfb\r\n");
  const RegistryEntry second = read_registry_entry(list, 2);
  // The type word "file" marks a .reg file entry. Sections missing for entry 2 read as empty.
  EXPECT_TRUE(is_reg_file_entry(second));
  EXPECT_TRUE(second.data.empty());
  EXPECT_EQ(second.value_name, "");
  EXPECT_FALSE(is_reg_file_entry(first));
}

TEST(RegistryListEntries, CountIsZeroWithoutANumber) {
  // An empty list or a non-numeric count gives 0; spaces around the digits are accepted.
  EXPECT_EQ(registry_entry_count({}), 0);
  EXPECT_EQ(registry_entry_count(list_of({{"num", b("x")}})), 0);
  EXPECT_EQ(registry_entry_count(list_of({{"num", b(" 12 ")}})), 12);
}

TEST(RegistryListEntries, AHostileCountStopsAtTheLimit) {
  // Counts are held to the range 0 to 999.
  EXPECT_EQ(registry_entry_count(list_of({{"num", b("2147483647")}})), 999);
  EXPECT_EQ(registry_entry_count(list_of({{"num", b("-5")}})), 0);
}

TEST(RegistryListEntries, FourRootNamesAreAccepted) {
  struct Case {
    const char* path;
    int root;
    const char* sub_key;
  };
  // "HKEY_USERS\\" is accepted with an empty sub key.
  const Case accepted[] = {
      {"HKEY_CLASSES_ROOT\\.x", registry_classes_root, ".x"},
      {"HKEY_CURRENT_USER\\Software\\A\\B", registry_current_user, "Software\\A\\B"},
      {"HKEY_LOCAL_MACHINE\\Software\\A", registry_local_machine, "Software\\A"},
      {"HKEY_USERS\\", registry_users, ""},
  };
  for (const Case& c : accepted) {
    SCOPED_TRACE(c.path);
    const auto parsed = parse_registry_key_path(c.path);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->root, c.root);
    EXPECT_EQ(parsed->sub_key, c.sub_key);
  }
  // A root must be one of the four, in full and in upper case, and followed by a backslash.
  for (const char* refused : {"HKEY_CURRENT_CONFIG\\Software", "HKEY_LOCAL_MACHINE", "hkey_current_user\\A",
                              "HKCU\\Software", ""}) {
    SCOPED_TRACE(refused);
    EXPECT_FALSE(parse_registry_key_path(refused));
  }
}

}  // namespace

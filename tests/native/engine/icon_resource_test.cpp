/*
 * Tests that the program's icon resource is found and overwritten in place inside a PE image.
 * fake_executable builds a minimal PE32 or PE32+ file in memory: headers, one section, and a
 * resource directory tree that leads to the icon data at a known file offset. The tests check
 * three things. find_program_icon_offset returns that offset. replace_program_icon changes only
 * the bytes in the icon window. Both functions refuse icons of another size or id, and files that
 * are not executables or are cut short. uninstaller_icon_image turns an icon file into an image of
 * exactly program_icon_image_size bytes.
 */
#include <gtest/gtest.h>

#include "engine/icon_resource.h"

namespace icon_resource_test {

// Writes the low 16 bits little-endian, so 0x5A4D lands as the bytes 4D 5A.
void put16(Bytes& data, std::size_t at, std::uint32_t value) {
  data[at] = static_cast<std::uint8_t>(value);
  data[at + 1] = static_cast<std::uint8_t>(value >> 8);
}
// Low half first: 0x4550 becomes 50 45 00 00.
void put32(Bytes& data, std::size_t at, std::uint32_t value) {
  put16(data, at, value & 0xFFFF);
  put16(data, at + 2, value >> 16);
}

struct FakeExecutable {
  Bytes file;
  // File offset where the icon's data starts; the tests compare the found offset with it.
  std::size_t icon_offset;
};

// A minimal PE image with one .rsrc section: RT_ICON (3) holding the given ids, each
// a resource of the given size filled with its id; an RT_GROUP_ICON (14) entry first.
FakeExecutable fake_executable(bool pe32_plus, std::uint32_t icon_size, std::uint32_t icon_id = 1) {
  // section_raw is the section's file offset and section_rva its virtual address, so RVA
  // section_rva + x maps to file offset section_raw + x.
  constexpr std::size_t pe = 0x80, section_raw = 0x400;
  constexpr std::uint32_t section_rva = 0x3000;
  // The optional header follows the 4-byte signature and the 20-byte file header.
  const std::size_t optional = pe + 24;
  const std::size_t optional_size = pe32_plus ? 240 : 224;
  const std::size_t sections = optional + optional_size;
  // Room for the headers, 0x200 bytes of resource directory, the icon and 0x100 spare bytes.
  // Everything from section_raw on stays 0xCC, so the icon bytes are nonzero.
  Bytes file(section_raw + 0x200 + icon_size + 0x100, 0xCC);
  std::fill(file.begin(), file.begin() + section_raw, 0);
  put16(file, 0, 0x5A4D);
  put32(file, 0x3C, pe);
  put32(file, pe, 0x4550);
  put16(file, pe + 6, 1);
  put16(file, pe + 20, static_cast<std::uint32_t>(optional_size));
  put16(file, optional, pe32_plus ? 0x20b : 0x10b);
  // The data directories start 96 or 112 bytes into the optional header, and the dword just before
  // them holds their count.
  const std::size_t directories = optional + (pe32_plus ? 112 : 96);
  put32(file, directories - 4, 16);
  // Directory 2, 8 bytes per entry, is the resource table.
  put32(file, directories + 2 * 8, section_rva);
  put32(file, directories + 2 * 8 + 4, 0x200);
  put32(file, sections + 8, 0x200 + icon_size);   // virtual size
  put32(file, sections + 12, section_rva);        // virtual address
  put32(file, sections + 16, 0x200 + icon_size);  // raw size
  put32(file, sections + 20, section_raw);        // raw offset

  // Root: two id entries, group icon (14) and icon (3); the walk must pick 3.
  const std::size_t root = section_raw;
  // Clears the directory area, which the 0xCC fill covered.
  std::fill(file.begin() + root, file.begin() + root + 0x200, 0);
  // The entry count sits at offset 14 of each 16-byte directory header, and 8-byte id/offset
  // entries follow. The high bit marks a subdirectory, at an offset relative to root.
  put16(file, root + 14, 2);
  put32(file, root + 16, 14);
  put32(file, root + 20, 0x8000'0000 | 0x40);
  put32(file, root + 24, 3);
  put32(file, root + 28, 0x8000'0000 | 0x80);
  // Icon type directory: one entry with the icon's id.
  put16(file, root + 0x80 + 14, 1);
  put32(file, root + 0x80 + 16, icon_id);
  put32(file, root + 0x80 + 20, 0x8000'0000 | 0xC0);
  // Language directory: one entry pointing at the data entry.
  put16(file, root + 0xC0 + 14, 1);
  put32(file, root + 0xC0 + 16, 0x409);
  // No high bit, so this points at a data entry rather than a subdirectory.
  put32(file, root + 0xC0 + 20, 0x100);
  // Data entry: RVA and size.
  put32(file, root + 0x100, section_rva + 0x200);
  put32(file, root + 0x104, icon_size);
  return {file, section_raw + 0x200};
}

// Zeroes a 22-byte header (6 bytes plus one 16-byte directory entry) ahead of image_size bytes of
// fill.
Bytes ico_file(std::size_t image_size, std::uint8_t fill) {
  Bytes file(22 + image_size, fill);
  std::fill(file.begin(), file.begin() + 22, 0);
  return file;
}

TEST(IconResource, FoundInPe32AndPe32Plus) {
  for (bool plus : {false, true}) {
    SCOPED_TRACE(plus ? "PE32+" : "PE32");
    const FakeExecutable exe = fake_executable(plus, program_icon_image_size);
    EXPECT_EQ(find_program_icon_offset(exe.file), exe.icon_offset);

    Bytes patched = exe.file;
    // The 1000-byte image is shorter than the icon window.
    const Bytes image = *uninstaller_icon_image(ico_file(1000, 0x5A));
    ASSERT_TRUE(replace_program_icon(patched, image));
    ASSERT_EQ(patched.size(), exe.file.size());
    for (std::size_t i = 0; i < patched.size(); ++i) {
      // Outside the window the bytes are unchanged; inside it the first 1000 are 0x5A and the rest
      // are zero, so the image is padded.
      const bool in_icon = i >= exe.icon_offset && i < exe.icon_offset + program_icon_image_size;
      const std::uint8_t expected = !in_icon ? exe.file[i] : (i - exe.icon_offset < 1000 ? 0x5A : 0x00);
      ASSERT_EQ(patched[i], expected) << "byte " << i;
    }
  }
}

Bytes truncated_executable() {
  Bytes file = fake_executable(false, program_icon_image_size).file;
  // The cut at 0x500 drops the data entry at root + 0x100 and all the icon bytes.
  file.resize(0x500);
  return file;
}

TEST(IconResource, OtherResourcesAreLeftAlone) {
  struct Case {
    const char* what;
    Bytes file;
  };
  const Case cases[] = {
      {"icon of another size", fake_executable(true, 1000).file},
      {"icon with another id", fake_executable(true, program_icon_image_size, 2).file},
      {"not an executable", Bytes(20'000, 0x4D)},
      {"empty", {}},
      {"truncated", truncated_executable()},
  };
  const Bytes image(program_icon_image_size, 0x11);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(find_program_icon_offset(c.file));
    Bytes copy = c.file;
    EXPECT_FALSE(replace_program_icon(copy, image));
    // A refused replace must leave every byte as it was.
    EXPECT_EQ(copy, c.file);
  }
}

TEST(IconResource, IconImageSizes) {
  // The 22-byte header is dropped. Empty or header-only input gives an all-zero image, and one
  // byte too many gives no image.
  EXPECT_EQ(*uninstaller_icon_image({}), Bytes(program_icon_image_size, 0));
  EXPECT_EQ(*uninstaller_icon_image(Bytes(22, 7)), Bytes(program_icon_image_size, 0));
  EXPECT_EQ(*uninstaller_icon_image(ico_file(program_icon_image_size, 9)), Bytes(program_icon_image_size, 9));
  EXPECT_FALSE(uninstaller_icon_image(ico_file(program_icon_image_size + 1, 9)));
}

}  // namespace

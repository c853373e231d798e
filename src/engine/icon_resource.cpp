/*
 * Finds and overwrites the icon image stored as resource data in a Windows executable, and turns a
 * one-image .ico file into a replacement of that size. PeImage walks the MZ and PE headers to the
 * resource directory and maps relative virtual addresses to file offsets; subdirectory steps from
 * type to name to language. resource_root must run first, since it records the section table that
 * file_offset reads. Every read past the end gives nothing, so a truncated file yields no offset.
 */
#include "engine/icon_resource.h"

#include <algorithm>

namespace {

constexpr std::size_t ico_header_size = 22;  // directory header and one directory entry
constexpr std::uint32_t rt_icon = 3;
constexpr std::uint32_t program_icon_id = 1;
constexpr std::uint32_t subdirectory_flag = 0x8000'0000;
constexpr std::uint32_t name_is_string_flag = 0x8000'0000;
constexpr std::uint16_t pe32_magic = 0x10b;
constexpr std::uint16_t pe32_plus_magic = 0x20b;
constexpr std::uint32_t resource_directory_index = 2;
constexpr std::size_t section_header_size = 40;
constexpr std::size_t directory_header_size = 16;
constexpr std::size_t directory_entry_size = 8;

// Bounds-checked little-endian reads over the file's bytes.
class Reader {
 public:
  explicit Reader(const Bytes& data) : data_(data) {}
  std::optional<std::uint32_t> u16(std::size_t at) const { return value(at, 2); }
  std::optional<std::uint32_t> u32(std::size_t at) const { return value(at, 4); }

 private:
  std::optional<std::uint32_t> value(std::size_t at, std::size_t width) const {
    // Checking at against the size first keeps size - at from wrapping.
    if (at > data_.size() || data_.size() - at < width) return std::nullopt;
    std::uint32_t result = 0;
    // Bytes are taken from the highest address down: 4D 5A at offset 0 read as u16 give 0x5A4D.
    for (std::size_t i = width; i-- > 0;) result = result << 8 | data_[at + i];
    return result;
  }
  const Bytes& data_;
};

struct Section {
  std::uint32_t virtual_address;
  std::uint32_t virtual_size;
  std::uint32_t raw_size;
  std::uint32_t raw_offset;
};

class PeImage {
 public:
  explicit PeImage(const Bytes& data) : read_(data), size_(data.size()) {}

  // The resource directory's file offset and its start RVA.
  std::optional<std::size_t> resource_root() {
    if (read_.u16(0) != 0x5A4D) return std::nullopt;  // "MZ"
    const auto pe = read_.u32(0x3C);
    if (!pe || read_.u32(*pe) != 0x0000'4550) return std::nullopt;  // "PE\0\0"
    const std::size_t coff = *pe + 4;
    const auto sections = read_.u16(coff + 2);
    const auto optional_size = read_.u16(coff + 16);
    const std::size_t optional = coff + 20;
    const auto magic = read_.u16(optional);
    if (!sections || !optional_size || !magic) return std::nullopt;
    // The data-directory count and the directories begin 92 and 96 bytes into a PE32 optional
    // header, and 108 and 112 bytes into a PE32+ one.
    std::size_t directories = 0, directory_count_at = 0;
    if (*magic == pe32_magic) {
      directory_count_at = optional + 92;
      directories = optional + 96;
    } else if (*magic == pe32_plus_magic) {
      directory_count_at = optional + 108;
      directories = optional + 112;
    } else {
      return std::nullopt;
    }
    const auto directory_count = read_.u32(directory_count_at);
    // The table must reach entry 2, the resource directory, and each entry is an 8-byte RVA and
    // size pair. An RVA of 0 means no resources.
    if (!directory_count || *directory_count <= resource_directory_index) return std::nullopt;
    const auto resource_rva = read_.u32(directories + resource_directory_index * 8);
    if (!resource_rva || *resource_rva == 0) return std::nullopt;
    // These are set only here; until then section_count_ is 0 and file_offset finds nothing.
    section_table_ = optional + *optional_size;
    section_count_ = *sections;
    return file_offset(*resource_rva);
  }

  // Where a relative virtual address lies in the file, if it lies in a section's raw data.
  std::optional<std::size_t> file_offset(std::uint32_t rva) const {
    for (std::size_t i = 0; i < section_count_; ++i) {
      const auto section = section_at(section_table_ + i * section_header_size);
      if (!section) return std::nullopt;
      if (rva < section->virtual_address) continue;
      const std::uint32_t delta = rva - section->virtual_address;
      // An RVA past the raw data but inside the virtual size exists in memory only, so nothing is
      // returned. Example: virtual address 0x3000, raw offset 0x2000 and RVA 0x3010 give offset
      // 0x2010.
      if (delta >= std::max(section->virtual_size, section->raw_size)) continue;
      if (delta >= section->raw_size) return std::nullopt;
      const std::size_t offset = static_cast<std::size_t>(section->raw_offset) + delta;
      if (offset >= size_) return std::nullopt;
      return offset;
    }
    return std::nullopt;
  }

  // The entry of a resource directory with that numeric id: its offset field.
  // Nothing for id: the first entry with a numeric id.
  std::optional<std::uint32_t> entry_with_id(std::size_t directory, std::optional<std::uint32_t> id) const {
    // The 16-byte directory header holds both counts. Named entries come first, followed by 8-byte
    // entries that each hold a name or id and a target.
    const auto named = read_.u16(directory + 12);
    const auto numbered = read_.u16(directory + 14);
    if (!named || !numbered) return std::nullopt;
    const std::size_t entries = directory + directory_header_size;
    for (std::size_t i = 0; i < *named + *numbered; ++i) {
      const std::size_t entry = entries + i * directory_entry_size;
      const auto name = read_.u32(entry);
      const auto target = read_.u32(entry + 4);
      if (!name || !target) return std::nullopt;
      if (*name & name_is_string_flag) continue;
      // With no id, the first numbered entry is taken; at the language level this picks the first
      // language.
      if (!id || *name == *id) return target;
    }
    return std::nullopt;
  }

  const Reader& reader() const { return read_; }

 private:
  std::optional<Section> section_at(std::size_t at) const {
    const auto virtual_size = read_.u32(at + 8), virtual_address = read_.u32(at + 12);
    const auto raw_size = read_.u32(at + 16), raw_offset = read_.u32(at + 20);
    if (!virtual_size || !virtual_address || !raw_size || !raw_offset) return std::nullopt;
    return Section{*virtual_address, *virtual_size, *raw_size, *raw_offset};
  }

  Reader read_;
  std::size_t size_;
  std::size_t section_table_ = 0;
  std::size_t section_count_ = 0;
};

// One step down the resource tree: type, then name, then language.
std::optional<std::size_t> subdirectory(const PeImage& image, std::size_t root, std::size_t directory,
                                        std::optional<std::uint32_t> id) {
  const auto target = image.entry_with_id(directory, id);
  // Only a target with the high bit set is another directory, and its offset counts from the
  // resource root.
  if (!target || !(*target & subdirectory_flag)) return std::nullopt;
  return root + (*target & ~subdirectory_flag);
}

}  // namespace

std::optional<Bytes> uninstaller_icon_image(const Bytes& icon_file) {
  Bytes image;
  if (icon_file.size() > ico_header_size) image.assign(icon_file.begin() + ico_header_size, icon_file.end());
  // Example: a file of 22 + 16,000 bytes gives 16,000 image bytes padded with 936 zeros; a file of
  // 22 + 17,000 bytes gives nothing.
  if (image.size() > program_icon_image_size) return std::nullopt;
  image.resize(program_icon_image_size, 0);
  return image;
}

std::optional<std::size_t> find_program_icon_offset(const Bytes& executable) {
  PeImage image(executable);
  const auto root = image.resource_root();
  if (!root) return std::nullopt;
  const auto icons = subdirectory(image, *root, *root, rt_icon);
  if (!icons) return std::nullopt;
  const auto languages = subdirectory(image, *root, *icons, program_icon_id);
  if (!languages) return std::nullopt;
  const auto data_entry = image.entry_with_id(*languages, std::nullopt);
  if (!data_entry || (*data_entry & subdirectory_flag)) return std::nullopt;
  // The data entry's position is an offset from the resource root; the entry holds the data's RVA
  // and size.
  const std::size_t entry = *root + *data_entry;
  const auto data_rva = image.reader().u32(entry);
  const auto data_size = image.reader().u32(entry + 4);
  if (!data_rva || data_size != program_icon_image_size) return std::nullopt;
  const auto offset = image.file_offset(*data_rva);
  // file_offset already keeps the offset below the file size, so this subtraction cannot wrap.
  if (!offset || executable.size() - *offset < program_icon_image_size) return std::nullopt;
  return offset;
}

bool replace_program_icon(Bytes& executable, const Bytes& image) {
  if (image.size() != program_icon_image_size) return false;
  const auto offset = find_program_icon_offset(executable);
  if (!offset) return false;
  std::copy(image.begin(), image.end(), executable.begin() + static_cast<std::ptrdiff_t>(*offset));
  return true;
}

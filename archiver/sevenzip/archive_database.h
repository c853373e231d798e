#pragma once
// What the 7z header says about an archive: folders (coder graphs over packed
// streams), how their output splits into files, and the file entries.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "codecs/decoder_factory.h"

namespace archiver {

struct BindPair {
  std::uint32_t in_index = 0;   // a coder input, numbered across the folder
  std::uint32_t out_index = 0;  // the coder output that feeds it
};

struct Folder {
  std::vector<CoderSpec> coders;
  std::vector<BindPair> bind_pairs;
  std::vector<std::uint32_t> packed_streams;  // coder inputs fed by packed streams, in pack order
  std::vector<std::uint64_t> unpack_sizes;    // one per coder output
  std::optional<std::uint32_t> crc;
  std::size_t first_pack_stream = 0;          // index into StreamsInfo::pack_sizes
  std::uint64_t first_pack_offset = 0;        // of that stream, from StreamsInfo::pack_pos
  std::uint64_t substream_count = 1;

  std::uint32_t total_in_streams() const;
  std::uint32_t total_out_streams() const;
  // The one output that no bind pair consumes.
  std::uint32_t main_out_stream() const;
  std::uint64_t unpack_size() const { return unpack_sizes.at(main_out_stream()); }
};

struct StreamsInfo {
  std::uint64_t pack_pos = 0;  // relative to the end of the signature header
  std::vector<std::uint64_t> pack_sizes;
  std::vector<Folder> folders;
  // Per file-carrying stream, in folder order.
  std::vector<std::uint64_t> substream_sizes;
  std::vector<std::optional<std::uint32_t>> substream_crcs;
};

struct FileEntry {
  std::u16string name;
  bool has_stream = false;
  bool is_directory = false;
  bool is_anti = false;
  std::uint64_t size = 0;
  std::optional<std::uint32_t> crc;
  std::optional<std::uint32_t> attributes;
  std::optional<std::uint64_t> mtime;  // FILETIME: 100 ns units since 1601
  std::size_t folder = 0;               // valid when has_stream
};

struct ArchiveDatabase {
  StreamsInfo streams;
  std::vector<FileEntry> files;
};

inline constexpr std::uint32_t attribute_read_only = 0x01;
inline constexpr std::uint32_t attribute_hidden = 0x02;
inline constexpr std::uint32_t attribute_system = 0x04;
inline constexpr std::uint32_t attribute_directory = 0x10;
inline constexpr std::uint32_t attribute_archive = 0x20;
inline constexpr std::uint32_t attribute_reparse_point = 0x400;
// High 16 bits hold a Unix st_mode when this bit is set.
inline constexpr std::uint32_t attribute_unix_extension = 0x8000;

}  // namespace archiver

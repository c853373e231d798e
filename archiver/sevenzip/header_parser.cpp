/*
 * Parses the property records of a decoded 7z header through a ByteReader, so a read past the end
 * throws data_error and a malformed record throws through damaged. parse_header takes the
 * top-level records in a fixed order: archive properties, additional and main streams info, files
 * info, end. parse_streams_info reads the pack, unpack and substreams records, falls back to one
 * substream per folder when none are listed, and then assign_pack_streams records where each
 * folder's packed data starts. Last, link_files_to_streams gives each file that has data its
 * folder, size and CRC, in order.
 */
#include "sevenzip/header_parser.h"

#include <algorithm>

namespace archiver {
namespace {

using namespace header_id;

// Limits that keep a hostile header from asking for absurd allocations; real
// archives stay far below them.
constexpr std::uint64_t max_coders = 64;
constexpr std::uint64_t max_coder_streams = 64;
constexpr std::uint64_t max_method_id_size = 15;

[[noreturn]] void damaged(const char* what) { throw ArchiveError(ErrorKind::data_error, what); }

void expect(ByteReader& in, std::uint8_t id) {
  if (in.byte() != id) damaged("unexpected header record");
}

// One four-byte little-endian CRC per defined entry; undefined entries stay empty.
std::vector<std::optional<std::uint32_t>> read_digests(ByteReader& in, std::size_t n) {
  const auto defined = in.defined_bits(n);
  std::vector<std::optional<std::uint32_t>> out(n);
  for (std::size_t i = 0; i < n; ++i)
    if (defined[i]) out[i] = in.uint32();
  return out;
}

void read_pack_info(ByteReader& in, StreamsInfo& s) {
  s.pack_pos = in.number();
  // Each size takes at least one byte, so a count above the bytes left is refused before anything
  // is allocated.
  const std::size_t n = in.count(in.left());
  s.pack_sizes.assign(n, 0);
  for (;;) {
    const std::uint8_t id = in.byte();
    if (id == property_end) break;
    if (id == property_size) {
      for (auto& size : s.pack_sizes) size = in.number();
    } else if (id == property_crc) {
      read_digests(in, n);  // packed-stream CRCs are optional; the unpacked CRCs are checked
    } else {
      // Unknown records carry their own size and are skipped whole.
      in.skip(in.number());
    }
  }
}

Folder read_folder(ByteReader& in) {
  Folder f;
  const std::size_t coders = in.count(max_coders);
  if (coders == 0) damaged("folder without coders");
  for (std::size_t i = 0; i < coders; ++i) {
    // Flags byte: the low four bits give the method id length, 0x10 adds explicit in and out
    // stream counts, and 0x20 adds a properties blob.
    const std::uint8_t flags = in.byte();
    if (flags & 0x80) damaged("alternative coder methods are not supported");
    const std::size_t id_size = flags & 0x0F;
    if (id_size > max_method_id_size) damaged("method id too long");
    CoderSpec c;
    const std::uint8_t* id = in.take(id_size);
    c.method_id.assign(id, id + id_size);
    // Without 0x10 the stream counts keep CoderSpec's defaults.
    if (flags & 0x10) {
      c.in_streams = std::uint32_t(in.count(max_coder_streams));
      c.out_streams = std::uint32_t(in.count(max_coder_streams));
    }
    if (flags & 0x20) {
      const std::uint64_t size = in.number();
      const std::uint8_t* p = in.take(size);
      c.properties.assign(p, p + size);
    }
    f.coders.push_back(std::move(c));
  }
  const std::uint32_t outs = f.total_out_streams();
  const std::uint32_t ins = f.total_in_streams();
  if (outs == 0 || outs > max_coder_streams || ins > max_coder_streams) damaged("bad coder stream counts");
  // A folder reads one bind pair fewer than it has outputs; each pair joins one coder input to one
  // coder output, and the count limits keep both indices inside the folder.
  for (std::uint32_t i = 0; i + 1 < outs; ++i) {
    BindPair bp;
    bp.in_index = std::uint32_t(in.count(ins - 1));
    bp.out_index = std::uint32_t(in.count(outs - 1));
    f.bind_pairs.push_back(bp);
  }
  if (ins < f.bind_pairs.size() + 1) damaged("folder has no packed stream");
  const std::uint32_t packed = ins - std::uint32_t(f.bind_pairs.size());
  // A single packed stream is not listed: it is the lowest unbound input. Example: two one-in,
  // one-out coders with the pair in 0 to out 1 give ins 2, packed 1, and packed stream input 1.
  if (packed == 1) {
    for (std::uint32_t i = 0; i < ins; ++i) {
      const bool bound = std::any_of(f.bind_pairs.begin(), f.bind_pairs.end(),
                                     [&](const BindPair& bp) { return bp.in_index == i; });
      if (!bound) {
        f.packed_streams.push_back(i);
        break;
      }
    }
    if (f.packed_streams.empty()) damaged("folder has no packed stream");
  } else {
    for (std::uint32_t i = 0; i < packed; ++i) f.packed_streams.push_back(std::uint32_t(in.count(ins - 1)));
  }
  return f;
}

void read_unpack_info(ByteReader& in, StreamsInfo& s) {
  expect(in, property_folder);
  // A folder takes at least two bytes, a coder count and a flags byte, so half the bytes left
  // bounds the count.
  const std::size_t n = in.count(in.left() / 2);
  if (in.byte() != 0) damaged("external folders are not supported");
  s.folders.reserve(n);
  for (std::size_t i = 0; i < n; ++i) s.folders.push_back(read_folder(in));
  expect(in, property_coders_unpack_size);
  // One unpack size per coder output, folder by folder.
  for (auto& f : s.folders) {
    f.unpack_sizes.resize(f.total_out_streams());
    for (auto& size : f.unpack_sizes) size = in.number();
  }
  for (;;) {
    const std::uint8_t id = in.byte();
    if (id == property_end) break;
    if (id == property_crc) {
      const auto crcs = read_digests(in, n);
      for (std::size_t i = 0; i < n; ++i) s.folders[i].crc = crcs[i];
    } else {
      in.skip(in.number());
    }
  }
}

void read_substreams_info(ByteReader& in, StreamsInfo& s) {
  std::uint8_t id = in.byte();
  if (id == property_num_unpack_stream) {
    // Without this record each folder keeps its default substream_count.
    for (auto& f : s.folders) f.substream_count = in.count(in.left());
    id = in.byte();
  }
  std::uint64_t total = 0;
  for (const auto& f : s.folders) {
    total += f.substream_count;
    // Each substream beyond a folder's first costs at least one size byte, so a total above the
    // bytes left plus the folder count is refused before any size is stored.
    if (total > in.left() + s.folders.size()) damaged("too many substreams");
  }
  const bool have_sizes = id == property_size;
  for (const auto& f : s.folders) {
    if (f.substream_count == 0) continue;
    std::uint64_t sum = 0;
    // Only count minus one sizes are read; the last is the folder's unpack size minus their sum.
    // Example: unpack size 100 with sizes 30 and 50 gives a third of 20, while 60 and 50 throw.
    for (std::uint64_t k = 1; k < f.substream_count; ++k) {
      if (!have_sizes) damaged("substream sizes missing");
      const std::uint64_t size = in.number();
      s.substream_sizes.push_back(size);
      sum += size;
      if (sum < size || sum > f.unpack_size()) damaged("substream sizes exceed the folder");
    }
    s.substream_sizes.push_back(f.unpack_size() - sum);
  }
  if (have_sizes) id = in.byte();

  // CRCs: folders with one substream and a folder CRC use it; the rest are listed here.
  std::size_t unknown = 0;
  // Substreams that need a listed CRC: every one except the single substream of a folder that has
  // its own CRC.
  for (const auto& f : s.folders)
    if (!(f.substream_count == 1 && f.crc)) unknown += f.substream_count;
  std::vector<std::optional<std::uint32_t>> listed;
  for (;;) {
    if (id == property_end) break;
    if (id == property_crc) {
      listed = read_digests(in, unknown);
    } else {
      in.skip(in.number());
    }
    id = in.byte();
  }
  std::size_t next = 0;
  for (const auto& f : s.folders) {
    if (f.substream_count == 1 && f.crc) {
      s.substream_crcs.push_back(f.crc);
      continue;
    }
    for (std::uint64_t k = 0; k < f.substream_count; ++k, ++next)
      s.substream_crcs.push_back(next < listed.size() ? listed[next] : std::nullopt);
  }
}

// Offsets summed once here, so opening a folder costs the same for the first and the last.
void assign_pack_streams(StreamsInfo& s) {
  // Example: pack_sizes {10, 20, 5} with folders taking two and one packed streams give first
  // streams 0 and 2 and first offsets 0 and 30, relative to pack_pos.
  std::size_t next = 0;
  std::uint64_t offset = 0;
  for (auto& f : s.folders) {
    f.first_pack_stream = next;
    f.first_pack_offset = offset;
    if (f.packed_streams.size() > s.pack_sizes.size() - next)
      damaged("folders need more packed streams than the archive has");
    for (std::size_t i = 0; i < f.packed_streams.size(); ++i, ++next) {
      offset += s.pack_sizes[next];
      if (offset < s.pack_sizes[next]) damaged("packed stream offsets overflow");
    }
  }
}

void read_files_info(ByteReader& in, ArchiveDatabase& db) {
  const std::size_t n = in.count(in.left());
  db.files.assign(n, FileEntry{});
  std::vector<bool> empty_stream(n, false);
  std::vector<bool> empty_file;
  std::vector<bool> anti;
  std::size_t empty_count = 0;
  for (;;) {
    const std::uint8_t type = in.byte();
    if (type == property_end) break;
    const std::uint64_t size = in.number();
    // Each property is parsed by its own reader over its declared size, so an overrun throws
    // inside the record and the outer reader always lands on the next one.
    ByteReader prop(in.take(size), std::size_t(size));
    switch (type) {
      case property_empty_stream:
        empty_stream = prop.bits(n);
        empty_count = std::size_t(std::count(empty_stream.begin(), empty_stream.end(), true));
        // empty_file and anti index only the empty-stream files, so they are sized by empty_count
        // and reset whenever this record is read.
        empty_file.assign(empty_count, false);
        anti.assign(empty_count, false);
        break;
      case property_empty_file:
        // Sized by empty_count, so this record must follow the empty-stream record.
        empty_file = prop.bits(empty_count);
        break;
      case property_anti:
        anti = prop.bits(empty_count);
        break;
      case property_name: {
        if (prop.byte() != 0) damaged("external names are not supported");
        // Names are zero-terminated UTF-16 little-endian, one per file in file order.
        for (auto& file : db.files) {
          for (;;) {
            const std::uint8_t lo = prop.byte();
            const std::uint8_t hi = prop.byte();
            const char16_t c = char16_t(lo | (hi << 8));
            if (c == 0) break;
            file.name += c;
          }
        }
        break;
      }
      case property_mtime: {
        const auto defined = prop.defined_bits(n);
        if (prop.byte() != 0) damaged("external times are not supported");
        for (std::size_t i = 0; i < n; ++i)
          if (defined[i]) db.files[i].mtime = prop.uint64();
        break;
      }
      case property_win_attributes: {
        const auto defined = prop.defined_bits(n);
        if (prop.byte() != 0) damaged("external attributes are not supported");
        for (std::size_t i = 0; i < n; ++i)
          if (defined[i]) db.files[i].attributes = prop.uint32();
        break;
      }
      default:
        break;  // times we do not apply, comments, padding
    }
  }
  std::size_t empty_index = 0;
  for (std::size_t i = 0; i < n; ++i) {
    auto& file = db.files[i];
    file.has_stream = !empty_stream[i];
    if (!file.has_stream) {
      // An empty-stream entry is a directory unless its empty-file bit is set.
      file.is_directory = empty_index < empty_file.size() && !empty_file[empty_index];
      file.is_anti = empty_index < anti.size() && anti[empty_index];
      ++empty_index;
    }
  }
}

void link_files_to_streams(ArchiveDatabase& db) {
  const auto& s = db.streams;
  std::size_t folder = 0;
  std::uint64_t in_folder = 0;
  std::size_t stream = 0;
  for (auto& file : db.files) {
    if (!file.has_stream) continue;
    // Folders whose substreams are used up, including those with none, are passed over before the
    // next file is placed.
    while (folder < s.folders.size() && in_folder >= s.folders[folder].substream_count) {
      ++folder;
      in_folder = 0;
    }
    if (folder >= s.folders.size() || stream >= s.substream_sizes.size())
      damaged("more files than streams");
    file.folder = folder;
    file.size = s.substream_sizes[stream];
    file.crc = s.substream_crcs[stream];
    ++in_folder;
    ++stream;
  }
  // Each stream needs exactly one file, so extra streams are as damaging as extra files.
  if (stream != s.substream_sizes.size()) damaged("more streams than files");
}

}  // namespace

StreamsInfo parse_streams_info(ByteReader& in) {
  StreamsInfo s;
  bool have_substreams = false;
  for (;;) {
    const std::uint8_t id = in.byte();
    if (id == property_end) break;
    if (id == property_pack_info) {
      read_pack_info(in, s);
    } else if (id == property_unpack_info) {
      read_unpack_info(in, s);
    } else if (id == property_sub_streams_info) {
      read_substreams_info(in, s);
      have_substreams = true;
    } else {
      damaged("unknown streams record");
    }
  }
  // Without a substreams record each folder is one stream with its whole unpack size and its
  // folder CRC.
  if (!have_substreams) {
    for (const auto& f : s.folders) {
      s.substream_sizes.push_back(f.unpack_size());
      s.substream_crcs.push_back(f.crc);
    }
  }
  // Runs after all records, since offsets need both the pack sizes and the folders.
  assign_pack_streams(s);
  return s;
}

ArchiveDatabase parse_header(ByteReader& in) {
  ArchiveDatabase db;
  std::uint8_t id = in.byte();
  if (id == property_archive_properties) {
    for (;;) {
      const std::uint8_t type = in.byte();
      // The archive properties list ends at a zero type byte; each entry is skipped by its size.
      if (type == 0) break;
      in.skip(in.number());
    }
    id = in.byte();
  }
  if (id == property_additional_streams_info) {
    parse_streams_info(in);  // not used by any writer we read; parsed to stay in step
    id = in.byte();
  }
  if (id == property_main_streams_info) {
    db.streams = parse_streams_info(in);
    id = in.byte();
  }
  if (id == property_files_info) {
    read_files_info(in, db);
    id = in.byte();
  }
  if (id != property_end) damaged("unexpected header record");
  // Linking needs both the streams and the files, so it runs only after the end record.
  link_files_to_streams(db);
  return db;
}

}  // namespace archiver

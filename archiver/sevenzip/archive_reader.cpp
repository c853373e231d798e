#include "sevenzip/archive_reader.h"

#include "core/archive_error.h"
#include "core/crc32.h"
#include "sevenzip/folder_stream.h"
#include "sevenzip/header_parser.h"
#include "sevenzip/signature_search.h"

namespace archiver {
namespace {

// A header beyond this is taken as damage; headers of millions of files stay below it.
constexpr std::uint64_t max_header_size = 256ull << 20;
constexpr int max_header_nesting = 4;
constexpr std::size_t header_read_chunk = 1 << 16;

std::vector<std::uint8_t> decode_header_folder(const StreamsInfo& streams, const RandomAccessFilePtr& file,
                                               std::uint64_t pack_area, const DecoderContext& context) {
  if (streams.folders.size() != 1) throw ArchiveError(ErrorKind::data_error, "encoded header needs one folder");
  const Folder& folder = streams.folders[0];
  const std::uint64_t size = folder.unpack_size();
  if (size > max_header_size) throw ArchiveError(ErrorKind::data_error, "header too large");
  const bool encrypted = folder_is_encrypted(folder);
  std::vector<std::uint8_t> out;
  try {
    auto stream = open_folder_stream(streams, 0, file, pack_area + streams.pack_pos, context);
    // Grown as data arrives, so a size claimed by a damaged header costs nothing.
    while (out.size() < size) {
      const std::size_t at = out.size();
      const std::size_t want = std::size_t(std::min<std::uint64_t>(header_read_chunk, size - at));
      out.resize(at + want);
      const std::size_t got = stream->read(out.data() + at, want);
      out.resize(at + got);
      if (got == 0) throw ArchiveError(ErrorKind::data_error, "encoded header is truncated");
    }
    if (folder.crc && crc32_of(out.data(), out.size()) != *folder.crc)
      throw ArchiveError(ErrorKind::crc_mismatch, "header CRC mismatch");
  } catch (const ArchiveError& e) {
    // A wrong key only shows as garbage further down the chain.
    if (encrypted && (e.kind() == ErrorKind::data_error || e.kind() == ErrorKind::crc_mismatch))
      throw ArchiveError(ErrorKind::wrong_password, "wrong password");
    throw;
  }
  return out;
}

// A method this reader does not know is refused when the archive is opened, before
// anything is written, not when its folder's turn comes after the others' files.
void refuse_unknown_methods(const StreamsInfo& streams) {
  for (const Folder& folder : streams.folders)
    for (const CoderSpec& coder : folder.coders)
      if (!is_supported_method(coder.method_id))
        throw ArchiveError(ErrorKind::unsupported_method, "unsupported compression method");
}

}  // namespace

ArchiveReader::ArchiveReader(RandomAccessFilePtr file, const DecoderContext& context)
    : file_(std::move(file)), context_(context) {
  const auto sig = find_signature_header(*file_);
  if (!sig) throw ArchiveError(ErrorKind::not_an_archive, "no 7z archive found");
  archive_offset_ = sig->archive_offset;
  pack_area_ = sig->archive_offset + signature_header_size;
  if (sig->next_header_size == 0) return;  // an empty archive
  if (sig->next_header_size > max_header_size) throw ArchiveError(ErrorKind::data_error, "header too large");
  std::vector<std::uint8_t> header(std::size_t(sig->next_header_size));
  read_exact_at(*file_, pack_area_ + sig->next_header_offset, header.data(), header.size());
  if (crc32_of(header.data(), header.size()) != sig->next_header_crc)
    throw ArchiveError(ErrorKind::crc_mismatch, "header CRC mismatch");
  for (int nesting = 0;; ++nesting) {
    ByteReader in(header.data(), header.size());
    const std::uint8_t id = in.byte();
    if (id == header_id::property_header) {
      db_ = parse_header(in);
      refuse_unknown_methods(db_.streams);
      break;
    }
    if (id != header_id::property_encoded_header || nesting == max_header_nesting)
      throw ArchiveError(ErrorKind::data_error, "unexpected header record");
    const StreamsInfo streams = parse_streams_info(in);
    header = decode_header_folder(streams, file_, pack_area_, context_);
  }
}

InStreamPtr ArchiveReader::open_folder(std::size_t folder_index) const {
  return open_folder_stream(db_.streams, folder_index, file_, pack_area_ + db_.streams.pack_pos, context_);
}

}  // namespace archiver

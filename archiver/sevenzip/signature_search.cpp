/*
 * Scans a file from a start offset for the 7z signature and returns the first candidate whose
 * start header passes three checks: a major version byte of zero, a CRC over bytes 12 to 31 equal
 * to the value at byte 8, and a next header that fits inside the file.
 */
#include "sevenzip/signature_search.h"

#include <cstring>
#include <vector>

#include "core/crc32.h"

namespace archiver {
namespace {

constexpr std::uint8_t signature_bytes[6] = {0x37, 0x7A, 0xBC, 0xAF, 0x27, 0x1C};
constexpr std::size_t scan_chunk = 1 << 20;
constexpr std::uint8_t major_version = 0;

// Little-endian: p[7] is shifted in first, so bytes 01 02 followed by zeros give 0x0201.
std::uint64_t le64(const std::uint8_t* p) {
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

std::uint32_t le32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

std::optional<SignatureHeader> check_candidate(const std::uint8_t* h, std::uint64_t offset, std::uint64_t file_size) {
  if (h[6] != major_version) return std::nullopt;
  if (crc32_of(h + 12, 20) != le32(h + 8)) return std::nullopt;
  SignatureHeader s;
  s.archive_offset = offset;
  s.next_header_offset = le64(h + 12);
  s.next_header_size = le64(h + 20);
  s.next_header_crc = le32(h + 28);
  const std::uint64_t base = offset + signature_header_size;
  // Bytes left after the start header; the search only offers offsets with a whole header before
  // the file end, so this cannot wrap.
  const std::uint64_t room = file_size - base;
  // Checked against room in two steps so that offset plus size cannot overflow.
  if (s.next_header_offset > room || s.next_header_size > room - s.next_header_offset) return std::nullopt;
  return s;
}

}  // namespace

std::optional<SignatureHeader> find_signature_header(RandomAccessFile& file, std::uint64_t start_offset) {
  const std::uint64_t file_size = file.size();
  // Each chunk is read with the header's length of overlap, so a header across a
  // chunk border is seen whole in the next one.
  if (start_offset >= file_size) return std::nullopt;
  const std::uint64_t span = file_size - start_offset;
  std::vector<std::uint8_t> buffer(std::size_t(std::min<std::uint64_t>(span, scan_chunk + signature_header_size)));
  for (std::uint64_t pos = start_offset; pos + signature_header_size <= file_size; pos += scan_chunk) {
    const std::size_t got = file.read_at(pos, buffer.data(), buffer.size());
    if (got < signature_header_size) break;
    // Only starts with a whole header inside the buffer, and at most scan_chunk of them, are
    // tried; later starts come round in the next chunk.
    const std::size_t last = std::min<std::size_t>(got - signature_header_size, scan_chunk - 1);
    const std::uint8_t* p = buffer.data();
    for (std::size_t i = 0; i <= last;) {
      const void* hit = std::memchr(p + i, signature_bytes[0], last + 1 - i);
      if (!hit) break;
      i = std::size_t(static_cast<const std::uint8_t*>(hit) - p);
      if (std::memcmp(p + i, signature_bytes, sizeof(signature_bytes)) == 0)
        if (auto s = check_candidate(p + i, pos + i, file_size)) return s;
      ++i;
    }
  }
  return std::nullopt;
}

}  // namespace archiver

/*
 * Builds a whole 7z archive in memory: each entry's data is laid end to end in one Copy folder,
 * followed by a plain header describing that folder, its substreams and their CRCs, and each
 * entry's empty-stream, name and attribute properties. The signature header goes first and holds
 * the CRC of the start header, which in turn holds the CRC of the plain header.
 */
#include "hand_archive.h"

#include "core/crc32.h"

namespace archiver_test {
namespace {

// A lead byte of 0xFF says all eight value bytes follow, low byte first, so 300 becomes FF 2C 01
// 00 00 00 00 00 00.
void put_number(std::string& out, std::uint64_t v) {
  // Always the 9-byte form: simple and valid for any value.
  out += char(0xFF);
  for (int i = 0; i < 8; ++i) out += char(v >> (8 * i));
}

void put_u32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out += char(v >> (8 * i));
}

void put_u64(std::string& out, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) out += char(v >> (8 * i));
}

// Packs the flags high bit first, one byte per eight entries, so {true, false, true} becomes the
// single byte 0xA0.
std::string bits(const std::vector<bool>& v) {
  std::string out((v.size() + 7) / 8, '\0');
  for (std::size_t i = 0; i < v.size(); ++i)
    if (v[i]) out[i / 8] = char(out[i / 8] | (0x80 >> (i % 8)));
  return out;
}

void put_property(std::string& out, std::uint8_t id, const std::string& data) {
  out += char(id);
  put_number(out, data.size());
  out += data;
}

std::uint32_t crc_of(const std::string& s) {
  return archiver::crc32_of(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
}

}  // namespace

std::string make_hand_archive(const std::vector<HandEntry>& entries) {
  std::string packed, header;
  // Only non-empty files get a substream, and their data goes into packed in entry order, which is
  // the order the CRCs and sizes below must follow.
  std::vector<const HandEntry*> streams;
  for (const auto& e : entries)
    if (!e.is_directory && !e.data.empty()) {
      streams.push_back(&e);
      packed += e.data;
    }
  header += char(0x01);  // property_header
  // With no data at all the streams info is left out, and every entry is then marked as having an
  // empty stream.
  if (!streams.empty()) {
    header += char(0x04);  // property_main_streams_info
    header += char(0x06);  // property_pack_info
    put_number(header, 0);
    put_number(header, 1);
    header += char(0x09);
    put_number(header, packed.size());
    header += char(0x00);
    header += char(0x07);  // property_unpack_info
    header += char(0x0B);
    put_number(header, 1);
    header += char(0x00);
    put_number(header, 1);  // one coder
    header += char(0x01);   // id size 1, simple
    header += char(0x00);   // Copy
    header += char(0x0C);
    put_number(header, packed.size());
    header += char(0x00);
    header += char(0x08);  // property_sub_streams_info
    header += char(0x0D);
    put_number(header, streams.size());
    header += char(0x09);
    // Every size but the last is written, because the reader takes the last one as what remains of
    // the folder's unpack size.
    for (std::size_t i = 0; i + 1 < streams.size(); ++i) put_number(header, streams[i]->data.size());
    header += char(0x0A);
    header += char(0x01);
    for (const auto* s : streams) put_u32(header, crc_of(s->data));
    header += char(0x00);
    header += char(0x00);
  }
  header += char(0x05);  // property_files_info
  put_number(header, entries.size());
  std::vector<bool> empty_stream, empty_file;
  for (const auto& e : entries) {
    const bool empty = e.is_directory || e.data.empty();
    empty_stream.push_back(empty);
    // One bit for each empty-stream entry only: true for an empty file, false for a folder.
    if (empty) empty_file.push_back(!e.is_directory);
  }
  if (!empty_file.empty()) {
    put_property(header, 0x0E, bits(empty_stream));
    put_property(header, 0x0F, bits(empty_file));
  }
  // Begins with the external byte 0, then each name in UTF-16LE followed by two zero bytes.
  std::string names(1, '\0');
  for (const auto& e : entries) {
    for (char16_t c : e.name) {
      names += char(c & 0xFF);
      names += char(c >> 8);
    }
    names += std::string(2, '\0');
  }
  put_property(header, 0x11, names);
  std::string attributes;
  std::vector<bool> defined;
  for (const auto& e : entries) defined.push_back(e.has_attributes);
  // A leading 0 means not every entry is defined, so the bit vector follows, then the external
  // byte 0, then one value for each defined entry.
  attributes += char(0x00);
  attributes += bits(defined);
  attributes += char(0x00);
  for (const auto& e : entries)
    if (e.has_attributes) put_u32(attributes, e.attributes);
  put_property(header, 0x15, attributes);
  header += char(0x00);
  header += char(0x00);

  std::string start;
  // The header comes right after the packed data, so its offset past the 32-byte signature header
  // equals the packed size.
  put_u64(start, packed.size());
  put_u64(start, header.size());
  put_u32(start, crc_of(header));
  std::string out = std::string("7z\xBC\xAF\x27\x1C\x00\x04", 8);
  put_u32(out, crc_of(start));
  out += start + packed + header;
  return out;
}

}  // namespace archiver_test

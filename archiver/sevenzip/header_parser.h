#pragma once
// Decodes the property records of a 7z header (7zFormat.txt) into an ArchiveDatabase.
#include "sevenzip/archive_database.h"
#include "sevenzip/byte_reader.h"

namespace archiver {

namespace header_id {
inline constexpr std::uint8_t property_end = 0x00;
inline constexpr std::uint8_t property_header = 0x01;
inline constexpr std::uint8_t property_archive_properties = 0x02;
inline constexpr std::uint8_t property_additional_streams_info = 0x03;
inline constexpr std::uint8_t property_main_streams_info = 0x04;
inline constexpr std::uint8_t property_files_info = 0x05;
inline constexpr std::uint8_t property_pack_info = 0x06;
inline constexpr std::uint8_t property_unpack_info = 0x07;
inline constexpr std::uint8_t property_sub_streams_info = 0x08;
inline constexpr std::uint8_t property_size = 0x09;
inline constexpr std::uint8_t property_crc = 0x0A;
inline constexpr std::uint8_t property_folder = 0x0B;
inline constexpr std::uint8_t property_coders_unpack_size = 0x0C;
inline constexpr std::uint8_t property_num_unpack_stream = 0x0D;
inline constexpr std::uint8_t property_empty_stream = 0x0E;
inline constexpr std::uint8_t property_empty_file = 0x0F;
inline constexpr std::uint8_t property_anti = 0x10;
inline constexpr std::uint8_t property_name = 0x11;
inline constexpr std::uint8_t property_mtime = 0x14;
inline constexpr std::uint8_t property_win_attributes = 0x15;
inline constexpr std::uint8_t property_encoded_header = 0x17;
inline constexpr std::uint8_t property_dummy = 0x19;
}  // namespace header_id

// The reader stands just after the property_header id.
ArchiveDatabase parse_header(ByteReader& in);
// The reader stands just after the property_encoded_header id (or a *StreamsInfo id).
StreamsInfo parse_streams_info(ByteReader& in);

}  // namespace archiver

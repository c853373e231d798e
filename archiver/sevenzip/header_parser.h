#pragma once
// Decodes the property records of a 7z header (7zFormat.txt) into an ArchiveDatabase.
#include "sevenzip/archive_database.h"
#include "sevenzip/byte_reader.h"

namespace archiver {

namespace header_id {
inline constexpr std::uint8_t kEnd = 0x00;
inline constexpr std::uint8_t kHeader = 0x01;
inline constexpr std::uint8_t kArchiveProperties = 0x02;
inline constexpr std::uint8_t kAdditionalStreamsInfo = 0x03;
inline constexpr std::uint8_t kMainStreamsInfo = 0x04;
inline constexpr std::uint8_t kFilesInfo = 0x05;
inline constexpr std::uint8_t kPackInfo = 0x06;
inline constexpr std::uint8_t kUnPackInfo = 0x07;
inline constexpr std::uint8_t kSubStreamsInfo = 0x08;
inline constexpr std::uint8_t kSize = 0x09;
inline constexpr std::uint8_t kCRC = 0x0A;
inline constexpr std::uint8_t kFolder = 0x0B;
inline constexpr std::uint8_t kCodersUnPackSize = 0x0C;
inline constexpr std::uint8_t kNumUnPackStream = 0x0D;
inline constexpr std::uint8_t kEmptyStream = 0x0E;
inline constexpr std::uint8_t kEmptyFile = 0x0F;
inline constexpr std::uint8_t kAnti = 0x10;
inline constexpr std::uint8_t kName = 0x11;
inline constexpr std::uint8_t kMTime = 0x14;
inline constexpr std::uint8_t kWinAttributes = 0x15;
inline constexpr std::uint8_t kEncodedHeader = 0x17;
inline constexpr std::uint8_t kDummy = 0x19;
}  // namespace header_id

// The reader stands just after the kHeader id.
ArchiveDatabase parse_header(ByteReader& in);
// The reader stands just after the kEncodedHeader id (or a *StreamsInfo id).
StreamsInfo parse_streams_info(ByteReader& in);

}  // namespace archiver

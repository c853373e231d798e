#pragma once
// Conversions between the caller's GBK (code page 936), the archive's UTF-16 and,
// natively, the file system's UTF-8.
#include <cstddef>
#include <string>
#include <string_view>

namespace archiver {

// Throws ArchiveError(bad_command) on bytes that are not valid GBK.
std::u16string gbk_to_utf16(std::string_view gbk);
// Characters that GBK cannot hold become "?".
std::string utf16_to_gbk(std::u16string_view text);

// The longest prefix of at most limit bytes that ends on a character boundary: a
// double-byte character (lead byte 0x81..0xFE) is never split.
std::size_t gbk_prefix_length(std::string_view gbk, std::size_t limit);

// Unpaired surrogates become U+FFFD.
std::string utf16_to_utf8(std::u16string_view text);
// Invalid sequences become U+FFFD.
std::u16string utf8_to_utf16(std::string_view text);

}  // namespace archiver

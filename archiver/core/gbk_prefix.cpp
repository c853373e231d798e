/*
 * Finds the longest prefix, within a byte limit, that splits no GBK double-byte character; a lead
 * byte always takes itself plus the next byte.
 */
#include "core/text_codec.h"

namespace archiver {
namespace {

constexpr unsigned char first_lead_byte = 0x81;
constexpr unsigned char last_lead_byte = 0xFE;

}  // namespace

std::size_t gbk_prefix_length(std::string_view gbk, std::size_t limit) {
  std::size_t at = 0;
  while (at < gbk.size()) {
    const auto c = static_cast<unsigned char>(gbk[at]);
    const std::size_t width = (c >= first_lead_byte && c <= last_lead_byte) ? 2 : 1;
    // With limit 3 and input "A" followed by one double-byte character, the result is 3. With
    // limit 2 it is 1, because the two-byte character would cross the limit. A lead byte at the
    // very end is dropped too.
    if (at + width > limit || at + width > gbk.size()) break;
    at += width;
  }
  return at;
}

}  // namespace archiver

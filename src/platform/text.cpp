#include "platform/text.h"

namespace {

bool is_gbk_lead_byte(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }

}  // namespace

std::int64_t find_text(const Text& text, const Text& needle, std::int64_t start) {
  if (needle.empty() || start < 1) return not_found;
  const auto from = static_cast<std::size_t>(start - 1);
  if (from > text.size()) return not_found;
  const auto hit = text.find(needle, from);
  return hit == Text::npos ? not_found : static_cast<std::int64_t>(hit) + 1;
}

TextArray split_text(const Text& text, const Text& separator) {
  TextArray pieces;
  if (text.empty()) return pieces;
  if (separator.empty()) return {text};
  std::size_t piece_start = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text.compare(i, separator.size(), separator) == 0) {
      pieces.push_back(text.substr(piece_start, i - piece_start));
      i += separator.size();
      piece_start = i;
      continue;
    }
    // Step over whole double-byte characters so a trail byte never matches.
    i += (is_gbk_lead_byte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) ? 2 : 1;
  }
  if (piece_start < text.size()) pieces.push_back(text.substr(piece_start));
  return pieces;
}

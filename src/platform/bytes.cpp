/*
 * Byte-buffer helpers with 1-based positions. Searching, splitting and replacing run a
 * Boyer-Moore-Horspool search over the vector. Conversions copy the bytes unchanged, but to_text
 * stops at the first zero.
 */
#include "platform/bytes.h"

#include <algorithm>
#include <functional>

std::int64_t find_bytes(const Bytes& data, const Bytes& pattern, std::int64_t start) {
  if (pattern.empty() || start < 1) return not_found;
  // Start 1 maps to index 0, so a start past the end, such as 5 on 4 bytes, finds nothing.
  const auto from = static_cast<std::size_t>(start - 1);
  if (from >= data.size()) return not_found;
  auto hit = std::search(data.begin() + static_cast<std::ptrdiff_t>(from), data.end(),
                         std::boyer_moore_horspool_searcher(pattern.begin(), pattern.end()));
  if (hit == data.end()) return not_found;
  // The index goes back to 1-based here, so a hit at index 0 gives 1.
  return static_cast<std::int64_t>(hit - data.begin()) + 1;
}

Bytes bytes_middle(const Bytes& data, std::int64_t start, std::int64_t count) {
  // A start below 1 is raised to 1 without shortening count, so start 0 with count 2 still takes
  // the first two bytes.
  if (start < 1) start = 1;
  const auto size = static_cast<std::int64_t>(data.size());
  if (start > size || count <= 0) return {};
  // The end index is exclusive and clipped to the size: start 3 with count 10 on 5 bytes takes
  // indices 2 to 4, which is three bytes.
  const std::int64_t end = std::min(size, start - 1 + count);
  return Bytes(data.begin() + (start - 1), data.begin() + end);
}

Bytes to_bytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

Text to_text(const Bytes& data) {
  auto zero = std::find(data.begin(), data.end(), std::uint8_t{0});
  return Text(data.begin(), zero);
}

Bytes concat_bytes(std::initializer_list<const Bytes*> parts) {
  Bytes out;
  // Each pointer is dereferenced, so every part must be non-null.
  for (const Bytes* part : parts) out.insert(out.end(), part->begin(), part->end());
  return out;
}

std::vector<Bytes> split_bytes(const Bytes& data, const Bytes& separator) {
  std::vector<Bytes> pieces;
  if (data.empty()) return pieces;
  if (separator.empty()) {
    pieces.push_back(data);
    return pieces;
  }
  const std::boyer_moore_horspool_searcher searcher(separator.begin(), separator.end());
  auto from = data.begin();
  while (from != data.end()) {
    const auto hit = std::search(from, data.end(), searcher);
    pieces.emplace_back(from, hit);
    if (hit == data.end()) break;
    // When a separator ends the data, from reaches end() and the loop stops without adding an
    // empty last piece.
    from = hit + static_cast<std::ptrdiff_t>(separator.size());
  }
  return pieces;
}

Bytes replace_bytes(const Bytes& data, const Bytes& pattern, const Bytes& replacement) {
  if (pattern.empty()) return data;
  Bytes out;
  out.reserve(data.size());
  const std::boyer_moore_horspool_searcher searcher(pattern.begin(), pattern.end());
  auto from = data.begin();
  for (;;) {
    const auto hit = std::search(from, data.end(), searcher);
    out.insert(out.end(), from, hit);
    if (hit == data.end()) break;
    out.insert(out.end(), replacement.begin(), replacement.end());
    // Resuming behind the match counts overlapping occurrences once: "aa" in "aaa" replaces only
    // the first two bytes.
    from = hit + static_cast<std::ptrdiff_t>(pattern.size());
  }
  return out;
}
